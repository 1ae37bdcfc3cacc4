// The name correspondence table: parallel key and target lists in file order, and an
// index from a key to its first position so that a lookup is one hash probe.
#pragma once

#include <string>
#include <unordered_map>

#include "CorrespondenceScan.h"
#include "QORUnicodeString.h"

namespace qorvri::text {

// Every member is defined out of line, in the core, so that no instantiation of the
// standard containers lands in (and is exported from) a shared library that uses it.
// Filling (OnEntry) is for one thread; once it is filled, the const members only read,
// so any number of threads may call them at the same time.
class CorrespondenceTable final : public CorrespondenceSink {
 public:
  CorrespondenceTable();
  ~CorrespondenceTable();
  CorrespondenceTable(const CorrespondenceTable&) = delete;
  CorrespondenceTable& operator=(const CorrespondenceTable&) = delete;

  // Appends an entry; duplicate keys are kept, and only the first can be found.
  bool OnEntry(const QORUnicodeString& key, const QORUnicodeString& target,
               long lineNumber) noexcept override;

  // The position (from 1) of the first key exactly equal to key, 0 when none: what
  // Locate(key, 1) on the key list gives. Reads the table only.
  int Find(const QORUnicodeString& key) const noexcept;
  // The target at a position Find gave.
  const QORUnicodeString& Target(int position) const;
  // Complete entries.
  int Size() const noexcept { return _entries; }

  QORListValQORUnicodeString _correspondenceKeys;
  QORListValQORUnicodeString _correspondenceNames;

 private:
  std::unordered_map<std::string, int> _index;  // narrow form of a key -> first position
  int _entries = 0;                             // a key beyond them lost its target
  bool _indexComplete = true;                   // false once the index ran out of memory
};

}  // namespace qorvri::text
