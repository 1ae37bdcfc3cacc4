// The diagnosis of an axis-system file: the library's scan, watched, so that a marker
// or a name line read as one of the twelve numbers is named where it stands, and
// tokens that are not plain numbers are warned of.
#include <atomic>
#include <cmath>
#include <cstring>
#include <string_view>

#include "AxisScan.h"
#include "Findings.h"
#include "Markers.h"
#include "NumberToken.h"
#include "QORVriToolsStatus.h"

namespace qorvri::diag {

namespace {

using namespace qorvri::text;

const char* Ordinal(int n) noexcept {
  static const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th",  "5th",  "6th",
                                          "7th", "8th", "9th", "10th", "11th", "12th"};
  return n >= 1 && n <= 12 ? kOrdinals[n - 1] : "next";
}

bool IsNameLine(const char* line, std::size_t length) noexcept {
  return length >= 5 && std::memcmp(line, "name\t", 5) == 0;
}

// A line that a number token was taken from although it plainly is no number: a
// marker or a name line, met while the twelve numbers were read.
struct Swallowed {
  bool found = false;
  long line = 0;
  long column = 0;
  int index = 0;  // how many numbers came before it
  enum { kStart, kEnd, kName } what = kStart;
};

class Watch final : public ScanObserver {
 public:
  explicit Watch(Findings& findings) : _findings(findings) {}

  void OnLine(const LineReader& reader) noexcept override {
    const char* line = reader.text();
    const std::size_t length = reader.length();
    const long at = reader.lineNumber();
    if (IsLine(line, length, "**axis")) {
      if (!inAxis) {
        FlushStartLike();
        inAxis = true;
        axisStart = at;
        axisName = 0;
        numbers = 0;
      }
      return;
    }
    if (IsLine(line, length, "**endaxis")) {
      if (firstEnd == 0 && !namesFirst) firstEnd = at;
      if (inAxis && swallowed.found) {
        // A later "**endaxis" closed the axis: the library took the marker for a number.
        Say(false);
        swallowed = Swallowed();
      }
      inAxis = false;
      return;
    }
    if (at == 1 && length >= 8 && std::memcmp(line, "\xEF\xBB\xBFname\t", 8) == 0)
      _findings.Warn(at, 1, "byte-order-mark",
                     "a UTF-8 byte-order mark before \"name\": the line is no name line, so its "
                     "name is not read; save the file without it");
    if (IsNameLine(line, length)) {
      WarnOfLostNameText(line, length, at);
      WarnOfEncoding(_findings, at, line, length, "the name");
      if (inAxis && axisName != 0)
        _findings.Warn(at, 1, "second-name",
                       "a second name line for the axis of line %ld (the first is line %ld): "
                       "every name line is a name, so names and axes no longer pair up",
                       axisStart, axisName);
      if (inAxis && axisName == 0) axisName = at;
      // The first of the two decides the library's name switch for the whole process.
      if (firstEnd == 0) {
        namesFirst = true;
      } else if (!namesLost) {
        namesLost = true;
        _findings.Warn(at, 1, "name-after-end",
                       "a name line after the first \"**endaxis\" (line %ld): that \"**endaxis\" "
                       "switches names off for the whole process, so no name of the file is "
                       "returned; put name lines before \"**endaxis\"",
                       firstEnd);
      }
      return;
    }
    if (inAxis) {
      // The scan stops at this line: say what it looks like.
      inside = LookAlike();
      if (!LooksLike(line, length, at, "**endaxis", inside)) {
        inside.line = at;
        inside.column = 1;
        if (length == 0) {
          inside.found = true;
          inside.code = "empty-line-inside-axis";
          std::snprintf(inside.reason, sizeof inside.reason,
                        "an empty line inside an axis: only name lines and \"**endaxis\" follow "
                        "the numbers");
        } else if (LooksLikeNameLine(line, length, true)) {
          inside.found = true;
          inside.code = "name-line-like";
          std::snprintf(inside.reason, sizeof inside.reason,
                        "not a name line: it must begin with \"name\" and a tab");
        }
      }
      return;
    }
    LookAlike like;
    if (LooksLike(line, length, at, "**axis", like)) {
      FlushStartLike();
      startLike = like;
    } else if (LooksLikeNameLine(line, length, false)) {
      _findings.Warn(at, 1, "name-line-like",
                     "not a name line: it must begin with \"name\" and a tab; the name is not "
                     "read");
    }
  }

  void OnNumber(int index, const LineReader& reader, double value) noexcept override {
    numbers = index + 1;
    const char* token = reader.token();
    const long line = reader.lineNumber(), column = reader.tokenColumn();
    if (!swallowed.found) {
      const bool start = std::strcmp(token, "**axis") == 0;
      const bool end = std::strcmp(token, "**endaxis") == 0;
      const bool name = std::strcmp(token, "name") == 0 && column == 1;
      if (start || end || name) {
        swallowed.found = true;
        swallowed.line = line;
        swallowed.column = column;
        swallowed.index = index;
        swallowed.what = start ? Swallowed::kStart : end ? Swallowed::kEnd : Swallowed::kName;
        return;
      }
    }
    std::size_t used = 0;
    LeadingDecimal(token, &used);
    const std::size_t size = std::strlen(token);
    if (used == 0) {
      _findings.Warn(line, column, "not-a-number",
                     "\"%s\" is not a number: the %s number of the axis gets no value (NaN)", token,
                     Ordinal(index + 1));
    } else if (used < size && token[used] == ',') {
      _findings.Warn(line, column, "decimal-comma",
                     "\"%s\" read as %.*s: the decimal separator is \".\"", token,
                     static_cast<int>(used), token);
    } else if (used < size && (token[used] == 'x' || token[used] == 'X') && used <= 2 &&
               token[used - 1] == '0') {
      _findings.Warn(line, column, "hexadecimal",
                     "\"%s\" read as %.*s: hexadecimal numbers are not read", token,
                     static_cast<int>(used), token);
    } else if (used < size) {
      _findings.Warn(line, column, "trailing-characters",
                     "\"%s\" read as %.*s: the rest of the token is ignored", token,
                     static_cast<int>(used), token);
    } else if (std::isinf(value)) {
      _findings.Warn(line, column, "out-of-range", "\"%s\" is too large: read as infinity", token);
    }
  }

  void OnPassedOver(const LineReader& reader) noexcept override {
    _findings.Warn(reader.lineNumber(), static_cast<long>(kMaxLineLength) + 1, "too-long",
                   "longer than 127 bytes: the line has %lu; the library passes over it "
                   "(a name line there gives no name)",
                   static_cast<unsigned long>(reader.length()));
  }

  // The library's name is the text after the last tab of the line up to its first NUL
  // byte: what a NUL byte cuts off is lost, and a carriage return left before the line
  // end (of "\r\r\n") stays in the name.
  void WarnOfLostNameText(const char* line, std::size_t length, long at) noexcept {
    const auto* nul = static_cast<const char*>(std::memchr(line, '\0', length));
    const std::size_t kept = nul != nullptr ? static_cast<std::size_t>(nul - line) : length;
    if (nul != nullptr)
      _findings.Warn(at, static_cast<long>(kept) + 1, "nul-byte",
                     "a NUL byte ends the name here: the rest of the line is lost");
    else if (line[kept - 1] == '\r')
      _findings.Warn(at, static_cast<long>(kept), "carriage-return-in-value",
                     "a carriage return ends the name and is part of it (a line end of two "
                     "carriage returns and a line feed?)");
  }

  // What the swallowed line is, as an error of the axis being read or as a warning.
  void Say(bool error) noexcept {
    const Swallowed& s = swallowed;
    char reason[160];
    const char* code;
    switch (s.what) {
      case Swallowed::kStart:
        code = "axis-inside-axis";
        std::snprintf(reason, sizeof reason,
                      "\"**axis\" inside an axis: the axis of line %ld has %d of its 12 numbers",
                      axisStart, s.index);
        break;
      case Swallowed::kEnd:
        code = "short-axis";
        std::snprintf(reason, sizeof reason, "\"**endaxis\" after %d of the 12 numbers", s.index);
        break;
      default:
        code = "name-among-numbers";
        std::snprintf(reason, sizeof reason, "a name line where the %s number belongs",
                      Ordinal(s.index + 1));
        break;
    }
    if (error)
      _findings.Fail(kAxisFormatError, s.line, s.column, code, "%s", reason);
    else
      _findings.Warn(s.line, s.column, code, "%s: it was read as a number (NaN)", reason);
  }

  // A line that is "**axis" but for a blank or case opens no axis: what follows it up
  // to the next marker is passed over.
  void FlushStartLike() noexcept {
    if (!startLike.found) return;
    anyStartLike = true;
    // The library passes over the axis without a word: lost, so an error.
    _findings.Error(startLike.line, startLike.column, startLike.code,
                    "%s; the axis after it is not read", startLike.reason);
    startLike = LookAlike();
  }

  bool inAxis = false;
  long axisStart = 0;
  long axisName = 0;  // the name line of the axis being read
  int numbers = 0;    // read of the axis being read
  Swallowed swallowed;
  LookAlike startLike;        // since the last axis
  LookAlike inside;           // the last line inside an axis that is no name line or marker
  long firstEnd = 0;          // the first "**endaxis", when no name line came before it
  bool namesFirst = false;    // a name line came before any "**endaxis"
  bool namesLost = false;     // a name line after firstEnd was warned of
  bool anyStartLike = false;  // a line nearly "**axis" was said

 private:
  Findings& _findings;
};

// Counts the records, and judges the frame of each as the tool's pictures do.
class CountAxes final : public AxisSink {
 public:
  CountAxes(Findings& findings, const Watch& watch) : _findings(findings), _watch(watch) {}
  double* NewRecord() noexcept override { return record; }
  bool Keep(double*) noexcept override {
    ++records;
    // A marker or name line read as a number is said as such; its frame is no frame.
    if (_watch.swallowed.found) return true;
    QORFrameJudgement judgement;
    if (QORJudgeFrame(record, _findings.frameTolerance, &judgement) <= 0) return true;
    for (int flaw = 1; flaw <= QOR_FRAME_LEFT_HANDED; flaw <<= 1) {
      char sentence[160];
      if (QORDescribeFrameFlaw(&judgement, flaw, sentence, sizeof sentence) == 0) continue;
      _findings.Warn(_watch.axisStart, 1, QORFrameFlawCode(flaw), "%s", sentence);
    }
    return true;
  }
  void Drop(double*) noexcept override {}
  bool OnName(const char*) noexcept override {
    ++names;
    return true;
  }
  double record[kAxisNumbers] = {};
  int records = 0;
  int names = 0;

 private:
  Findings& _findings;
  const Watch& _watch;
};

// A format error of a scan, named where its cause stands.
void SayFormatError(const ScanStop& stop, const LineReader& reader, Watch& watch,
                    Findings& findings) noexcept {
  if (watch.swallowed.found) return watch.Say(true);
  const LookAlike& start = watch.startLike;
  if (stop.code == StopCode::kEndOutsideAxis && start.found)
    return findings.Fail(kAxisFormatError, start.line, start.column, start.code, "%s",
                         start.reason);
  const LookAlike& inside = watch.inside;
  if (stop.code == StopCode::kLineInsideAxis && inside.found && inside.line == stop.line)
    return findings.Fail(kAxisFormatError, inside.line, inside.column, inside.code, "%s",
                         inside.reason);
  if (stop.code == StopCode::kMissingNumbers)
    return findings.Fail(kAxisFormatError, stop.line, stop.column, stop.CodeText(),
                         "the end of the file after %d of the 12 numbers of the axis of line %ld",
                         watch.numbers, watch.axisStart);
  if (stop.code == StopCode::kUnclosedAxis)
    return findings.Fail(kAxisFormatError, stop.line, 1, stop.CodeText(),
                         "the end of the file inside the axis opened on line %ld: no "
                         "\"**endaxis\"",
                         watch.axisStart);
  if (stop.code == StopCode::kTooLong)
    return findings.FailTooLong(kAxisFormatError, stop.line, reader.length());
  findings.Stop(stop);
}

// Where the diagnosis goes on after a format error, so that a person sees every problem
// at once; false when the file has nothing more to tell (its end was reached). Lines up
// to the next marker are passed over where the axis being read lost its way.
bool Resume(const ScanStop& stop, LineReader& reader, Watch& watch, AxisScanFrom& from) noexcept {
  const StopCode code = stop.code;
  const bool lost = watch.swallowed.found || code == StopCode::kTokenTooLong;
  watch.swallowed = Swallowed();
  watch.inside = LookAlike();
  if (code == StopCode::kEndOutsideAxis) watch.startLike = LookAlike();
  if (code == StopCode::kMissingNumbers || code == StopCode::kUnclosedAxis) return false;
  if (!lost) {
    if (code == StopCode::kAxisInsideAxis) {
      from = AxisScanFrom::kAtStart;
      watch.inAxis = true;
      watch.axisStart = stop.line;
      watch.axisName = 0;
      watch.numbers = 0;
      return true;
    }
    if (code == StopCode::kEndOutsideAxis) {
      from = AxisScanFrom::kOutside;
      return true;
    }
    if (code == StopCode::kLineInsideAxis || code == StopCode::kAfterTwelfth ||
        code == StopCode::kTooLong) {
      from = AxisScanFrom::kInside;
      return true;
    }
    return false;
  }
  for (;;) {
    const LineReader::Line kind = reader.ReadLine();
    if (kind == LineReader::Line::kEnd || kind == LineReader::Line::kReadError) return false;
    if (kind != LineReader::Line::kText) continue;
    if (IsLine(reader.text(), reader.length(), "**axis")) {
      from = AxisScanFrom::kAtStart;
      watch.inAxis = true;
      watch.axisStart = reader.lineNumber();
      watch.axisName = 0;
      watch.numbers = 0;
      return true;
    }
    if (IsLine(reader.text(), reader.length(), "**endaxis")) {
      from = AxisScanFrom::kOutside;
      watch.inAxis = false;
      return true;
    }
  }
}

}  // namespace

void DiagnoseAxes(LineReader& reader, Findings& findings) noexcept {
  Watch watch(findings);
  CountAxes sink(findings, watch);
  // Every name line counts here, whatever the library's switch of this process says.
  std::atomic<AxisNameMode> nameMode{kNameModeOn};
  ScanStop stop = ScanAxes(reader, nameMode, sink, &watch);
  QORTextDiagnosis& out = findings.out;
  out.items = stop.status == kScanOk ? sink.records : 0;
  out.extra = sink.names;
  for (;;) {
    if (stop.status != kScanFormatError) {
      findings.Stop(stop);
      watch.FlushStartLike();
      // Read without a word, but the translator gets nothing of it.
      if (stop.status == kScanOk && sink.records == 0 && watch.axisStart == 0 &&
          !watch.anyStartLike)
        findings.Warn(0, 0, "no-axis",
                      "no axis: the file holds no \"**axis\" line, so GetAxis gives no axis "
                      "system");
      return;
    }
    SayFormatError(stop, reader, watch, findings);
    findings.Settle();
    AxisScanFrom from = AxisScanFrom::kOutside;
    if (!Resume(stop, reader, watch, from)) return;
    stop = ScanAxes(reader, nameMode, sink, &watch, from);
  }
}

}  // namespace qorvri::diag
