// The scan of an axis-system file.
#include "AxisScan.h"

#include <cstring>

#include "Markers.h"
#include "NumberToken.h"

namespace qorvri::text {

namespace {

ScanStop ReadRecord(LineReader& reader, AxisSink& sink) noexcept {
  const long start = reader.lineNumber();
  double* record = sink.NewRecord();
  if (record == nullptr) return ScanStop::At(kScanNoMemory, start, "no memory for an axis record");
  for (int i = 0; i < kAxisNumbers; ++i) {
    const LineReader::Token kind = reader.ReadToken();
    if (kind == LineReader::Token::kText) {
      record[i] = LeadingDecimal(reader.token());
      continue;
    }
    sink.Drop(record);
    switch (kind) {
      case LineReader::Token::kTooLong:
        return ScanStop::At(kScanFormatError, reader.lineNumber(),
                            "a number longer than 31 characters");
      case LineReader::Token::kReadError:
        return ScanStop::At(kScanReadError, reader.lineNumber(), "%s", kReasonReadError);
      default:
        return ScanStop::At(kScanFormatError, reader.lineNumber(),
                            "%d number%s before the end of the file", i, i == 1 ? "" : "s");
    }
  }
  // The twelfth number must end its line.
  const long last = reader.lineNumber();
  const LineReader::Line rest = reader.ReadLine();
  if (rest == LineReader::Line::kReadError) {
    sink.Drop(record);
    return ScanStop::At(kScanReadError, last, "%s", kReasonReadError);
  }
  if (rest == LineReader::Line::kTooLong ||
      (rest == LineReader::Line::kText && reader.length() > 0)) {
    sink.Drop(record);
    return ScanStop::At(kScanFormatError, last, "characters after the twelfth number");
  }
  if (!sink.Keep(record)) return ScanStop::At(kScanNoMemory, last, "no memory for an axis record");
  return ScanStop::Ok();
}

bool IsNameLine(const char* line, std::size_t length) noexcept {
  return length >= 5 && std::memcmp(line, "name\t", 5) == 0;
}

}  // namespace

ScanStop ScanAxes(LineReader& reader, int& nameMode, AxisSink& sink) noexcept {
  bool inAxis = false;
  for (;;) {
    const LineReader::Line kind = reader.ReadLine();
    const long at = reader.lineNumber();
    switch (kind) {
      case LineReader::Line::kEnd:
        if (inAxis) return ScanStop::At(kScanFormatError, at, "the end of the file inside an axis");
        return ScanStop::Ok();
      case LineReader::Line::kReadError:
        return ScanStop::At(kScanReadError, at, "%s", kReasonReadError);
      case LineReader::Line::kTooLong:
        // Outside the format: never split, never taken for a marker or a name line.
        if (inAxis) return ScanStop::At(kScanFormatError, at, "%s", kReasonTooLong);
        continue;
      case LineReader::Line::kText:
        break;
    }
    const char* line = reader.text();
    const std::size_t length = reader.length();
    if (IsLine(line, length, "**axis")) {
      if (inAxis) return ScanStop::At(kScanFormatError, at, "\"**axis\" inside an axis");
      const ScanStop stop = ReadRecord(reader, sink);
      if (stop.status != kScanOk) return stop;
      inAxis = true;
    } else if (IsLine(line, length, "**endaxis")) {
      if (nameMode == kNameModeUndecided) nameMode = kNameModeOff;
      if (!inAxis) return ScanStop::At(kScanFormatError, at, "\"**endaxis\" outside an axis");
      inAxis = false;
    } else if (IsNameLine(line, length)) {
      if (nameMode == kNameModeUndecided) nameMode = kNameModeOn;
      if (nameMode == kNameModeOn && !sink.OnName(std::strrchr(line, '\t') + 1))
        return ScanStop::At(kScanNoMemory, at, "no memory for a name");
    } else if (inAxis) {
      return ScanStop::At(kScanFormatError, at,
                          "a line inside an axis that is neither a name line nor \"**endaxis\"");
    }
  }
}

}  // namespace qorvri::text
