// qorvri_bench_page DIR: writes the interactive axis page of "qorvri axis --html" for
// 10,000 and 200,000 frames (page-10000.html, page-200000.html) into DIR, as the tool
// writes it, with the time each took; the browser side (axis_page_bench.mjs) loads and
// turns them.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "AxisPage.h"
#include "AxisSvg.h"

namespace {

using qorvri::tool::AxisDrawing;

// Frames on a helix through a block of parts, turned about z, each named; one in a
// hundred shares the origin of the one before, as parts at one point do.
std::vector<AxisDrawing> Frames(std::size_t count) {
  std::vector<AxisDrawing> frames(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double a = 0.01 * static_cast<double>(i), c = std::cos(a), s = std::sin(a);
    AxisDrawing& f = frames[i];
    const std::size_t at = i % 100 == 99 ? i - 1 : i;
    const double b = 0.01 * static_cast<double>(at);
    f.numbers = {500 * std::cos(b),
                 500 * std::sin(b),
                 0.05 * static_cast<double>(at),
                 c,
                 s,
                 0,
                 -s,
                 c,
                 0,
                 0,
                 0,
                 1};
    f.label = "Part " + std::to_string(i + 1);
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qorvri_bench_page DIR\n");
    return 2;
  }
  for (std::size_t count : {10000u, 200000u}) {
    const std::vector<AxisDrawing> frames = Frames(count);
    qorvri::tool::AxisPicture picture;
    picture.title = "helix-" + std::to_string(count) + ".txt";
    const auto started = std::chrono::steady_clock::now();
    const std::string html = qorvri::tool::RenderAxisPage(frames, picture);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string path = std::string(argv[1]) + "/page-" + std::to_string(count) + ".html";
    std::ofstream file(path, std::ios::binary);
    file.write(html.data(), static_cast<std::streamsize>(html.size()));
    file.close();
    if (!file) {
      std::fprintf(stderr, "qorvri_bench_page: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("{\"frames\": %zu, \"bytes\": %zu, \"seconds\": %.6f}\n", count, html.size(),
                seconds);
  }
  return 0;
}
