// The scan of an attributes file: finds the block between "**attributes" and
// "**endattributes" and hands its lines to a sink.
#pragma once

#include <cstddef>

#include "LineReader.h"
#include "Markers.h"
#include "QORVriToolsStatus.h"
#include "ScanLines.h"
#include "ScanObserver.h"
#include "ScanStop.h"

namespace qorvri::text {

// A sink for the block's lines that the scan calls through a virtual function, for
// callers that keep the sink apart from the scan (the diagnostics). The scan takes any
// type with this OnLine; the library's reader gives its own final class, so the call
// is inlined into the scan's loop.
class AttributeLineSink {
 public:
  // One line of the block, in file order. false when it cannot be kept (no memory):
  // the scan then stops with kScanFormatError.
  virtual bool OnLine(const char* line, std::size_t length, long lineNumber) noexcept = 0;

 protected:
  ~AttributeLineSink() = default;
};

// The stops of the scan, out of its loop. at is the line number of the stop.
ScanStop AttributesSecondStart(long at) noexcept;
ScanStop AttributesEndBeforeStart(long at) noexcept;
ScanStop AttributesNotKept(long at) noexcept;

namespace detail {

// The scan itself. With kPositions the reader keeps its positions and the stops take
// their line from it; without, the scan counts the lines it reads, which is all a stop
// needs, and an observer is never called.
template <bool kPositions, class Sink>
ScanStop ScanAttributeLines(LineReader& reader, Sink& sink, ScanObserver* observer,
                            bool inBlock) noexcept {
  constexpr Unclosed kUnclosed{StopCode::kUnclosedBlock, "the end of the file inside the block"};
  ScanLines<kPositions> lines(reader, observer);
  ScanStop stop;
  for (;;) {
    if (!lines.Next(inBlock, kUnclosed, stop)) return stop;
    const char* line = reader.text();
    const std::size_t length = reader.length();
    // Both markers begin with "**"; most attribute lines are told apart by that alone.
    if (length >= 2 && line[0] == '*' && line[1] == '*') {
      if (IsLine(line, length, "**attributes")) {
        if (inBlock) return AttributesSecondStart(lines.at());
        inBlock = true;
        continue;
      }
      if (IsLine(line, length, "**endattributes")) {
        if (!inBlock) return AttributesEndBeforeStart(lines.at());
        return ScanStop::Ok();
      }
    }
    if (inBlock && !sink.OnLine(line, length, lines.at())) return AttributesNotKept(lines.at());
  }
}

}  // namespace detail

// kScanOk when the block was closed or the file holds no block (then no line reached
// the sink); kScanReadError when the stream failed; kScanFormatError for a second
// "**attributes" inside the block, "**endattributes" before any "**attributes", the end
// of the file inside the block, a line inside the block longer than 127 characters,
// or a line the sink could not keep. Lines after the block are never read. An observer
// sees every line read. inBlock starts the scan inside the block (a diagnosis that goes
// on after a stop does). Sink is any type with AttributeLineSink's OnLine; the stop's
// line and the line numbers the sink is given are the reader's.
template <class Sink>
ScanStop ScanAttributes(LineReader& reader, Sink& sink, ScanObserver* observer = nullptr,
                        bool inBlock = false) noexcept {
  return detail::ScanAttributeLines<true>(reader, sink, observer, inBlock);
}

// The same scan of a fresh reader, for a caller that wants the block's lines and the
// status alone: the reader keeps no positions, and the line numbers (the sink's and the
// stop's) are counted by the scan from the start of the reader. They are the reader's
// ones, but for a read error inside a line, which is given the line before.
template <class Sink>
ScanStop ScanAttributesUnobserved(LineReader& reader, Sink& sink) noexcept {
  return detail::ScanAttributeLines<false>(reader, sink, nullptr, false);
}

// What a block read to its end gives: kAttributesIncomplete when it held no line or a
// line without a tab, else kAttributesRead.
constexpr AttributesStatus AttributesBlockStatus(int lines, int pairs) noexcept {
  return lines == 0 || pairs < lines ? kAttributesIncomplete : kAttributesRead;
}

}  // namespace qorvri::text
