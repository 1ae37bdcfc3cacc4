// Attribute name correspondence (a process-wide table loaded once from the file that
// TALVEXATTRIBUTECORRESPONDENCE names) and the removal of enclosing back-quotes.
#include "QORHostFiles.h"
#include "QORMisc.h"
#include "core/CorrespondenceScan.h"
#include "core/CorrespondenceTable.h"
#include "core/ResolvedFile.h"

namespace {

using namespace qorvri::text;

// Set at the start of the first load attempt, never cleared: the table is loaded at
// most once in the life of the library, whatever the outcome.
bool _correspondenceLoadTried = false;

// Built by the first call, destroyed when the library is unloaded.
CorrespondenceTable& Table() {
  static CorrespondenceTable table;
  return table;
}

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

}  // namespace

void QORMisc::QORGetNameCorrespondence(QORUnicodeString& name, QORUnicodeString& output) {
  try {
    CorrespondenceTable& table = Table();
    const int backslash =
        name.SearchSubString(QORUnicodeString(QORUnicodeChar('\\'), 1), 0, QORSearchLast);
    // name and output may be one string: the result is built apart and assigned last.
    QORUnicodeString base =
        backslash < 0 ? name
                      : name.SubString(backslash + 1, name.GetLengthInChar() - backslash - 1);
    if (!_correspondenceLoadTried) {
      _correspondenceLoadTried = true;
      Load(table);
    }
    QORUnicodeString key(base);
    key.ToUpper();
    const int at = table.Find(key);
    if (at != 0) base = table.Target(at);
    output = base;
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
