// The stops of the attributes scan, kept out of its inlined loop.
#include "AttributesScan.h"

namespace qorvri::text {

ScanStop AttributesUnclosed(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kUnclosedBlock,
                      "the end of the file inside the block");
}

ScanStop AttributesReadError(long at) noexcept {
  return ScanStop::At(kScanReadError, at, StopCode::kReadError, "%s", kReasonReadError);
}

ScanStop AttributesTooLong(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kTooLong, "%s", kReasonTooLong);
}

ScanStop AttributesSecondStart(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kSecondStart,
                      "a second \"**attributes\" inside the block");
}

ScanStop AttributesEndBeforeStart(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kEndBeforeStart,
                      "\"**endattributes\" before any \"**attributes\"");
}

ScanStop AttributesNotKept(long at) noexcept {
  return ScanStop::At(kScanFormatError, at, StopCode::kNoMemory, "no memory for a copy of the line");
}

}  // namespace qorvri::text
