// The scan of an attributes file: finds the block between "**attributes" and
// "**endattributes" and hands its lines to a sink.
#pragma once

#include <cstddef>

#include "LineReader.h"
#include "QORVriToolsStatus.h"
#include "ScanObserver.h"
#include "ScanStop.h"

namespace qorvri::text {

class AttributeLineSink {
 public:
  // One line of the block, in file order. false when it cannot be kept (no memory):
  // the scan then stops with kScanFormatError.
  virtual bool OnLine(const char* line, std::size_t length, long lineNumber) noexcept = 0;

 protected:
  ~AttributeLineSink() = default;
};

// kScanOk when the block was closed or the file holds no block (then no line reached
// the sink); kScanReadError when the stream failed; kScanFormatError for a second
// "**attributes" inside the block, "**endattributes" before any "**attributes", the end
// of the file inside the block, a line inside the block longer than 127 characters,
// or a line the sink could not keep. Lines after the block are never read. An observer
// sees every line read. inBlock starts the scan inside the block (a diagnosis that goes
// on after a stop does).
ScanStop ScanAttributes(LineReader& reader, AttributeLineSink& sink,
                        ScanObserver* observer = nullptr, bool inBlock = false) noexcept;

// What a block read to its end gives: kAttributesIncomplete when it held no line or a
// line without a tab, else kAttributesRead.
constexpr AttributesStatus AttributesBlockStatus(int lines, int pairs) noexcept {
  return lines == 0 || pairs < lines ? kAttributesIncomplete : kAttributesRead;
}

}  // namespace qorvri::text
