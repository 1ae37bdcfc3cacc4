// The scan of an axis-system file: axes of twelve numbers between "**axis" and
// "**endaxis", and name lines, handed to a sink.
#pragma once

#include <atomic>
#include <new>

#include "LineReader.h"
#include "QORUnicodeString.h"
#include "ScanObserver.h"
#include "ScanStop.h"

namespace qorvri::text {

// The name-collection switch of the axis reader: undecided until the first name line
// (on) or "**endaxis" (off) a call meets.
enum AxisNameMode : int {
  kNameModeUndecided = -1,
  kNameModeOff = 0,
  kNameModeOn = 1,
};

constexpr int kAxisNumbers = 12;

class AxisSink {
 public:
  // Room for the twelve numbers of the axis that starts; null when there is no memory
  // (the scan stops with kScanNoMemory).
  virtual double* NewRecord() noexcept = 0;
  // The record is complete. false when it cannot be kept (the sink has released it;
  // the scan stops with kScanNoMemory).
  virtual bool Keep(double* record) noexcept = 0;
  // The record is given up because the scan stops.
  virtual void Drop(double* record) noexcept = 0;
  // The name of a name line, while the switch is on. false when it cannot be kept.
  virtual bool OnName(const char* name) noexcept = 0;

 protected:
  ~AxisSink() = default;
};

// The sink of the library's reader: each record a new double[12] appended to the raw
// list (count counts them), each name appended to the name list when there is one. A
// final class of AxisSink's members, not one of its kind, so that ScanAxesIntoLists
// calls them inline.
class AxisRecordLists final {
 public:
  AxisRecordLists(int& count, QORRawCollPV& axes, QORListValQORUnicodeString* names) noexcept
      : _count(count), _axes(axes), _names(names) {}
  double* NewRecord() noexcept { return new (std::nothrow) double[kAxisNumbers]; }
  bool Keep(double* record) noexcept {
    try {
      _axes.Append(record);
      ++_count;
      return true;
    } catch (...) {
      delete[] record;
      return false;
    }
  }
  void Drop(double* record) noexcept { delete[] record; }
  bool OnName(const char* name) noexcept {
    if (_names == nullptr) return true;
    try {
      _names->Append(QORUnicodeString(name));
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  int& _count;
  QORRawCollPV& _axes;
  QORListValQORUnicodeString* _names;
};

// Where a scan starts: outside an axis (at the start of a file), inside one after its
// numbers, or right after an "**axis" line (its numbers come next). A diagnosis that
// goes on after a stop starts where the stop left it.
enum class AxisScanFrom { kOutside, kInside, kAtStart };

// Reads the whole file. nameMode is the switch: left undecided it is decided by the
// first name line (on) or "**endaxis" (off) met, whatever the result. The decision is
// made once, atomically: scans running at the same time on one switch all follow the
// first that decided it. kScanOk at the
// end of the file outside an axis; kScanReadError when the stream failed;
// kScanFormatError for a format error (a line longer than 127 characters or a number
// token longer than 31 inside an axis included); kScanNoMemory when the sink had no
// room. An observer sees every whole line and every number token read.
ScanStop ScanAxes(LineReader& reader, std::atomic<AxisNameMode>& nameMode, AxisSink& sink,
                  ScanObserver* observer = nullptr,
                  AxisScanFrom from = AxisScanFrom::kOutside) noexcept;

// The same scan of a fresh reader into the library's lists, for a caller that wants the
// records, the names and the status alone: the reader keeps no positions, so the stop's
// line and column mean nothing.
ScanStop ScanAxesIntoLists(LineReader& reader, std::atomic<AxisNameMode>& nameMode,
                           AxisRecordLists& lists) noexcept;

}  // namespace qorvri::text
