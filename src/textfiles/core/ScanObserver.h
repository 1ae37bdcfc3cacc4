// What a scan meets on its way, for diagnostics that explain a stop better than its
// reason alone can; the library's readers pass no observer.
#pragma once

#include "LineReader.h"

namespace qorvri::text {

class ScanObserver {
 public:
  // Every whole line the scan reads, before it acts on it: reader.text(), length() and
  // lineNumber() describe it.
  virtual void OnLine(const LineReader& reader) noexcept = 0;
  // A number token of an axis record, at position index (0 to 11): reader.token(),
  // lineNumber() and tokenColumn() describe it; value is what the record holds.
  virtual void OnNumber(int index, const LineReader& reader, double value) noexcept = 0;
  // A line longer than kMaxLineLength that the scan passes over without a stop (outside
  // a block or an axis): reader.lineNumber() and length() describe it.
  virtual void OnPassedOver(const LineReader& reader) noexcept { static_cast<void>(reader); }

 protected:
  ~ScanObserver() = default;
};

}  // namespace qorvri::text
