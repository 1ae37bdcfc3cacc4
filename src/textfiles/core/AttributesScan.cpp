// The scan of an attributes file.
#include "AttributesScan.h"

#include "Markers.h"

namespace qorvri::text {

ScanStop ScanAttributes(LineReader& reader, AttributeLineSink& sink, ScanObserver* observer,
                        bool inBlock) noexcept {
  for (;;) {
    const LineReader::Line kind = reader.ReadLine();
    const long at = reader.lineNumber();
    switch (kind) {
      case LineReader::Line::kEnd:
        if (inBlock)
          return ScanStop::At(kScanFormatError, at, StopCode::kUnclosedBlock,
                              "the end of the file inside the block");
        return ScanStop::Ok();
      case LineReader::Line::kReadError:
        return ScanStop::At(kScanReadError, at, StopCode::kReadError, "%s", kReasonReadError);
      case LineReader::Line::kTooLong:
        // Outside the format: never split, never taken for a marker or an attribute.
        if (inBlock)
          return ScanStop::At(kScanFormatError, at, StopCode::kTooLong, "%s", kReasonTooLong);
        if (observer != nullptr) observer->OnPassedOver(reader);
        continue;
      case LineReader::Line::kText:
        break;
    }
    if (observer != nullptr) observer->OnLine(reader);
    const char* line = reader.text();
    const std::size_t length = reader.length();
    if (IsLine(line, length, "**attributes")) {
      if (inBlock)
        return ScanStop::At(kScanFormatError, at, StopCode::kSecondStart,
                            "a second \"**attributes\" inside the block");
      inBlock = true;
    } else if (IsLine(line, length, "**endattributes")) {
      if (!inBlock)
        return ScanStop::At(kScanFormatError, at, StopCode::kEndBeforeStart,
                            "\"**endattributes\" before any \"**attributes\"");
      return ScanStop::Ok();
    } else if (inBlock && !sink.OnLine(line, length, at)) {
      return ScanStop::At(kScanFormatError, at, StopCode::kNoMemory,
                          "no memory for a copy of the line");
    }
  }
}

}  // namespace qorvri::text
