// The line loop every scan of an exchange text file shares: the lines outside the format
// (over-long ones, the end of the file, a read error) handled alike, so that each scan
// says only what its own markers and lines mean.
#pragma once

#include "LineReader.h"
#include "ScanObserver.h"
#include "ScanStop.h"

namespace qorvri::text {

// The stops every scan makes alike, kept out of the scans' loops. at is the line
// number of the stop.
ScanStop ScanReadError(long at) noexcept;
ScanStop ScanTooLong(long at) noexcept;
// The end of the file inside the part of the file the format reads (a block, an axis).
ScanStop ScanUnclosed(long at, StopCode code, const char* reason) noexcept;

// What a scan calls the part of the file its format reads, for the stop at the end of
// the file inside it.
struct Unclosed {
  StopCode code;
  const char* reason;
};

// The lines of one scan. With kPositions the reader keeps its positions and at() is
// its line number; without, the scan counts the lines read, which is all a stop needs,
// and the observer is never called.
template <bool kPositions = true>
class ScanLines {
 public:
  ScanLines(LineReader& reader, ScanObserver* observer) noexcept
      : _reader(reader), _observer(observer) {}

  // Reads up to the next text line the scan must look at: true with it in the reader
  // (text() and length()), the observer having seen it. false when the scan ends here,
  // with stop: kScanOk at the end of the file outside the part the format reads (inside
  // false), unclosed at the end inside it, a read error, or a line longer than 127
  // characters inside it. An over-long line outside is passed over: never split, never
  // taken for a marker or a line of the format.
  bool Next(bool inside, const Unclosed& unclosed, ScanStop& stop) noexcept {
    for (;;) {
      switch (_reader.template ReadLine<kPositions>()) {
        case LineReader::Line::kEnd:
          stop = inside ? ScanUnclosed(at(), unclosed.code, unclosed.reason) : ScanStop::Ok();
          return false;
        case LineReader::Line::kReadError:
          stop = ScanReadError(at());
          return false;
        case LineReader::Line::kTooLong:
          ++_counted;
          if (inside) {
            stop = ScanTooLong(at());
            return false;
          }
          if (kPositions && _observer != nullptr) _observer->OnPassedOver(_reader);
          continue;
        case LineReader::Line::kText:
          break;
      }
      ++_counted;
      if (kPositions && _observer != nullptr) _observer->OnLine(_reader);
      return true;
    }
  }

  // The number of the line read last (from 1).
  long at() const noexcept { return kPositions ? _reader.lineNumber() : _counted; }

 private:
  LineReader& _reader;
  ScanObserver* _observer;
  long _counted = 0;  // lines read, without kPositions
};

}  // namespace qorvri::text
