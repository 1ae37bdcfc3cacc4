// qorvri_bench_picture: the axis picture of "qorvri axis FILE --svg OUT" beside the read
// it is drawn from, at 1,000, 16,000 and 200,000 axes. Both cases do the tool's work
// up to the picture (the read with names, the records copied into drawings, the
// records released); the draw case renders the picture on top. Timed alike, nothing
// paused, so the ratio of the two is what the picture adds to the read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "AxisSvg.h"
#include "BenchInputs.h"
#include "QORMisc.h"

namespace {

using qorvri::tool::AxisDrawing;

// QORVRI_BENCH_DATA when the driver gives it (the inputs are written there once and
// kept), otherwise a folder of this process, removed at the end.
struct DataFolder {
  std::string path;
  bool own = false;
  DataFolder() {
    if (const char* given = std::getenv("QORVRI_BENCH_DATA"); given != nullptr && *given != '\0') {
      path = given;
      return;
    }
    std::error_code ec;
    std::string dir = (std::filesystem::temp_directory_path(ec) / "qorvri-picture-XXXXXX").string();
    if (!ec && mkdtemp(dir.data()) != nullptr) {
      path = dir;
      own = true;
    }
  }
  ~DataFolder() {
    std::error_code ec;
    if (own) std::filesystem::remove_all(path, ec);
  }
};

DataFolder& Data() {
  static DataFolder folder;
  return folder;
}

// The axis file of that many axes; written on first need, whole or not at all.
std::string Input(int axes) {
  std::string path = Data().path + "/picture-" + std::to_string(axes) + ".txt";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return path;
  const std::string part = path + ".part";
  if (qorvri::bench::WriteAxisFile(part, axes) != axes) return "";
  std::filesystem::rename(part, path, ec);
  return ec ? "" : path;
}

// What the tool does before it draws.
std::vector<AxisDrawing> Read(const QORUnicodeString& path, int& status) {
  QORRawCollPV records;
  QORListValQORUnicodeString names;
  int count = 0;
  status = QORMisc::GetAxis(path, count, records, &names);
  std::vector<AxisDrawing> drawings;
  drawings.reserve(static_cast<size_t>(count));
  const bool paired = names.Size() == count;
  for (int i = 1; i <= count && i <= records.Size(); ++i) {
    const double* numbers = static_cast<const double*>(records[i]);
    AxisDrawing drawing;
    for (int k = 0; k < 12; ++k) drawing.numbers[k] = numbers[k];
    drawing.label = paired ? names[i].ConvertToChar() : "axis " + std::to_string(i);
    drawings.push_back(std::move(drawing));
    delete[] numbers;
  }
  return drawings;
}

void Run(benchmark::State& state, bool draw) {
  const int axes = static_cast<int>(state.range(0));
  const std::string file = Input(axes);
  if (file.empty()) {
    state.SkipWithError("cannot write the input");
    return;
  }
  const QORUnicodeString path(file.c_str());
  int status = -1;
  size_t read = 0, bytes = 0;
  for (auto _ : state) {
    std::vector<AxisDrawing> drawings = Read(path, status);
    read = drawings.size();
    if (draw) {
      const std::string svg = qorvri::tool::RenderAxisSvg(drawings);
      bytes = svg.size();
      benchmark::DoNotOptimize(svg.data());
    }
    benchmark::DoNotOptimize(drawings.data());
  }
  if (status != 0 || read != static_cast<size_t>(axes) || (draw && bytes == 0))
    state.SkipWithError("axes not read or not drawn");
  state.SetItemsProcessed(state.iterations() * axes);
}

void Picture_read(benchmark::State& state) { Run(state, false); }
void Picture_draw(benchmark::State& state) { Run(state, true); }

BENCHMARK(Picture_read)->Arg(1000)->Arg(16000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(Picture_draw)->Arg(1000)->Arg(16000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  unsetenv("QORHOST_TRACE");
  unsetenv("QORHOST_SUPPORT_DLNAME");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (Data().path.empty()) {
    std::fprintf(stderr, "no folder for the benchmark inputs\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
