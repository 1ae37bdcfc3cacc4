// The stand-in's lists of strings and of untyped pointers, entries from 1.
#include <cstdio>
#include <cstdlib>

#include "QORUnicodeString.h"

namespace {

// An index outside the list is a mistake of the caller that the real host would punish
// with a crash or a corrupted heap; the stand-in makes it loud and certain instead.
[[noreturn]] void IndexOutsideList(const char* call, int index, int size) {
  std::fprintf(stderr, "qorhost: %s: index %d outside the list (entries 1 to %d)\n", call, index,
               size);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

// The capacity is a hint the block storage has no use for.
QORListValQORUnicodeString::QORListValQORUnicodeString(int /*capacity*/) noexcept {}
QORListValQORUnicodeString::QORListValQORUnicodeString(const QORListValQORUnicodeString& other)
    : _items(other.Size() != 0 ? std::make_unique<Items>(*other._items) : nullptr) {}
QORListValQORUnicodeString::QORListValQORUnicodeString(QORListValQORUnicodeString&& other) noexcept
    : _items(std::move(other._items)) {}

QORListValQORUnicodeString& QORListValQORUnicodeString::operator=(
    const QORListValQORUnicodeString& other) {
  if (&other == this) return *this;
  // The copy is made first, so that running out of memory leaves this list as it was.
  std::unique_ptr<Items> copy;
  if (other.Size() != 0) copy = std::make_unique<Items>(*other._items);
  _items = std::move(copy);
  return *this;
}

QORListValQORUnicodeString& QORListValQORUnicodeString::operator=(
    QORListValQORUnicodeString&& other) noexcept {
  if (&other != this) _items = std::move(other._items);
  return *this;
}

QORListValQORUnicodeString::~QORListValQORUnicodeString() = default;

int QORListValQORUnicodeString::Size() const {
  return _items ? static_cast<int>(_items->size()) : 0;
}

void QORListValQORUnicodeString::Append(const QORUnicodeString& value) {
  if (!_items) _items = std::make_unique<Items>();
  _items->push_back(value);  // one entry at the end: all or nothing
}

void QORListValQORUnicodeString::Append(QORUnicodeString&& value) {
  if (!_items) _items = std::make_unique<Items>();
  _items->push_back(std::move(value));
}

void QORListValQORUnicodeString::Append(const QORListValQORUnicodeString& list) {
  if (list.Size() == 0) return;
  if (!_items) _items = std::make_unique<Items>();
  const Items& from = *list._items;
  const size_t before = _items->size();
  const size_t count = from.size();  // fixed first: list may be this list
  try {
    for (size_t i = 0; i < count; ++i) _items->push_back(from[i]);
  } catch (...) {
    // Shrinking from the end frees and never allocates.
    _items->resize(before);
    throw;
  }
}

QORUnicodeString& QORListValQORUnicodeString::operator[](int index) {
  if (index < 1 || index > Size())
    IndexOutsideList("QORListValQORUnicodeString::operator[]", index, Size());
  return (*_items)[static_cast<size_t>(index - 1)];
}

const QORUnicodeString& QORListValQORUnicodeString::operator[](int index) const {
  if (index < 1 || index > Size())
    IndexOutsideList("QORListValQORUnicodeString::operator[]", index, Size());
  return (*_items)[static_cast<size_t>(index - 1)];
}

int QORListValQORUnicodeString::Locate(const QORUnicodeString& value, int start) const {
  if (start < 1) start = 1;
  for (int i = start; i <= Size(); ++i)
    if ((*_items)[static_cast<size_t>(i - 1)] == value) return i;
  return 0;
}

void QORListValQORUnicodeString::RemoveAll(QORCollec::MemoryHandling handling) {
  if (!_items) return;
  if (handling == QORCollec::ReleaseMemory) {
    _items.reset();
  } else {
    _items->clear();
  }
}

int QORListValQORUnicodeString::RemoveDuplicates() {
  if (!_items) return 0;
  // The kept entries are gathered apart and swapped in, so that running out of memory
  // leaves the list as it was.
  Items kept;
  for (const QORUnicodeString& item : *_items) {
    bool seen = false;
    for (const QORUnicodeString& k : kept)
      if (k == item) {
        seen = true;
        break;
      }
    if (!seen) kept.push_back(item);
  }
  const int removed = static_cast<int>(_items->size() - kept.size());
  _items->swap(kept);
  return removed;
}

QORRawCollPV::QORRawCollPV(int /*capacity*/) {}
QORRawCollPV::~QORRawCollPV() = default;

int QORRawCollPV::Size() const { return static_cast<int>(_items.size()); }

int QORRawCollPV::Append(void* entry) {
  _items.push_back(entry);
  return Size();
}

void*& QORRawCollPV::operator[](int index) {
  if (index < 1 || index > Size()) IndexOutsideList("QORRawCollPV::operator[]", index, Size());
  return _items[static_cast<size_t>(index - 1)];
}

void* QORRawCollPV::operator[](int index) const {
  if (index < 1 || index > Size()) IndexOutsideList("QORRawCollPV::operator[]", index, Size());
  return _items[static_cast<size_t>(index - 1)];
}

void QORRawCollPV::RemoveAll(QORCollec::MemoryHandling handling) {
  _items.clear();
  if (handling == QORCollec::ReleaseMemory) _items.shrink_to_fit();
}
