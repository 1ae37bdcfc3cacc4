// The diagnoses of the exchange text files, on the scanning core the library uses.
#include <atomic>
#include <cstring>

#include "AttributesScan.h"
#include "AxisScan.h"
#include "CorrespondenceScan.h"
#include "NumericLocale.h"
#include "QORVriToolsDiagnostics.h"
#include "ResolvedFile.h"
#include "StatusCodes.h"

namespace {

using namespace qorvri::text;

// Copies at most one byte less than the buffer holds and writes the last byte itself, because
// strncpy adds no terminator when the source fills the space. A longer reason is cut, not refused.
void Set(QORTextDiagnosis& out, int status, long line, const char* reason) {
  out.status = status;
  out.line = line;
  std::strncpy(out.reason, reason, sizeof out.reason - 1);
  out.reason[sizeof out.reason - 1] = '\0';
}

// The stop's column and code have no place in the diagnosis and are dropped here.
void Set(QORTextDiagnosis& out, const ScanStop& stop) {
  Set(out, stop.status, stop.line, stop.reason);
}

// Opens as the library does; false (with the diagnosis filled) when there is no file.
bool Open(const char* path, qorvri::FilePtr& file, QORTextDiagnosis& out) {
  // Clears what an earlier call left, so a caller may reuse one structure. The items and extra
  // counts keep these defaults when the open fails.
  out = QORTextDiagnosis();
  switch (OpenResolvedForReading(path, file)) {
    case OpenResult::kNoPath:
      Set(out, StatusOf(OpenResult::kNoPath), 0, "the path gives no file name");
      return false;
    case OpenResult::kCannotOpen:
      Set(out, StatusOf(OpenResult::kCannotOpen), 0, "the file cannot be opened");
      return false;
    case OpenResult::kOpened:
      return true;
  }
  return false;
}

class CountLines final : public AttributeLineSink {
 public:
  bool OnLine(const char* line, std::size_t, long lineNumber) noexcept override {
    ++lines;
    // A tab anywhere in the line makes it a pair, even with nothing before or after it. Line
    // numbers start at 1, so 0 in firstWithoutTab means none was found yet.
    if (std::strchr(line, '\t') != nullptr)
      ++pairs;
    else if (firstWithoutTab == 0)
      firstWithoutTab = lineNumber;
    return true;
  }
  int lines = 0;
  int pairs = 0;
  long firstWithoutTab = 0;
};

// Counts records without keeping them: each one is read into the same buffer and overwrites the
// one before, so Drop has nothing to free.
class CountAxes final : public AxisSink {
 public:
  double* NewRecord() noexcept override { return record; }
  bool Keep(double*) noexcept override {
    ++records;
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
};

class CountEntries final : public CorrespondenceSink {
 public:
  bool OnEntry(const QORUnicodeString&, const QORUnicodeString&, long) noexcept override {
    ++entries;
    return true;
  }
  void OnSkipped(long lineNumber, const char*) noexcept override {
    // The post-increment makes the test true for the first skipped line only.
    if (skipped++ == 0) firstSkipped = lineNumber;
  }
  int entries = 0;
  int skipped = 0;
  long firstSkipped = 0;
};

}  // namespace

int QORDiagnoseAttributesFile(const char* path, QORTextDiagnosis* out) {
  if (out == nullptr) return -1;
  qorvri::FilePtr file;
  if (!Open(path, file, *out)) return out->status;
  LineReader reader(file.get());
  CountLines sink;
  const ScanStop stop = ScanAttributes(reader, sink);
  Set(*out, stop);
  out->items = sink.lines;
  // What GetListOfAttributes makes of a block that gives no pair for every line.
  if (stop.status == kScanOk &&
      AttributesBlockStatus(sink.lines, sink.pairs) == kAttributesIncomplete) {
    if (sink.lines == 0)
      Set(*out, kAttributesIncomplete, 0, "no attribute: the file holds no block, or an empty one");
    else
      Set(*out, kAttributesIncomplete, sink.firstWithoutTab, "a line of the block without a tab");
  }
  return out->status;
}

int QORDiagnoseAxisFile(const char* path, QORTextDiagnosis* out) {
  if (out == nullptr) return -1;
  qorvri::FilePtr file;
  if (!Open(path, file, *out)) return out->status;
  // Must be in place before the scan and last until it ends; its destructor restores the thread's
  // setting on return.
  const NumericLocaleScope locale;
  LineReader reader(file.get());
  CountAxes sink;
  // Every name line counts here, whatever the library's switch of this process says.
  std::atomic<AxisNameMode> nameMode{kNameModeOn};
  const ScanStop stop = ScanAxes(reader, nameMode, sink);
  Set(*out, stop);
  // Records read before a failed scan stopped are not reported, while the names met so far are.
  out->items = stop.status == kScanOk ? sink.records : 0;
  out->extra = sink.names;
  return out->status;
}

int QORDiagnoseCorrespondenceFile(const char* path, QORTextDiagnosis* out) {
  if (out == nullptr) return -1;
  qorvri::FilePtr file;
  if (!Open(path, file, *out)) return out->status;
  LineReader reader(file.get());
  CountEntries sink;
  const ScanStop stop = ScanCorrespondence(reader, sink);
  Set(*out, stop);
  out->items = sink.entries;
  out->extra = sink.skipped;
  // The status stays kScanOk although line and reason are filled in, so a caller must judge
  // success by the status. After a failed scan the stop's own line and reason are kept. The Set
  // call above left the last byte of reason zero, which this strncpy does not touch.
  if (stop.status == kScanOk && sink.skipped > 0) {
    out->line = sink.firstSkipped;
    std::strncpy(out->reason, "skipped: longer than 127 characters", sizeof out->reason - 1);
  }
  return out->status;
}
