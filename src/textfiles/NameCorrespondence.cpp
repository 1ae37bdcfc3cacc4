// Attribute name correspondence (a process-wide table loaded once from the file that
// TALVEXATTRIBUTECORRESPONDENCE names) and the removal of enclosing back-quotes.
#include <utility>

#include "QORHostFiles.h"
#include "QORMisc.h"
#include "core/CorrespondenceScan.h"
#include "core/CorrespondenceTable.h"
#include "core/ResolvedFile.h"

namespace {

using namespace qorvri::text;

// Loads the table from the file; any failure (the host's environment read included)
// leaves what was read so far.
void Load(CorrespondenceTable& table) noexcept {
  try {
    qorvri::FilePtr file;
    if (OpenResolvedForReading(QORGetEnv("TALVEXATTRIBUTECORRESPONDENCE"), file) !=
        OpenResult::kOpened)
      return;
    LineReader reader(file.get());
    ScanCorrespondence(reader, table);
  } catch (...) {
  }
}

// The table, loaded by the first call that gets here, exactly once in the life of the
// library whatever the outcome, and destroyed when the library is unloaded. The
// initialisation of a function-local static is the process's once-flag: callers that
// arrive while the load runs wait for it, and from then on every call only reads. Only
// the empty table's construction can throw (no memory); the load has not begun then,
// and the next call tries again.
struct LoadedTable {
  LoadedTable() { Load(table); }
  CorrespondenceTable table;
};

// The separator of the base name, built once.
const QORUnicodeString& Backslash() {
  static const QORUnicodeString backslash(QORUnicodeChar('\\'), 1);
  return backslash;
}

const CorrespondenceTable& Table() {
  static const LoadedTable loaded;
  return loaded.table;
}

}  // namespace

void QORMisc::QORGetNameCorrespondence(QORUnicodeString& name, QORUnicodeString& output) {
  try {
    const int backslash = name.SearchSubString(Backslash(), 0, QORSearchLast);
    // name and output may be one string: the result is built apart and assigned last.
    // A name without a backslash is its own base name and is not copied for it.
    QORUnicodeString base;
    if (backslash >= 0)
      base = name.SubString(backslash + 1, name.GetLengthInChar() - backslash - 1);
    const QORUnicodeString& baseName = backslash < 0 ? name : base;
    const CorrespondenceTable& table = Table();
    QORUnicodeString key(baseName);
    key.ToUpper();
    const int at = table.Find(key);
    if (at != 0)
      output = table.Target(at);
    else if (backslash >= 0)
      output = std::move(base);
    else if (&output != &name)
      output = name;
  } catch (...) {
    // Out of memory: output stays as it was.
  }
}

void QORMisc::StripBackQuotes(QORUnicodeString& name, QORUnicodeString& output) {
  try {
    QORUnicodeString result(name);
    const int length = name.GetLengthInChar();
    const QORUnicodeChar backQuote('`');
    if (length > 2 && !(name[0] != backQuote) && !(name[length - 1] != backQuote))
      result = name.SubString(1, length - 2);
    output = result;
  } catch (...) {
    // Out of memory: output stays as it was.
  }
}
