// The diagnosis of an attributes file: the library's scan, watched, and what
// GetListOfAttributes makes of the lines it hands out.
#include <cstring>
#include <string>
#include <unordered_map>

#include "AttributesScan.h"
#include "Findings.h"
#include "Markers.h"
#include "QORVriToolsStatus.h"

namespace qorvri::diag {

namespace {

using namespace qorvri::text;

// Every line the scan reads: where the block starts, and lines that are markers but
// for a mark, a blank or case.
class Watch final : public ScanObserver {
 public:
  void OnLine(const LineReader& reader) noexcept override {
    const char* line = reader.text();
    const std::size_t length = reader.length();
    if (!inBlock) {
      if (IsLine(line, length, "**attributes")) {
        inBlock = true;
        blockStart = reader.lineNumber();
      } else if (!startLike.found) {
        LooksLike(line, length, reader.lineNumber(), "**attributes", startLike);
      }
    } else if (!endLike.found) {
      LooksLike(line, length, reader.lineNumber(), "**endattributes", endLike);
    }
  }
  void OnNumber(int, const LineReader&, double) noexcept override {}
  void OnPassedOver(const LineReader& reader) noexcept override {
    _findings.Warn(reader.lineNumber(), static_cast<long>(kMaxLineLength) + 1, "too-long",
                   "longer than 127 bytes: the line has %lu; the library passes over it "
                   "(were it a marker, it would not count)",
                   static_cast<unsigned long>(reader.length()));
  }

  explicit Watch(Findings& findings) : _findings(findings) {}

  bool inBlock = false;
  long blockStart = 0;
  LookAlike startLike;
  LookAlike endLike;

 private:
  Findings& _findings;
};

// The lines of the block, split as GetListOfAttributes splits them: at the last tab of
// the text up to the first NUL byte (the copy it splits ends there).
class Lines final : public AttributeLineSink {
 public:
  Lines(Findings& findings, const Watch& watch) : _findings(findings), _watch(watch) {}

  bool OnLine(const char* line, std::size_t length, long lineNumber) noexcept override {
    ++lines;
    const char* nul = static_cast<const char*>(std::memchr(line, '\0', length));
    const std::size_t kept = nul != nullptr ? static_cast<std::size_t>(nul - line) : length;
    const bool tab = std::memchr(line, '\t', kept) != nullptr;
    const long nulColumn = nul != nullptr ? static_cast<long>(kept) + 1 : 0;
    if (tab) {
      if (nul != nullptr)
        _findings.Warn(lineNumber, nulColumn, "nul-byte",
                       "a NUL byte ends the value here: the rest of the line is lost");
      else if (line[length - 1] == '\r')
        _findings.Warn(lineNumber, static_cast<long>(length), "carriage-return-in-value",
                       "a carriage return ends the value and is part of it (a line end of "
                       "two carriage returns and a line feed?)");
      // One inside the line ends no line for the reader: what stands on both sides of it
      // becomes one name and value, split at the last tab.
      const std::size_t inner = line[kept - 1] == '\r' ? kept - 1 : kept;
      if (const void* cr = std::memchr(line, '\r', inner))
        _findings.Warn(lineNumber, static_cast<long>(static_cast<const char*>(cr) - line) + 1,
                       "carriage-return-in-line",
                       "a carriage return inside the line: the reader ends no line there, so "
                       "the text on both sides makes one name and value (old Mac line ends?)");
      WarnOfPair(line, kept, lineNumber);
      return true;
    }
    // No pair: each such line is an error alike, the first one gives the status.
    char reason[160];
    const char* code = "no-tab";
    long column = 1;
    const LookAlike& end = _watch.endLike;
    if (end.found && end.line == lineNumber) {
      code = end.code;
      column = end.column;
      std::snprintf(reason, sizeof reason, "%s", end.reason);
    } else if (length == 0) {
      code = "empty-line";
      std::snprintf(reason, sizeof reason, "an empty line inside the block: no name and value");
    } else if (nul != nullptr) {
      code = "nul-byte";
      column = nulColumn;
      std::snprintf(reason, sizeof reason, "a NUL byte ends the line before its tab");
    } else {
      std::snprintf(reason, sizeof reason, "a line of the block without a tab");
    }
    if (firstWithoutTab == 0) {
      firstWithoutTab = lineNumber;
      _findings.Fail(kAttributesIncomplete, lineNumber, column, code, "%s", reason);
    } else {
      _findings.Error(lineNumber, column, code, "%s", reason);
    }
    return true;
  }

  int lines = 0;
  long firstWithoutTab = 0;

 private:
  // What the translator gets of a pair that the reader takes without a word: the name is
  // the text before the last tab of the line (up to a NUL byte), the value the rest.
  void WarnOfPair(const char* line, std::size_t kept, long lineNumber) noexcept {
    std::size_t split = kept;
    while (split > 0 && line[split - 1] != '\t') --split;
    const std::size_t tab = split - 1;  // the last tab
    const auto* first = static_cast<const char*>(std::memchr(line, '\t', kept));
    const std::size_t firstTab = static_cast<std::size_t>(first - line);
    if (tab == 0) {
      _findings.Warn(lineNumber, 1, "empty-name",
                     "nothing before the tab: the pair comes back with an empty name");
    } else if (firstTab < tab && tab + 1 == kept) {
      // The name as it comes back, its tabs shown as \t.
      char name[96];
      std::size_t n = 0;
      for (std::size_t i = 0; i < tab && n + 3 < sizeof name; ++i) {
        if (line[i] == '\t') name[n++] = '\\';
        name[n++] = line[i] == '\t' ? 't' : line[i];
      }
      name[n] = '\0';
      _findings.Warn(lineNumber, static_cast<long>(tab) + 1, "trailing-tab",
                     "a tab ends the line: the split is at the last tab, so the name is "
                     "\"%s\" and the value is empty",
                     name);
    } else if (firstTab < tab) {
      _findings.Warn(lineNumber, static_cast<long>(firstTab) + 1, "tab-in-name",
                     "more than one tab: the split is at the last one, so the name holds "
                     "this tab and the text after it");
    }
    if (tab > 0 && line[0] == ' ')
      _findings.Warn(lineNumber, 1, "blank-around-name",
                     "a blank begins the name: the translator gets \" %.*s\", not the name "
                     "without it",
                     static_cast<int>(tab - 1 < 40 ? tab - 1 : 40), line + 1);
    else if (tab > 0 && line[tab - 1] == ' ')
      _findings.Warn(lineNumber, static_cast<long>(tab), "blank-around-name",
                     "a blank ends the name: the translator gets \"%.*s\", not the name "
                     "without it",
                     static_cast<int>(tab < 40 ? tab : 40), line);
    WarnOfEncoding(_findings, lineNumber, line, kept, "the name or value");
    if (tab > 0) WarnOfRepeat(line, tab, lineNumber);
  }

  // Names of the block and where each was first; a block of more names than this is
  // compared only in its first ones, and a note says so.
  static constexpr std::size_t kMaxNames = 10000;
  void WarnOfRepeat(const char* name, std::size_t length, long lineNumber) noexcept {
    try {
      if (_names.size() >= kMaxNames) {
        if (!_namesFull)
          _findings.Note(lineNumber, 1, "duplicate-name",
                         "more than %lu names in the block: names from here on are not "
                         "compared with the others",
                         static_cast<unsigned long>(kMaxNames));
        _namesFull = true;
        return;
      }
      const auto placed = _names.emplace(std::string(name, length), lineNumber);
      if (!placed.second)
        _findings.Warn(lineNumber, 1, "duplicate-name",
                       "the name \"%.*s\" is also on line %ld: both pairs come back, and the "
                       "translator keeps one of them",
                       static_cast<int>(length < 40 ? length : 40), name, placed.first->second);
    } catch (...) {
      // Without memory for the index the repeats go unnamed; the lines still count.
    }
  }

  std::unordered_map<std::string, long> _names;
  bool _namesFull = false;

  Findings& _findings;
  const Watch& _watch;
};

void FailAt(Findings& findings, int status, const LookAlike& like) noexcept {
  findings.Fail(status, like.line, like.column, like.code, "%s", like.reason);
}

// The library reads no line after the block: a second block there is lost.
void WarnOfLaterBlock(LineReader& reader, Findings& findings) noexcept {
  const long closed = reader.lineNumber();
  for (;;) {
    const LineReader::Line kind = reader.ReadLine();
    if (kind == LineReader::Line::kEnd || kind == LineReader::Line::kReadError) return;
    if (kind == LineReader::Line::kText && IsLine(reader.text(), reader.length(), "**attributes"))
      return findings.Warn(reader.lineNumber(), 1, "second-block",
                           "a second block: the library reads only the first, closed on line "
                           "%ld",
                           closed);
  }
}

// The stop of a scan, named where its cause stands.
void SayStop(const ScanStop& stop, const LineReader& reader, const Watch& watch,
             Findings& findings) noexcept {
  if (stop.code == StopCode::kEndBeforeStart && watch.startLike.found)
    return FailAt(findings, kAttributesFormatError, watch.startLike);
  if (stop.code == StopCode::kUnclosedBlock) {
    if (watch.endLike.found) return FailAt(findings, kAttributesFormatError, watch.endLike);
    return findings.Fail(kAttributesFormatError, stop.line, 1, stop.CodeText(),
                         "the end of the file inside the block opened on line %ld: no "
                         "\"**endattributes\"",
                         watch.blockStart);
  }
  if (stop.code == StopCode::kTooLong)
    return findings.FailTooLong(kAttributesFormatError, stop.line, reader.length());
  findings.Stop(stop);
}

}  // namespace

void DiagnoseAttributes(LineReader& reader, Findings& findings) noexcept {
  Watch watch(findings);
  Lines lines(findings, watch);
  ScanStop stop = ScanAttributes(reader, lines, &watch);
  findings.out.items = lines.lines;
  if (stop.status == kScanOk) {
    if (watch.inBlock) WarnOfLaterBlock(reader, findings);
    if (lines.lines > 0 && lines.firstWithoutTab != 0) return;  // status 1, said
    if (lines.lines > 0) return findings.Stop(stop);
    // GetListOfAttributes gives 1 for a file without a block or with an empty one.
    if (watch.startLike.found && !watch.inBlock)
      return FailAt(findings, kAttributesIncomplete, watch.startLike);
    if (watch.inBlock)
      return findings.Fail(kAttributesIncomplete, watch.blockStart, 1, "empty-block",
                           "an empty block: no line between \"**attributes\" and "
                           "\"**endattributes\"");
    return findings.Fail(kAttributesIncomplete, 0, 0, "no-block",
                         "no attribute: the file holds no \"**attributes\" line");
  }
  // The library stops here; the diagnosis goes on where the format lets it, so that a
  // person sees every problem at once: inside the block after a second start or an
  // over-long line, outside it after an end before any start.
  for (;;) {
    SayStop(stop, reader, watch, findings);
    findings.Settle();
    if (stop.status != kScanFormatError) return;
    const bool inBlock = stop.code == StopCode::kSecondStart || stop.code == StopCode::kTooLong;
    if (!inBlock && stop.code != StopCode::kEndBeforeStart) return;
    watch.startLike = LookAlike();
    stop = ScanAttributes(reader, lines, &watch, inBlock);
    if (stop.status == kScanOk) return;
  }
}

}  // namespace qorvri::diag
