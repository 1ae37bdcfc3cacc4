// The name correspondence table: parallel key and target lists in file order, and an
// index from the hash of a key to its first position so that a lookup is one probe.
#pragma once

#include <cstdint>
#include <vector>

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
  // The same, taking the two strings over.
  bool TakeEntry(QORUnicodeString& key, QORUnicodeString& target,
                 long lineNumber) noexcept override;

  // Called once the table is filled, before any lookup: notes where each entry lies, so
  // that a lookup reads it without indexing the lists. Without memory for that, lookups
  // index the lists as before.
  void Seal() noexcept;

  // The position (from 1) of the first key exactly equal to key, 0 when none: what
  // Locate(key, 1) on the key list gives. Reads the table only.
  int Find(const QORUnicodeString& key) const noexcept;
  // The target at a position Find gave.
  const QORUnicodeString& Target(int position) const;
  // Complete entries.
  int Size() const noexcept { return _entries; }

 private:
  // One slot of the index: the hash of a key's narrow form and the key's first position
  // (0 for a free slot). Equal strings have equal narrow forms, so the slots of a
  // hash hold every key it can be; the key list tells them apart. Nothing of a key is
  // copied into the index, and a lookup builds nothing to probe it with.
  struct Slot {
    std::uint32_t hash;
    int position;
  };
  static std::uint32_t HashOf(const QORUnicodeString& key) noexcept;
  // Appends the entry; KeyText and TargetText are QORUnicodeString& or const&.
  template <typename KeyText, typename TargetText>
  bool Add(KeyText&& key, TargetText&& target) noexcept;
  // Gives the key at position a slot unless an equal key has one. Throws for want of
  // memory.
  void Index(int position);
  void Grow();

  QORListValQORUnicodeString _keys;     // in file order
  QORListValQORUnicodeString _targets;  // the target of each key, at its position
  std::vector<Slot> _slots;  // open addressing; a power of two of them, at most half used
  // The key and target of each position (from 0), once sealed; empty before.
  std::vector<const QORUnicodeString*> _keyAt;
  std::vector<const QORUnicodeString*> _targetAt;
  int _indexed = 0;
  int _entries = 0;            // a key beyond them lost its target
  bool _indexComplete = true;  // false once the index ran out of memory
};

}  // namespace qorvri::text
