// The stops of the attributes scan, kept out of its inlined loop.
#include "AttributesScan.h"

namespace qorvri::text {

ScanStop AttributesUnclosed(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, "unclosed-block",
                      "the end of the file inside the block");
}

ScanStop AttributesReadError(long at) noexcept {
  return ScanStop::At(kScanReadError, at, "read-error", "%s", kReasonReadError);
}

ScanStop AttributesTooLong(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, "too-long", "%s", kReasonTooLong);
}

ScanStop AttributesSecondStart(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, "second-start",
                      "a second \"**attributes\" inside the block");
}

ScanStop AttributesEndBeforeStart(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, "end-before-start",
                      "\"**endattributes\" before any \"**attributes\"");
}

ScanStop AttributesNotKept(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, "no-memory", "no memory for a copy of the line");
}

}  // namespace qorvri::text
