// The scan of an axis-system file.
#include "AxisScan.h"

#include <charconv>
#include <cstddef>
#include <cstring>
#include <system_error>

#include "Markers.h"
#include "NumberToken.h"
#include "ScanLines.h"

namespace qorvri::text {

namespace {

// What follows the twelfth number on its line, named for the stop's reason. Only a
// failed scan comes here, so the library pays nothing for the words.
ScanStop AfterTwelfth(const LineReader& reader, long line, long column, bool tooLong) noexcept {
  if (tooLong) {
    ScanStop stop = ScanStop::At(kScanFormatError, line, StopCode::kAfterTwelfth,
                                 "characters after the twelfth number");
    stop.column = column;
    return stop;
  }
  const char* rest = reader.text();
  std::size_t skip = 0;
  while (skip < reader.length() && (rest[skip] == ' ' || rest[skip] == '\t')) ++skip;
  ScanStop stop;
  if (skip == reader.length()) {
    stop = ScanStop::At(kScanFormatError, line, StopCode::kAfterTwelfth,
                        "a blank after the twelfth number: it must end its line");
    skip = 0;
  } else if (IsSpace(static_cast<unsigned char>(rest[skip]))) {
    // White space that shows as nothing: named, not quoted.
    const char c = rest[skip];
    stop = ScanStop::At(kScanFormatError, line, StopCode::kAfterTwelfth,
                        "%s after the twelfth number: it must end its line",
                        c == '\r'   ? "a carriage return"
                        : c == '\v' ? "a vertical tab"
                                    : "a form feed");
  } else {
    std::size_t word = skip;
    while (word < reader.length() && !IsSpace(static_cast<unsigned char>(rest[word]))) ++word;
    stop = ScanStop::At(kScanFormatError, line, StopCode::kAfterTwelfth,
                        "\"%.*s\" after the twelfth number: it must end its line",
                        static_cast<int>(word - skip > 40 ? 40 : word - skip), rest + skip);
  }
  stop.column = column + static_cast<long>(skip);
  return stop;
}

// A token of a line that is an ordinary number and nothing else (an optional sign, then
// what from_chars reads, then white space or the end of the line), converted without
// measuring it first: the end of the token after it, or null for any other token. What
// it stores is what LeadingDecimal gives for the whole token.
inline const char* OrdinaryNumber(const char* p, const char* end, double& value) noexcept {
  // One sign only, which from_chars is not given (it takes no plus, and reads a number
  // without its minus in fewer steps); the minus is put back after.
  const char* digits = *p == '+' || *p == '-' ? p + 1 : p;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (digits == end ||
      !(digit(*digits) || (*digits == '.' && digits + 1 < end && digit(digits[1]))))
    return nullptr;
  double read = 0.0;
  const auto result = std::from_chars(digits, end, read, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr - p > static_cast<std::ptrdiff_t>(kMaxTokenLength) ||
      (result.ptr != end && !IsSpaceByte(*result.ptr)))
    return nullptr;
  value = *p == '-' ? -read : read;
  return result.ptr;
}

// The numbers of the record's lines that lie whole in the block, converted where they
// lie, as nearly every axis comes: the count of numbers stored in record. Stops before
// a line it cannot take whole (one that the block ends in, that holds a token too long,
// or that holds anything after the twelfth number), which the token reader then reads
// from its start, with the bookkeeping of lines and columns that its messages need.
// With twelve numbers the line of the twelfth is consumed and ended right after it.
template <bool kPositions>
int ReadWholeLines(LineReader& reader, double* record) noexcept {
  int count = 0;
  std::size_t length = 0;
  while (const char* line = reader.RestOfLineInBlock(length)) {
    const char* p = line;
    const char* const end = line + length;
    int n = count;
    for (;;) {
      while (p < end && IsSpaceByte(*p)) ++p;
      if (p == end) break;
      const char* next = OrdinaryNumber(p, end, record[n]);
      if (next == nullptr) {
        const std::size_t run = NonSpaceRun(p, static_cast<std::size_t>(end - p));
        if (run > kMaxTokenLength) return count;
        record[n] = LeadingDecimal(p, run);
        next = p + run;
      }
      ++n;
      p = next;
      if (n == kAxisNumbers) {
        // The twelfth number must end its line; the carriage return of "\r\n" is no
        // part of it.
        const bool ends = p == end || (!kTextModeDropsCarriageReturn && p + 1 == end && *p == '\r');
        if (!ends) return count;
        reader.SkipRestOfLine<kPositions>(length, true);
        return n;
      }
    }
    reader.SkipRestOfLine<kPositions>(length, n != count);
    count = n;
  }
  return count;
}

// Sink is AxisSink or a final class of the same members, whose calls are then inlined.
template <bool kPositions, class Sink>
ScanStop ReadRecord(LineReader& reader, Sink& sink, ScanObserver* observer) noexcept {
  const long start = reader.lineNumber();
  double* record = sink.NewRecord();
  if (record == nullptr)
    return ScanStop::At(kScanNoMemory, start, StopCode::kNoMemory, "no memory for an axis record");
  // An observer sees every token, so it is given the token reader alone.
  const int whole = observer == nullptr ? ReadWholeLines<kPositions>(reader, record) : 0;
  if (whole == kAxisNumbers) {
    if (!sink.Keep(record))
      return ScanStop::At(kScanNoMemory, reader.lineNumber(), StopCode::kNoMemory,
                          "no memory for an axis record");
    return ScanStop::Ok();
  }
  for (int i = whole; i < kAxisNumbers; ++i) {
    const LineReader::Token kind = reader.ReadToken();
    if (kind == LineReader::Token::kText) {
      record[i] = LeadingDecimal(reader.token(), reader.tokenLength());
      if (observer != nullptr) observer->OnNumber(i, reader, record[i]);
      continue;
    }
    sink.Drop(record);
    switch (kind) {
      case LineReader::Token::kTooLong: {
        ScanStop stop = ScanStop::At(kScanFormatError, reader.lineNumber(), StopCode::kTokenTooLong,
                                     "a number longer than 31 characters");
        stop.column = reader.tokenColumn();
        return stop;
      }
      case LineReader::Token::kReadError:
        return ScanStop::At(kScanReadError, reader.lineNumber(), StopCode::kReadError, "%s",
                            kReasonReadError);
      default:
        return ScanStop::At(kScanFormatError, reader.lineNumber(), StopCode::kMissingNumbers,
                            "%d number%s before the end of the file", i, i == 1 ? "" : "s");
    }
  }
  // The twelfth number must end its line.
  const long last = reader.lineNumber();
  const long after = reader.tokenColumn() + static_cast<long>(std::strlen(reader.token()));
  const LineReader::Line rest = reader.ReadLine();
  if (rest == LineReader::Line::kReadError) {
    sink.Drop(record);
    return ScanStop::At(kScanReadError, last, StopCode::kReadError, "%s", kReasonReadError);
  }
  if (rest == LineReader::Line::kTooLong ||
      (rest == LineReader::Line::kText && reader.length() > 0)) {
    sink.Drop(record);
    return AfterTwelfth(reader, last, after, rest == LineReader::Line::kTooLong);
  }
  if (!sink.Keep(record))
    return ScanStop::At(kScanNoMemory, last, StopCode::kNoMemory, "no memory for an axis record");
  return ScanStop::Ok();
}

bool IsNameLine(const char* line, std::size_t length) noexcept {
  return length >= 5 && std::memcmp(line, "name\t", 5) == 0;
}

// The switch after a line that decides it when it is undecided: wanted, unless another
// scan decided first.
AxisNameMode Decide(std::atomic<AxisNameMode>& nameMode, AxisNameMode wanted) noexcept {
  AxisNameMode mode = nameMode.load(std::memory_order_relaxed);
  if (mode == kNameModeUndecided && nameMode.compare_exchange_strong(mode, wanted)) return wanted;
  return mode;  // the failed exchange left the winner's decision in mode
}

}  // namespace

// The scan. Without kPositions the reader keeps no positions for the lines that lie
// whole in its block, and no observer is called.
template <bool kPositions, class Sink>
ScanStop ScanAxesWith(LineReader& reader, std::atomic<AxisNameMode>& nameMode, Sink& sink,
                      ScanObserver* observer, AxisScanFrom from) noexcept {
  bool inAxis = from == AxisScanFrom::kInside;
  if (from == AxisScanFrom::kAtStart) {
    const ScanStop stop = ReadRecord<kPositions>(reader, sink, observer);
    if (stop.status != kScanOk) return stop;
    inAxis = true;
  }
  constexpr Unclosed kUnclosed{StopCode::kUnclosedAxis, "the end of the file inside an axis"};
  // Without kPositions the lines of the records are not counted, so a stop's line means
  // nothing there; the library's reader takes only the status of its scan.
  ScanLines<kPositions> lines(reader, observer);
  ScanStop stop;
  for (;;) {
    if (!lines.Next(inAxis, kUnclosed, stop)) return stop;
    const long at = lines.at();
    const char* line = reader.text();
    const std::size_t length = reader.length();
    if (IsLine(line, length, "**axis")) {
      if (inAxis)
        return ScanStop::At(kScanFormatError, at, StopCode::kAxisInsideAxis,
                            "\"**axis\" inside an axis");
      const ScanStop record = ReadRecord<kPositions>(reader, sink, observer);
      if (record.status != kScanOk) return record;
      inAxis = true;
    } else if (IsLine(line, length, "**endaxis")) {
      Decide(nameMode, kNameModeOff);
      if (!inAxis)
        return ScanStop::At(kScanFormatError, at, StopCode::kEndOutsideAxis,
                            "\"**endaxis\" outside an axis");
      inAxis = false;
    } else if (IsNameLine(line, length)) {
      if (Decide(nameMode, kNameModeOn) == kNameModeOn &&
          !sink.OnName(std::strrchr(line, '\t') + 1))
        return ScanStop::At(kScanNoMemory, at, StopCode::kNoMemory, "no memory for a name");
    } else if (inAxis) {
      return ScanStop::At(kScanFormatError, at, StopCode::kLineInsideAxis,
                          "a line inside an axis that is neither a name line nor \"**endaxis\"");
    }
  }
}

ScanStop ScanAxes(LineReader& reader, std::atomic<AxisNameMode>& nameMode, AxisSink& sink,
                  ScanObserver* observer, AxisScanFrom from) noexcept {
  return ScanAxesWith<true>(reader, nameMode, sink, observer, from);
}

ScanStop ScanAxesIntoLists(LineReader& reader, std::atomic<AxisNameMode>& nameMode,
                           AxisRecordLists& lists) noexcept {
  return ScanAxesWith<false>(reader, nameMode, lists, nullptr, AxisScanFrom::kOutside);
}

}  // namespace qorvri::text
