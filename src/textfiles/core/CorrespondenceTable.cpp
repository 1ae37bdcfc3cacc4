// The name correspondence table.
#include "CorrespondenceTable.h"

#include <cstring>
#include <utility>

namespace qorvri::text {

// Entries arrive from the scan through OnEntry or TakeEntry, and both go through Add, which
// appends to the two lists and then enters the key in a hash index with linear probing. Once
// filling is over, Seal records the address of each entry. Find then turns a key into a position
// from 1, and Target turns that position into the text. If the index runs out of memory, entries
// are still kept and Find searches the key list instead.
CorrespondenceTable::CorrespondenceTable() = default;
CorrespondenceTable::~CorrespondenceTable() = default;

template <typename KeyText, typename TargetText>
bool CorrespondenceTable::Add(KeyText&& key, TargetText&& target) noexcept {
  try {
    _keys.Append(std::forward<KeyText>(key));
  } catch (...) {
    return false;
  }
  try {
    _targets.Append(std::forward<TargetText>(target));
  } catch (...) {
    return false;  // the key just added has no target; Find never gives it
  }
  // Counted only once both lists hold the entry, so the count is also the new entry's position in
  // them.
  ++_entries;
  if (_indexComplete) {
    try {
      Index(_entries);  // an earlier equal key stays
    } catch (...) {
      _indexComplete = false;
    }
  }
  return true;
}

bool CorrespondenceTable::OnEntry(const QORUnicodeString& key, const QORUnicodeString& target,
                                  long /*lineNumber*/) noexcept {
  return Add(key, target);
}

bool CorrespondenceTable::TakeEntry(QORUnicodeString& key, QORUnicodeString& target,
                                    long /*lineNumber*/) noexcept {
  return Add(std::move(key), std::move(target));
}

std::uint32_t CorrespondenceTable::HashOf(const QORUnicodeString& key) noexcept {
  // Keys are short names: eight bytes at a time, each word mixed in with a multiply and
  // a shift, the last few bytes read as one more word in at most two loads (the last
  // eight bytes of a key of eight or more, which may overlap the words before; of a
  // shorter one, its first and last four, two or one). The length is mixed in first.
  // Only the slots' choice and a first comparison rest on it; the key list has the last
  // word.
  const char* p = key.ConvertToChar();
  const std::size_t length = std::strlen(p);
  std::size_t n = length;
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  std::uint64_t tail = 0;
  if (n > 0 && length >= 8) {
    std::memcpy(&tail, p + n - 8, 8);
  } else if (n >= 4) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    tail = first | (static_cast<std::uint64_t>(last) << 32);
  } else if (n > 0) {
    const auto byte = [p](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    tail = byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
  }
  h = (h ^ tail) * 0x94D049BB133111EBull;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

void CorrespondenceTable::Index(int position) {
  // Keeps a free slot at all times, which is what ends the probe loops here and in Find. With 16
  // slots the ninth distinct key doubles them to 32.
  if (2 * (static_cast<std::size_t>(_indexed) + 1) > _slots.size()) Grow();
  const QORUnicodeString& key = _keys[position];
  const std::uint32_t hash = HashOf(key);
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = _slots[i];
    if (slot.position == 0) {
      slot = Slot{hash, position};
      ++_indexed;
      return;
    }
    if (slot.hash == hash && _keys[slot.position] == key) return;
  }
}

// Slots hold distinct keys, so moving them needs only the stored hash and no key comparison. The
// old slots stay intact if the allocation throws.
void CorrespondenceTable::Grow() {
  std::vector<Slot> slots(_slots.empty() ? 16 : 2 * _slots.size(), Slot{0, 0});
  const std::size_t mask = slots.size() - 1;
  for (const Slot& slot : _slots) {
    if (slot.position == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots[i].position != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
  _slots.swap(slots);
}

void CorrespondenceTable::Seal() noexcept {
  try {
    std::vector<const QORUnicodeString*> keys(static_cast<std::size_t>(_entries));
    std::vector<const QORUnicodeString*> targets(static_cast<std::size_t>(_entries));
    for (int i = 0; i < _entries; ++i) {
      keys[static_cast<std::size_t>(i)] = &_keys[i + 1];
      targets[static_cast<std::size_t>(i)] = &_targets[i + 1];
    }
    // Swapped only after both vectors are built, so a failure leaves both empty. Entries added
    // later would lie beyond them.
    _keyAt.swap(keys);
    _targetAt.swap(targets);
  } catch (...) {
    // Lookups index the lists.
  }
}

int CorrespondenceTable::Find(const QORUnicodeString& key) const noexcept {
  try {
    if (_indexComplete) {
      // Without slots the mask would wrap round to a huge value.
      if (_slots.empty()) return 0;
      const std::uint32_t hash = HashOf(key);
      const std::size_t mask = _slots.size() - 1;
      for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = _slots[i];
        if (slot.position == 0) return 0;
        if (slot.hash != hash) continue;
        const QORUnicodeString& candidate =
            _keyAt.empty() ? _keys[slot.position]
                           : *_keyAt[static_cast<std::size_t>(slot.position - 1)];
        if (candidate == key) return slot.position;
      }
    }
    const int at = _keys.Locate(key, 1);
    // A key left without its target lies beyond _entries and counts as not found.
    return at <= _entries ? at : 0;
  } catch (...) {
    return 0;
  }
}

// The position must be from 1 to Size(); the 0 of a failed Find is not valid here.
const QORUnicodeString& CorrespondenceTable::Target(int position) const {
  if (!_targetAt.empty()) return *_targetAt[static_cast<std::size_t>(position - 1)];
  return _targets[position];
}

}  // namespace qorvri::text
