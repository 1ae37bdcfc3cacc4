/// @file
/// The host's string, character and list types. Positions in strings count from 0,
/// entries of lists from 1.
///
/// These are the host's types as the stand-in has them: a library built against them fits
/// only a host whose classes have exactly these members and layouts. For the real host,
/// build against its own headers and import libraries (QORVRI_HOST_INCLUDE_DIR and
/// QORVRI_HOST_LIBRARIES, see the README).
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "QORHostExport.h"

/// One Unicode character.
class QORHOST_API QORUnicodeChar {
 public:
  /// The zero character.
  QORUnicodeChar() = default;
  /// The character of a narrow (single-byte) character.
  explicit QORUnicodeChar(char c);
  /// The character of a code point.
  explicit QORUnicodeChar(char32_t code) : _code(code) {}
  /// The character's code point.
  char32_t GetCode() const { return _code; }
  ///@{
  /// Non-zero when the two code points are equal (==) or differ (!=).
  int operator==(const QORUnicodeChar& other) const { return _code == other._code; }
  int operator!=(const QORUnicodeChar& other) const { return _code != other._code; }
  ///@}

 private:
  char32_t _code = 0;
};

/// Search modes of QORUnicodeString::SearchSubString: 2 searches for the last occurrence.
enum QORSearchMode { QORSearchFirst = 0, QORSearchForward = 1, QORSearchLast = 2 };
/// Strip modes of QORUnicodeString::Strip: 3 strips both ends.
enum QORStripMode { QORStripLeading = 1, QORStripTrailing = 2, QORStripBoth = 3 };

/// Unicode text. Narrow text is UTF-8; bytes that are not valid UTF-8 are kept as
/// characters of their own and come back unchanged from ConvertToChar.
class QORHOST_API QORUnicodeString {
 public:
  /// The empty string.
  QORUnicodeString();
  /// The string of narrow (UTF-8) text.
  QORUnicodeString(const char* text);  // NOLINT: implicit by design, as the host's.
  /// count times the character c.
  QORUnicodeString(const QORUnicodeChar& c, int count);
  ///@{
  /// A string of the same text; a moved-from string is left empty.
  QORUnicodeString(const QORUnicodeString& other);
  QORUnicodeString(QORUnicodeString&& other) noexcept;
  ///@}
  ~QORUnicodeString();

  ///@{
  /// The string takes the other's text (a moved-from string is left empty), or the
  /// narrow (UTF-8) text.
  QORUnicodeString& operator=(const QORUnicodeString& other);
  QORUnicodeString& operator=(QORUnicodeString&& other) noexcept;
  QORUnicodeString& operator=(const char* text);
  ///@}

  ///@{
  /// Non-zero when the texts are equal (==) or differ (!=), compared character by
  /// character; narrow text is read as UTF-8.
  int operator==(const QORUnicodeString& other) const;
  int operator!=(const QORUnicodeString& other) const;
  int operator==(const char* text) const;
  int operator!=(const char* text) const;
  ///@}

  /// Number of characters.
  int GetLengthInChar() const;
  /// The count characters from start; clipped to the string.
  QORUnicodeString SubString(int start, int count) const;
  /// Removes count characters from start; out-of-range parts are ignored.
  void Remove(int start, int count);
  /// Upper-cases the string in place (ASCII and Latin-1 letters at least).
  void ToUpper();
  /// With mode 2 the position of the last occurrence of sub, otherwise of the first
  /// one at or after start; -1 when none. An empty sub is never found.
  int SearchSubString(const QORUnicodeString& sub, int start = 0,
                      QORSearchMode mode = QORSearchFirst) const;
  /// Position of the first occurrence of sub at or after start; -1 when none.
  int FindPosition(const QORUnicodeString& sub, int start = 0) const;
  /// A copy without c at the leading end (mode 1), the trailing end (2) or both (3).
  QORUnicodeString Strip(QORStripMode mode, const QORUnicodeChar& c) const;
  /// Replaces the first occurrence of old with replacement; its position, or -1.
  int ReplaceSubString(const QORUnicodeString& old, const QORUnicodeString& replacement);
  /// The character at index; the zero character outside the string.
  QORUnicodeChar operator[](int index) const;
  /// The narrow (UTF-8) text, owned by the string and valid until it changes.
  const char* ConvertToChar() const;

 private:
  bool IsAscii() const;
  std::u32string Decode() const;
  void Encode(const std::u32string& text);

  std::string _bytes;  // narrow form, kept as the primary storage
};

namespace QORCollec {
/// How RemoveAll treats the list's own storage; entries are emptied either way.
enum MemoryHandling { KeepMemory = 0, ReleaseMemory = 1 };
}  // namespace QORCollec

/// A list of strings, entries from 1. An empty list holds no memory, so making one
/// cannot fail. Every change that runs out of memory throws std::bad_alloc and leaves
/// the list as it was.
class QORHOST_API QORListValQORUnicodeString {
 public:
  /// An empty list; capacity is a hint the list may ignore.
  explicit QORListValQORUnicodeString(int capacity = 0) noexcept;
  /// A list of copies of other's entries.
  QORListValQORUnicodeString(const QORListValQORUnicodeString& other);
  /// Takes over the entries of other, which is left empty.
  QORListValQORUnicodeString(QORListValQORUnicodeString&& other) noexcept;
  /// The list's entries become copies of other's.
  QORListValQORUnicodeString& operator=(const QORListValQORUnicodeString& other);
  /// Takes over the entries of other, which is left empty.
  QORListValQORUnicodeString& operator=(QORListValQORUnicodeString&& other) noexcept;
  ~QORListValQORUnicodeString();

  /// The number of entries.
  int Size() const;
  /// Adds a copy at the end.
  void Append(const QORUnicodeString& value);
  /// Adds value at the end, taking over its text (a temporary costs no second copy).
  void Append(QORUnicodeString&& value);
  /// Adds copies of all entries of list at the end, in their order: all of them or,
  /// when memory runs out, none.
  void Append(const QORListValQORUnicodeString& list);
  /// The entry at index, from 1 to Size(). Any other index is the caller's mistake: the
  /// process is ended with a message that names the call.
  ///@{
  QORUnicodeString& operator[](int index);
  const QORUnicodeString& operator[](int index) const;
  ///@}
  /// Index (from 1) of the first entry at or after start exactly equal to value; 0 when none.
  int Locate(const QORUnicodeString& value, int start = 1) const;
  /// Removes every entry.
  void RemoveAll(QORCollec::MemoryHandling handling = QORCollec::ReleaseMemory);
  /// Keeps the first of equal entries; the number of entries removed.
  int RemoveDuplicates();

 private:
  using Items = std::deque<QORUnicodeString>;
  /// The entries, made on the first Append. Blocks, not one array: growing never moves
  /// the entries already there.
  std::unique_ptr<Items> _items;
};

/// A list of untyped pointers, entries from 1. It never releases what entries point to.
class QORHOST_API QORRawCollPV {
 public:
  /// An empty list; capacity is a hint the list may ignore.
  explicit QORRawCollPV(int capacity = 0);
  ~QORRawCollPV();
  QORRawCollPV(const QORRawCollPV&) = delete;
  QORRawCollPV& operator=(const QORRawCollPV&) = delete;

  /// The number of entries.
  int Size() const;
  /// Adds the pointer at the end; the new size.
  int Append(void* entry);
  /// The entry at index, from 1 to Size(); any other index ends the process, as above.
  ///@{
  void*& operator[](int index);
  void* operator[](int index) const;
  ///@}
  /// Removes every entry; what they point to is not released.
  void RemoveAll(QORCollec::MemoryHandling handling = QORCollec::ReleaseMemory);

 private:
  std::deque<void*> _items;
};
