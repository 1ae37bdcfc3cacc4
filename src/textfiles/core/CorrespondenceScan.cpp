// The scan of a name correspondence file.
#include "CorrespondenceScan.h"

#include <new>

namespace qorvri::text {

namespace {

// One line: false when it forms no entry. Host strings may throw for want of memory.
bool SplitEntry(const char* text, QORUnicodeString& key, QORUnicodeString& target) {
  const QORUnicodeChar space(' ');
  QORUnicodeString line(text);
  line = line.Strip(QORStripBoth, space);
  if (line.GetLengthInChar() == 0) return false;
  const int tab = line.FindPosition(QORUnicodeString(QORUnicodeChar('\t'), 1), 0);
  if (tab <= 0) return false;
  key = line.SubString(0, tab);
  target = line.SubString(tab + 1, line.GetLengthInChar() - tab - 1).Strip(QORStripBoth, space);
  key.ToUpper();
  return true;
}

}  // namespace

ScanStop ScanCorrespondence(LineReader& reader, CorrespondenceSink& sink,
                            ScanObserver* observer) noexcept {
  try {
    QORUnicodeString key;
    QORUnicodeString target;
    for (;;) {
      const LineReader::Line kind = reader.ReadLine();
      const long at = reader.lineNumber();
      switch (kind) {
        case LineReader::Line::kEnd:
          return ScanStop::Ok();
        case LineReader::Line::kReadError:
          return ScanStop::At(kScanReadError, at, "read-error", "%s", kReasonReadError);
        case LineReader::Line::kTooLong:
          // Never split into two entries: the line is skipped and the load goes on.
          sink.OnSkipped(at, kReasonTooLong);
          continue;
        case LineReader::Line::kText:
          break;
      }
      if (observer != nullptr) observer->OnLine(reader);
      if (SplitEntry(reader.text(), key, target) && !sink.OnEntry(key, target, at))
        return ScanStop::At(kScanNoMemory, at, "no-memory", "no memory for an entry");
    }
  } catch (...) {
    return ScanStop::At(kScanNoMemory, reader.lineNumber(), "no-memory", "no memory for an entry");
  }
}

}  // namespace qorvri::text
