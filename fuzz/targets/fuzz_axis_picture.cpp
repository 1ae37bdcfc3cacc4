// The axis picture of qorvri (axis --svg) on arbitrary records: the input gives a count
// of axes (its first byte, up to a few more than the picture draws), then for each axis
// twelve doubles taken as raw bytes (so NaN, infinities, denormals and extremes come
// up) and a label up to the next zero byte. The picture is always a whole document with
// no coordinate that is not a number, whatever the records hold.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AxisSvg.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t count = data[0] % (qorvri::tool::kMostAxesDrawn + 8);
  size_t at = 1;
  std::vector<qorvri::tool::AxisDrawing> axes;
  for (size_t i = 0; i < count && at < size; ++i) {
    qorvri::tool::AxisDrawing axis;
    for (double& number : axis.numbers) {
      unsigned char bytes[sizeof(double)] = {};
      const size_t take = size - at < sizeof bytes ? size - at : sizeof bytes;
      std::memcpy(bytes, data + at, take);
      at += take;
      std::memcpy(&number, bytes, sizeof number);
    }
    const void* zero = std::memchr(data + at, 0, size - at);
    const size_t end =
        zero != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
    axis.label.assign(reinterpret_cast<const char*>(data + at), end - at);
    at = end < size ? end + 1 : size;
    axes.push_back(std::move(axis));
  }
  const std::string svg = qorvri::tool::RenderAxisSvg(axes);
  FUZZ_CHECK(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0) == 0);
  FUZZ_CHECK(svg.size() >= 7 && svg.compare(svg.size() - 7, 7, "</svg>\n") == 0);
  for (const char* number : {"=\"nan", "=\"-nan", "=\"inf", "=\"-inf"})
    FUZZ_CHECK(svg.find(number) == std::string::npos);
  // Labels are escaped, so none opens an element of its own.
  FUZZ_CHECK(svg.find("<script") == std::string::npos);
  return 0;
}
