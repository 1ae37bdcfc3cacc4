// The stand-in's lists of strings and of untyped pointers, entries from 1.
#include "QORUnicodeString.h"

namespace {
// Where an index outside a list lands, so that a bad index never touches memory
// outside the list.
QORUnicodeString& StrayString() {
  static QORUnicodeString* stray = new QORUnicodeString();
  *stray = "";
  return *stray;
}
// The same for reading: never written, so that threads reading lists at the same time
// share nothing that changes.
const QORUnicodeString& StrayConstString() {
  static const QORUnicodeString* stray = new QORUnicodeString();
  return *stray;
}
}  // namespace

// The capacity is a hint the block storage has no use for.
QORListValQORUnicodeString::QORListValQORUnicodeString(int /*capacity*/) {}
QORListValQORUnicodeString::QORListValQORUnicodeString(const QORListValQORUnicodeString& other) =
    default;
QORListValQORUnicodeString& QORListValQORUnicodeString::operator=(
    const QORListValQORUnicodeString& other) = default;
QORListValQORUnicodeString::~QORListValQORUnicodeString() = default;

int QORListValQORUnicodeString::Size() const { return static_cast<int>(_items.size()); }

void QORListValQORUnicodeString::Append(const QORUnicodeString& value) { _items.push_back(value); }
void QORListValQORUnicodeString::Append(QORUnicodeString&& value) {
  _items.push_back(std::move(value));
}

void QORListValQORUnicodeString::Append(const QORListValQORUnicodeString& list) {
  if (&list == this) {
    const std::deque<QORUnicodeString> copy = _items;
    _items.insert(_items.end(), copy.begin(), copy.end());
    return;
  }
  _items.insert(_items.end(), list._items.begin(), list._items.end());
}

QORUnicodeString& QORListValQORUnicodeString::operator[](int index) {
  if (index < 1 || index > Size()) return StrayString();
  return _items[static_cast<size_t>(index - 1)];
}

const QORUnicodeString& QORListValQORUnicodeString::operator[](int index) const {
  if (index < 1 || index > Size()) return StrayConstString();
  return _items[static_cast<size_t>(index - 1)];
}

int QORListValQORUnicodeString::Locate(const QORUnicodeString& value, int start) const {
  if (start < 1) start = 1;
  for (int i = start; i <= Size(); ++i)
    if (_items[static_cast<size_t>(i - 1)] == value) return i;
  return 0;
}

void QORListValQORUnicodeString::RemoveAll(QORCollec::MemoryHandling handling) {
  _items.clear();
  if (handling == QORCollec::ReleaseMemory) _items.shrink_to_fit();
}

int QORListValQORUnicodeString::RemoveDuplicates() {
  std::deque<QORUnicodeString> kept;
  for (QORUnicodeString& item : _items) {
    bool seen = false;
    for (const QORUnicodeString& k : kept)
      if (k == item) {
        seen = true;
        break;
      }
    if (!seen) kept.push_back(std::move(item));
  }
  const int removed = static_cast<int>(_items.size() - kept.size());
  _items.swap(kept);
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
  static void* stray = nullptr;
  if (index < 1 || index > Size()) {
    stray = nullptr;
    return stray;
  }
  return _items[static_cast<size_t>(index - 1)];
}

void* QORRawCollPV::operator[](int index) const {
  if (index < 1 || index > Size()) return nullptr;
  return _items[static_cast<size_t>(index - 1)];
}

void QORRawCollPV::RemoveAll(QORCollec::MemoryHandling handling) {
  _items.clear();
  if (handling == QORCollec::ReleaseMemory) _items.shrink_to_fit();
}
