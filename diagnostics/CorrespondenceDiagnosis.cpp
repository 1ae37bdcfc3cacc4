// The diagnosis of a name correspondence file: the library's scan, watched for lines
// that give no entry although they look meant to, and for keys that come twice.
#include <string>
#include <unordered_map>

#include "CorrespondenceScan.h"
#include "Findings.h"

namespace qorvri::diag {

namespace {

using namespace qorvri::text;

class Entries final : public CorrespondenceSink, public ScanObserver {
 public:
  explicit Entries(Findings& findings) : _findings(findings) {}

  bool OnEntry(const QORUnicodeString& key, const QORUnicodeString&,
               long lineNumber) noexcept override {
    ++entries;
    try {
      const auto placed = _first.emplace(key.ConvertToChar(), lineNumber);
      if (!placed.second)
        _findings.Warn(lineNumber, 1, "repeated-key",
                       "the key \"%.60s\" is the one of line %ld: only the first counts",
                       key.ConvertToChar(), placed.first->second);
    } catch (...) {
      // Without memory for the index the repeats go unnamed; the entries still count.
    }
    return true;
  }
  void OnSkipped(long lineNumber, const char* reason) noexcept override {
    ++skipped;
    _findings.Warn(lineNumber, 1, "too-long", "%s: the line is skipped", reason);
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
    if (line[begin] == '\t')
      _findings.Warn(reader.lineNumber(), static_cast<long>(begin) + 1, "empty-key",
                     "nothing before the tab: the line gives no entry");
  }
  void OnNumber(int, const LineReader&, double) noexcept override {}

  int entries = 0;
  int skipped = 0;

 private:
  Findings& _findings;
  std::unordered_map<std::string, long> _first;
};

}  // namespace

void DiagnoseCorrespondence(std::FILE* file, Findings& findings) noexcept {
  LineReader reader(file);
  Entries entries(findings);
  const ScanStop stop = ScanCorrespondence(reader, entries, &entries);
  findings.Stop(stop);
  findings.out.items = entries.entries;
  findings.out.extra = entries.skipped;
}

}  // namespace qorvri::diag
