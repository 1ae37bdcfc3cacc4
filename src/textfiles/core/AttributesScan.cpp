// The stops of the attributes scan, kept out of its inlined loop.
#include "AttributesScan.h"

namespace qorvri::text {

ScanStop AttributesSecondStart(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kSecondStart,
                      "a second \"**attributes\" inside the block");
}

ScanStop AttributesEndBeforeStart(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kEndBeforeStart,
                      "\"**endattributes\" before any \"**attributes\"");
}

ScanStop AttributesNotKept(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kNoMemory,
                      "no memory for a copy of the line");
}

}  // namespace qorvri::text
