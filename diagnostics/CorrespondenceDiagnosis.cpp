// The diagnosis of a name correspondence file: the library's scan, watched for lines
// that give no entry although they look meant to, and for keys that come twice.
#include <cstring>
#include <string>
#include <unordered_map>

#include "CorrespondenceScan.h"
#include "Findings.h"

namespace qorvri::diag {

namespace {

using namespace qorvri::text;

class Entries final : public CorrespondenceSink, public ScanObserver {
 public:
  Entries(Findings& findings, const LineReader& reader) : _findings(findings), _reader(reader) {}

  bool OnEntry(const QORUnicodeString& key, const QORUnicodeString& target,
               long lineNumber) noexcept override {
    ++entries;
    WarnOfDeadOrChanged(target, lineNumber);
    try {
      // The key as the line has it (the table keeps it upper-cased): after the spaces
      // at the start of the line, up to its first tab.
      const char* line = _reader.text();
      const std::size_t length = _reader.length();
      std::size_t begin = 0;
      while (begin < length && line[begin] == ' ') ++begin;
      std::size_t tab = begin;
      while (tab < length && line[tab] != '\t') ++tab;
      // Keys beyond the index's bound are not compared with the others; a note says so.
      if (_first.size() >= kMaxKeys) {
        if (!_keysFull)
          _findings.Note(lineNumber, 1, "repeated-key",
                         "more than %lu keys: keys from here on are not compared with the "
                         "others",
                         static_cast<unsigned long>(kMaxKeys));
        _keysFull = true;
        return true;
      }
      std::string written(line + begin, tab - begin);
      const auto placed =
          _first.emplace(key.ConvertToChar(), First{lineNumber, std::move(written)});
      if (!placed.second) {
        const First& first = placed.first->second;
        if (first.written.compare(0, std::string::npos, line + begin, tab - begin) == 0)
          _findings.Warn(lineNumber, static_cast<long>(begin) + 1, "repeated-key",
                         "the key \"%.60s\" is the one of line %ld: only the first counts",
                         first.written.c_str(), first.line);
        else
          _findings.Warn(lineNumber, static_cast<long>(begin) + 1, "repeated-key",
                         "the key \"%.*s\" is the key \"%.60s\" of line %ld (keys match "
                         "whatever the case): only the first counts",
                         static_cast<int>(tab - begin > 60 ? 60 : tab - begin), line + begin,
                         first.written.c_str(), first.line);
      }
    } catch (...) {
      // Without memory for the index the repeats go unnamed; the entries still count.
    }
    return true;
  }
  // An entry that the lookup can never find, or whose target holds what the line end
  // left: a key with a backslash (a name is looked up by its base name, the text after
  // its last backslash), and a carriage return ending the target (of "\r\r\n").
  void WarnOfDeadOrChanged(const QORUnicodeString& target, long lineNumber) noexcept {
    // The library's copy of the line ends at a NUL byte.
    const char* line = _reader.text();
    const std::size_t length = std::strlen(line);
    std::size_t begin = 0, end = length;
    while (begin < end && line[begin] == ' ') ++begin;
    while (end > begin && line[end - 1] == ' ') --end;
    const auto* tab = static_cast<const char*>(std::memchr(line + begin, '\t', end - begin));
    if (tab == nullptr) return;
    if (const void* backslash =
            std::memchr(line + begin, '\\', static_cast<std::size_t>(tab - (line + begin))))
      _findings.Warn(lineNumber, static_cast<long>(static_cast<const char*>(backslash) - line) + 1,
                     "backslash-in-key",
                     "a backslash in the key: a name is looked up by its base name, the text "
                     "after its last backslash, so this key matches no name");
    if (tab[-1] == ' ')
      _findings.Warn(lineNumber, static_cast<long>(tab - line), "blank-before-tab",
                     "a blank ends the key: it is part of the key, so no name looked up "
                     "matches it and the lookup gives the base name back");
    bool carriageReturn = false, empty = false;
    try {
      const char* narrow = target.ConvertToChar();
      const std::size_t size = std::strlen(narrow);
      carriageReturn = size > 0 && narrow[size - 1] == '\r';
      empty = size == 0;
    } catch (...) {
      // Without memory for the narrow form the target goes unexamined.
    }
    if (empty)
      _findings.Warn(lineNumber, static_cast<long>(tab - line) + 1, "empty-target",
                     "nothing after the tab: the entry maps its name to an empty name");
    WarnOfEncoding(_findings, lineNumber, line, length, "the key or target");
    if (carriageReturn)
      _findings.Warn(lineNumber, static_cast<long>(end), "carriage-return-in-value",
                     "a carriage return ends the target and is part of it (a line end of two "
                     "carriage returns and a line feed?)");
  }
  void OnSkipped(long lineNumber, const char*) noexcept override {
    ++skipped;
    _findings.Warn(lineNumber, static_cast<long>(kMaxLineLength) + 1, "too-long",
                   "longer than 127 bytes: the line has %lu; it is skipped",
                   static_cast<unsigned long>(_reader.length()));
  }

  // Lines the library passes over without a word although they look meant as entries:
  // a tab with nothing before it. (Lines without a tab are the file's comments.)
  void OnLine(const LineReader& reader) noexcept override {
    const char* line = reader.text();
    const std::size_t length = reader.length();
    std::size_t begin = 0, end = length;
    while (begin < end && line[begin] == ' ') ++begin;
    while (end > begin && line[end - 1] == ' ') --end;
    if (begin == end) return;  // empty lines and lines of spaces are fine
    const long at = reader.lineNumber();
    if (at == 1 && length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0 &&
        std::memchr(line, '\t', length) != nullptr)
      _findings.Error(at, 1, "byte-order-mark",
                      "a UTF-8 byte-order mark begins the key: the key holds it and matches no "
                      "name; save the file without it");
    if (const void* nul = std::memchr(line, '\0', length))
      _findings.Warn(at, static_cast<long>(static_cast<const char*>(nul) - line) + 1, "nul-byte",
                     "a NUL byte ends the line here: the rest of it is lost");
    if (line[begin] == '\t')
      _findings.Warn(reader.lineNumber(), static_cast<long>(begin) + 1, "empty-key",
                     "nothing before the tab: the line gives no entry");
  }
  void OnNumber(int, const LineReader&, double) noexcept override {}

  int entries = 0;
  int skipped = 0;

 private:
  struct First {
    long line;
    std::string written;
  };
  Findings& _findings;
  const LineReader& _reader;
  std::unordered_map<std::string, First> _first;
  static constexpr std::size_t kMaxKeys = 20000;
  bool _keysFull = false;
};

}  // namespace

void DiagnoseCorrespondence(LineReader& reader, Findings& findings) noexcept {
  Entries entries(findings, reader);
  const ScanStop stop = ScanCorrespondence(reader, entries, &entries);
  findings.Stop(stop);
  findings.out.items = entries.entries;
  findings.out.extra = entries.skipped;
  // A table that maps no name is no table, whatever its lines say.
  if (stop.status == kScanOk && entries.entries == 0)
    findings.Error(0, 0, "no-entry",
                   "no line gives an entry (a name, a tab, its target): the table maps no name");
}

}  // namespace qorvri::diag
