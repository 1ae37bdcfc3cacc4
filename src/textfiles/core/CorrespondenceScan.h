// The scan of a name correspondence file: one "key<TAB>target" entry a line.
#pragma once

#include "LineReader.h"
#include "QORUnicodeString.h"
#include "ScanObserver.h"
#include "ScanStop.h"

namespace qorvri::text {

class CorrespondenceSink {
 public:
  // One entry in file order: the key upper-cased, the target without end spaces.
  // false when it cannot be kept; the scan then stops with kScanNoMemory.
  virtual bool OnEntry(const QORUnicodeString& key, const QORUnicodeString& target,
                       long lineNumber) noexcept = 0;
  // The same, for a sink that may take the two strings over (the scan makes them anew
  // for the next line); OnEntry unless the sink says otherwise.
  virtual bool TakeEntry(QORUnicodeString& key, QORUnicodeString& target,
                         long lineNumber) noexcept {
    return OnEntry(key, target, lineNumber);
  }
  // A line longer than 127 characters, skipped whole.
  virtual void OnSkipped(long /*lineNumber*/, const char* /*reason*/) noexcept {}

 protected:
  ~CorrespondenceSink() = default;
};

// Reads the whole file. Empty lines, lines of spaces, lines without a tab or beginning
// with one give nothing. kScanOk at the end of the file; kScanReadError when the stream
// failed (the entries before it were handed out); kScanNoMemory when a host string or
// the sink ran out of memory. An observer sees every line read (not the over-long ones).
ScanStop ScanCorrespondence(LineReader& reader, CorrespondenceSink& sink,
                            ScanObserver* observer = nullptr) noexcept;

}  // namespace qorvri::text
