// The scan of a name correspondence file.
#include "CorrespondenceScan.h"

#include <cstring>
#include <new>

namespace qorvri::text {

namespace {

// Whether the narrow text begins or ends with a space. Only then can Strip change it:
// UTF-8 and the Windows code pages never use the space byte inside another character.
bool SpaceAtAnEnd(const char* text, std::size_t length) noexcept {
  return length > 0 && (text[0] == ' ' || text[length - 1] == ' ');
}

bool SpaceAtAnEnd(const QORUnicodeString& text) {
  const char* narrow = text.ConvertToChar();
  return SpaceAtAnEnd(narrow, std::strlen(narrow));
}

// One line: false when it forms no entry. Host strings may throw for want of memory.
bool SplitEntry(const char* text, const QORUnicodeString& tabString, QORUnicodeString& key,
                QORUnicodeString& target) {
  // The host string of the line ends at a NUL byte, as the text does.
  const std::size_t length = std::strlen(text);
  if (length == 0) return false;
  const QORUnicodeChar space(' ');
  QORUnicodeString line(text);
  if (SpaceAtAnEnd(text, length)) {
    line = line.Strip(QORStripBoth, space);
    if (line.GetLengthInChar() == 0) return false;
  }
  const int tab = line.FindPosition(tabString, 0);
  if (tab <= 0) return false;
  key = line.SubString(0, tab);
  target = line.SubString(tab + 1, line.GetLengthInChar() - tab - 1);
  if (SpaceAtAnEnd(target)) target = target.Strip(QORStripBoth, space);
  key.ToUpper();
  return true;
}

}  // namespace

ScanStop ScanCorrespondence(LineReader& reader, CorrespondenceSink& sink,
                            ScanObserver* observer) noexcept {
  try {
    const QORUnicodeString tabString(QORUnicodeChar('\t'), 1);
    QORUnicodeString key;
    QORUnicodeString target;
    for (;;) {
      const LineReader::Line kind = reader.ReadLine();
      const long at = reader.lineNumber();
      switch (kind) {
        case LineReader::Line::kEnd:
          return ScanStop::Ok();
        case LineReader::Line::kReadError:
          return ScanStop::At(kScanReadError, at, StopCode::kReadError, "%s", kReasonReadError);
        case LineReader::Line::kTooLong:
          // Never split into two entries: the line is skipped and the load goes on.
          sink.OnSkipped(at, kReasonTooLong);
          continue;
        case LineReader::Line::kText:
          break;
      }
      if (observer != nullptr) observer->OnLine(reader);
      if (SplitEntry(reader.text(), tabString, key, target) && !sink.TakeEntry(key, target, at))
        return ScanStop::At(kScanNoMemory, at, StopCode::kNoMemory, "no memory for an entry");
    }
  } catch (...) {
    return ScanStop::At(kScanNoMemory, reader.lineNumber(), StopCode::kNoMemory,
                        "no memory for an entry");
  }
}

}  // namespace qorvri::text
