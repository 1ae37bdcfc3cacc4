// The names of the scans' stop codes, as reports show them, and the stops every scan
// makes alike.
#include "ScanStop.h"

#include <cstddef>

#include "ScanLines.h"

namespace qorvri::text {

namespace {

// Indexed by the numeric value of StopCode, so the order must follow the enum: kTooLong is 3 and
// picks "too-long".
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
// Compares counts only; two names in swapped places would still compile.
static_assert(sizeof kStopCodeTexts / sizeof kStopCodeTexts[0] ==
                  static_cast<std::size_t>(StopCode::kCount),
              "every stop code has its name");

}  // namespace

const char* StopCodeText(StopCode code) noexcept {
  // The bound keeps kCount, or a larger value cast to the enum, from reading past the table.
  return code < StopCode::kCount ? kStopCodeTexts[static_cast<std::size_t>(code)] : "";
}

ScanStop ScanReadError(long at) noexcept {
  return ScanStop::At(kScanReadError, at, StopCode::kReadError, "%s", kReasonReadError);
}

ScanStop ScanTooLong(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kTooLong, "%s", kReasonTooLong);
}

// The reason goes in as an argument, so a percent sign in it stays plain text; At cuts it to 95
// characters.
ScanStop ScanUnclosed(long at, StopCode code, const char* reason) noexcept {
  return ScanStop::At(kScanFormatError, at, code, "%s", reason);
}

}  // namespace qorvri::text
