// The axis-system file reader: twelve-number records and the names of name lines.
#include <atomic>
#include <new>

#include "QORMisc.h"
#include "core/AxisScan.h"
#include "core/NumericLocale.h"
#include "core/ResolvedFile.h"

namespace {

using namespace qorvri::text;

// The process's name-collection switch, decided once, atomically, by the first name
// line or "**endaxis" any call meets (constant-initialised: there from load on).
std::atomic<AxisNameMode> _axisNameMode{kNameModeUndecided};

void ReleaseRecords(int& count, QORRawCollPV& axes) noexcept {
  try {
    for (int i = 1; i <= count; ++i) delete[] static_cast<double*>(axes[i]);
    count = 0;
    axes.RemoveAll(QORCollec::ReleaseMemory);
  } catch (...) {
    // The host list failed while being emptied: what it still points to is lost, which
    // is better than a second release.
    count = 0;
  }
}

// Empties the caller's outputs; false when the host cannot.
bool EmptyOutputs(int& count, QORRawCollPV& axes, QORListValQORUnicodeString* names) noexcept {
  count = 0;
  try {
    if (names != nullptr) names->RemoveAll(QORCollec::ReleaseMemory);
    axes.RemoveAll(QORCollec::ReleaseMemory);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int QORMisc::GetAxis(const QORUnicodeString& path, int& count, QORRawCollPV& axes,
                     QORListValQORUnicodeString* names) {
  const char* narrow = nullptr;
  try {
    if (path.GetLengthInChar() == 0) return kAxisNoPath;
    narrow = path.ConvertToChar();
  } catch (...) {
    // No memory to look at the path: out of memory before anything was read.
    EmptyOutputs(count, axes, names);
    return kAxisNoMemory;
  }
  return GetAxis(narrow, count, axes, names);
}

int QORMisc::GetAxis(const char* path, int& count, QORRawCollPV& axes,
                     QORListValQORUnicodeString* names) {
  if (!EmptyOutputs(count, axes, names)) return kAxisNoMemory;
  qorvri::FilePtr file;
  if (const int status = StatusOf(OpenResolvedForReading(path, file)); status != kOpened)
    return status;
  ScanStop stop;
  {
    // Put back before the file is closed.
    const NumericLocaleScope locale;
    LineReader reader(file.get());
    AxisRecordLists lists(count, axes, names);
    stop = ScanAxesIntoLists(reader, _axisNameMode, lists);
  }
  if (stop.status != kScanOk) ReleaseRecords(count, axes);
  // A file that cannot be read is one that cannot be opened: no names either.
  if (stop.status == kScanReadError) EmptyOutputs(count, axes, names);
  return stop.status;
}
