// The names of the scans' stop codes, as reports show them.
#include "ScanStop.h"

#include <cstddef>

namespace qorvri::text {

namespace {

constexpr const char* kStopCodeTexts[] = {
    "",
    "read-error",
    "no-memory",
    "too-long",
    "unclosed-block",
    "second-start",
    "end-before-start",
    "axis-inside-axis",
    "end-outside-axis",
    "line-inside-axis",
    "unclosed-axis",
    "missing-numbers",
    "token-too-long",
    "after-twelfth",
};
static_assert(sizeof kStopCodeTexts / sizeof kStopCodeTexts[0] ==
                  static_cast<std::size_t>(StopCode::kCount),
              "every stop code has its name");

}  // namespace

const char* StopCodeText(StopCode code) noexcept {
  return code < StopCode::kCount ? kStopCodeTexts[static_cast<std::size_t>(code)] : "";
}

}  // namespace qorvri::text
