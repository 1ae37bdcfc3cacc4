// Attribute name correspondence (a process-wide table loaded from the file that
// TALVEXATTRIBUTECORRESPONDENCE names, once it loads whole or cannot load for good) and
// the removal of enclosing back-quotes.
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "QORHostFiles.h"
#include "QORMisc.h"
#include "ScopedLock.h"
#include "core/CorrespondenceScan.h"
#include "core/CorrespondenceTable.h"
#include "core/ResolvedFile.h"

namespace {

using namespace qorvri::text;

// Whether a failed open or read may pass: the process was out of descriptors or memory
// for a moment, the call was to be tried again, or the file was busy (on Windows another
// program held it without sharing, or held a lock on it: OpenShared and the line reader
// give EBUSY for that). A later lookup loads anew then.
bool Passing(int error) noexcept {
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == EINTR ||
         error == EAGAIN || error == EBUSY;
}

enum class Outcome {
  kLoaded,   // the whole file is in the table
  kNoTable,  // no table, for good: no variable, no path, no file, a real read error
  kPassing   // no table this time; the next lookup tries again
};

// Loads the whole file into a new table, or gives none: a table is never kept
// half-read, so a lookup answers from the whole file or from no file.
Outcome Load(std::unique_ptr<CorrespondenceTable>& loaded) noexcept {
  loaded.reset();
  try {
    const char* variable = QORGetEnv("TALVEXATTRIBUTECORRESPONDENCE");
    if (variable == nullptr) return Outcome::kNoTable;
    qorvri::FilePtr file;
    switch (OpenResolvedForReading(variable, file)) {
      case OpenResult::kOpened:
        break;
      case OpenResult::kNoPath:
        return Outcome::kNoTable;
      case OpenResult::kNoMemory:
        return Outcome::kPassing;
      case OpenResult::kCannotOpen:
        return Passing(errno) ? Outcome::kPassing : Outcome::kNoTable;
    }
    // Made once there is a file to fill it from.
    std::unique_ptr<CorrespondenceTable> table(new (std::nothrow) CorrespondenceTable());
    if (!table) return Outcome::kPassing;
    LineReader reader(file.get());
    const ScanStop stop = ScanCorrespondence(reader, *table);
    if (stop.status == kScanNoMemory) return Outcome::kPassing;
    if (stop.status != kScanOk)
      return Passing(reader.error()) ? Outcome::kPassing : Outcome::kNoTable;
    table->Seal();
    loaded = std::move(table);
    return Outcome::kLoaded;
  } catch (...) {
    return Outcome::kPassing;  // the host ran out of memory
  }
}

// The table of the process: loaded by the first lookup that gets here, and decided for
// good by the first load that did not fail for a passing reason. Lookups that arrive
// while a load runs wait for it; once it is decided every lookup only reads. Destroyed
// when the library is unloaded.
//
// A load that failed for a passing reason is tried again, but not at every lookup: a
// host short of memory would otherwise read and parse the whole file for every name.
// The first retry is made by the next lookup, and each further one waits twice as many
// lookups as the one before (1, 2, 4, ... lookups), never more than kMostLookupsBetween,
// so that the table is loaded soon after the shortage ends. Lookups in between answer
// from no table, with the base name.
class ProcessTable {
 public:
  static constexpr unsigned kMostLookupsBetween = 256;

  ProcessTable() = default;
  ProcessTable(const ProcessTable&) = delete;
  ProcessTable& operator=(const ProcessTable&) = delete;

  // The whole table, or null when there is none (for good, or until the next try).
  const CorrespondenceTable* Get() noexcept {
    if (_decided.load(std::memory_order_acquire)) return _table.get();
    const qorvri::ScopedLock hold(_loading);
    // Without the lock nothing is loaded or counted: no table this time, as for a load
    // that failed for a passing reason.
    if (!hold.Held()) return nullptr;
    if (_decided.load(std::memory_order_relaxed)) return _table.get();
    if (++_lookupsWaited < _lookupsBetween) return nullptr;
    _lookupsWaited = 0;
    if (Load(_table) != Outcome::kPassing) {
      _decided.store(true, std::memory_order_release);
      return _table.get();
    }
    _lookupsBetween = _nextGap;
    if (_nextGap < kMostLookupsBetween) _nextGap *= 2;
    return nullptr;
  }

 private:
  std::mutex _loading;
  std::atomic<bool> _decided{false};
  std::unique_ptr<CorrespondenceTable> _table;  // written once, before _decided
  // Under _loading, while undecided: the lookups since the last load, how many the next
  // load waits for (the first lookup loads at once), and the wait after a failure of it.
  unsigned _lookupsWaited = 0;
  unsigned _lookupsBetween = 1;
  unsigned _nextGap = 1;
};

// The process's one table, at namespace scope rather than a function-local static:
// Visual C++ guards those with a thread-safe-statics epoch kept in thread-local storage,
// which would give the library a TLS directory, and then DisableThreadLibraryCalls
// refuses the module. Built when the library is loaded (before any call can reach it;
// under Visual C++ its members need no code for that) and destroyed, with the table,
// when it is unloaded.
ProcessTable processTable;

const CorrespondenceTable* Table() noexcept { return processTable.Get(); }

}  // namespace

void QORMisc::QORGetNameCorrespondence(QORUnicodeString& name, QORUnicodeString& output) {
  try {
    // Built for each call: a static string would need a guard (see processTable).
    const QORUnicodeString separator(QORUnicodeChar('\\'), 1);
    const int backslash = name.SearchSubString(separator, 0, QORSearchLast);
    // name and output may be one string: the result is built apart and assigned last.
    // A name without a backslash is its own base name and is not copied for it.
    // Built in place: the SubString's result is the base itself, not moved into it.
    QORUnicodeString base =
        backslash >= 0 ? name.SubString(backslash + 1, name.GetLengthInChar() - backslash - 1)
                       : QORUnicodeString();
    const QORUnicodeString& baseName = backslash < 0 ? name : base;
    const CorrespondenceTable* table = Table();
    int at = 0;
    if (table != nullptr) {
      QORUnicodeString key(baseName);
      key.ToUpper();
      at = table->Find(key);
    }
    if (at != 0)
      output = table->Target(at);
    else if (backslash >= 0)
      output = std::move(base);
    else if (&output != &name)
      output = name;
  } catch (...) {
    // Out of memory. A separate output held an earlier name's result, which a caller
    // that maps name after name into one string would take for this one's: it is
    // emptied (moving an empty string in cannot fail). One string for both stays the
    // name as it came.
    if (&output != &name) output = QORUnicodeString();
  }
}

void QORMisc::StripBackQuotes(QORUnicodeString& name, QORUnicodeString& output) {
  try {
    QORUnicodeString result(name);
    const int length = name.GetLengthInChar();
    const QORUnicodeChar backQuote('`');
    if (length > 2 && name[0] == backQuote && name[length - 1] == backQuote)
      result = name.SubString(1, length - 2);
    output = result;
  } catch (...) {
    // Out of memory: as above, a separate output is emptied rather than left with an
    // earlier name; one string for both stays the name as it came.
    if (&output != &name) output = QORUnicodeString();
  }
}
