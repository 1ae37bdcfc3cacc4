// The stand-in's Unicode string. The narrow (UTF-8) form is the storage, so that
// ConvertToChar costs nothing; character operations work on bytes while the text is
// ASCII and decode it otherwise. Bytes that are not valid UTF-8 decode to the code
// points U+DC80..U+DCFF and encode back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "QORUnicodeString.h"
#include "Utf8CodePoint.h"

namespace {

// Stores text as bytes but counts positions in characters. Most character operations choose
// between two paths: when IsAscii holds, an index is also a byte offset and they work on _bytes
// directly; otherwise Decode builds a u32string, the work is done on it, and any changed text goes
// back through Encode. Strip takes the decoding path whatever the text. DecodeOne and EncodeOne
// must agree on the escape range, or an operation would alter bytes it was not meant to touch.
// Comparison and ConvertToChar use the bytes alone. No decoded form is kept between calls.
constexpr char32_t kEscapeBase = 0xDC00;

// Escapes lie among the surrogates, which valid UTF-8 cannot contain, so an escape never collides
// with a character decoded from valid text.
bool IsEscape(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// Decodes one character at bytes[i]; advances i. A byte that starts no valid sequence
// is one escape of its own.
char32_t DecodeOne(const std::string& bytes, size_t& i) {
  const qorvri::platform::CodePoint code = qorvri::platform::DecodeUtf8(bytes, i);
  if (code.length == 0) return kEscapeBase + static_cast<unsigned char>(bytes[i++]);
  i += code.length;
  return code.value;
}

void EncodeOne(char32_t c, std::string& out) {
  if (IsEscape(c))
    out.push_back(static_cast<char>(c - kEscapeBase));
  else
    qorvri::platform::AppendUtf8(c, out);
}

// Maps one character to one character, so ToUpper never changes the length in characters. Escapes
// lie above all the ranges here and come back unchanged.
char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;
  // 0xF7 is the division sign, not a letter. The sharp s, 0xDF, lies below the range and stays as
  // it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  // The capital of this letter lies outside Latin-1, so the distance of 0x20 does not apply.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A: pairs of capital and small letters.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    // In these two ranges the capitals are odd and the small letters even, the reverse of the line
    // above: 0x17E gives 0x17D.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    return c;
  }
  // The final sigma, 0x3C2, is left out because 0x3A2 is no letter; it shares the capital 0x3A3
  // with the ordinary sigma.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  // This row lies 0x50 above its capitals: 0x451 gives 0x401.
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

// Position of the first (or, with last, the last) occurrence of needle in hay at or
// after start; -1 when none or when needle is empty.
template <typename S>
int Find(const S& hay, const S& needle, int start, bool last) {
  if (needle.empty() || start < 0) return -1;
  if (static_cast<size_t>(start) > hay.size()) return -1;
  // Here start is a lower bound for the result, not the place where a backward search begins. In
  // "a/b/c" the last "/" is at 3, so start 2 gives 3 and start 4 gives -1.
  if (last) {
    // A single character (the usual separator search) is found without a compare per
    // position.
    const size_t p = needle.size() == 1 ? hay.rfind(needle[0]) : hay.rfind(needle);
    if (p == S::npos || p < static_cast<size_t>(start)) return -1;
    return static_cast<int>(p);
  }
  const size_t from = static_cast<size_t>(start);
  const size_t p = needle.size() == 1 ? hay.find(needle[0], from) : hay.find(needle, from);
  return p == S::npos ? -1 : static_cast<int>(p);
}

}  // namespace

// A byte from 0x80 up becomes the same escape that DecodeOne gives for a stray byte, so the two
// compare equal in Strip.
QORUnicodeChar::QORUnicodeChar(char c)
    : _code(static_cast<unsigned char>(c) < 0x80 ? static_cast<char32_t>(c)
                                                 : kEscapeBase + static_cast<unsigned char>(c)) {}

QORUnicodeString::QORUnicodeString() = default;
QORUnicodeString::QORUnicodeString(const char* text) : _bytes(text == nullptr ? "" : text) {}
// The count is in characters, so a two-byte character with count 2 stores four bytes. A zero or
// negative count gives empty text.
QORUnicodeString::QORUnicodeString(const QORUnicodeChar& c, int count) {
  std::string one;
  EncodeOne(c.GetCode(), one);
  for (int i = 0; i < count; ++i) _bytes += one;
}
QORUnicodeString::QORUnicodeString(const QORUnicodeString& other) = default;
QORUnicodeString::QORUnicodeString(QORUnicodeString&& other) noexcept = default;
QORUnicodeString::~QORUnicodeString() = default;
QORUnicodeString& QORUnicodeString::operator=(const QORUnicodeString& other) = default;
QORUnicodeString& QORUnicodeString::operator=(QORUnicodeString&& other) noexcept = default;
QORUnicodeString& QORUnicodeString::operator=(const char* text) {
  _bytes = text == nullptr ? "" : text;
  return *this;
}

// Compares bytes without Unicode normalization: a precomposed letter differs from the same letter
// written with a combining mark.
int QORUnicodeString::operator==(const QORUnicodeString& other) const {
  return _bytes == other._bytes;
}
int QORUnicodeString::operator!=(const QORUnicodeString& other) const {
  return _bytes != other._bytes;
}
int QORUnicodeString::operator==(const char* text) const {
  return _bytes == (text == nullptr ? "" : text);
}
int QORUnicodeString::operator!=(const char* text) const { return !(*this == text); }

bool QORUnicodeString::IsAscii() const {
  // Eight bytes at a time: every character operation asks this first.
  const char* p = _bytes.data();
  const size_t n = _bytes.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    // The copy avoids an unaligned read. Byte order does not matter, since the mask tests the top
    // bit of every byte alike.
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

std::u32string QORUnicodeString::Decode() const {
  std::u32string out;
  // An upper bound: each character uses up at least one byte.
  out.reserve(_bytes.size());
  size_t i = 0;
  while (i < _bytes.size()) out.push_back(DecodeOne(_bytes, i));
  return out;
}

void QORUnicodeString::Encode(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) EncodeOne(c, out);
  // The new text is complete before the swap, so a failed allocation leaves the old bytes in
  // place.
  _bytes.swap(out);
}

int QORUnicodeString::GetLengthInChar() const {
  if (IsAscii()) return static_cast<int>(_bytes.size());
  return static_cast<int>(Decode().size());
}

// A count past the end is cut to what is there. The checks on start are needed because substr
// throws when the position lies beyond the size.
QORUnicodeString QORUnicodeString::SubString(int start, int count) const {
  QORUnicodeString result;
  if (start < 0 || count <= 0) return result;
  if (IsAscii()) {
    if (static_cast<size_t>(start) < _bytes.size()) result._bytes = _bytes.substr(start, count);
    return result;
  }
  const std::u32string text = Decode();
  if (static_cast<size_t>(start) < text.size()) result.Encode(text.substr(start, count));
  return result;
}

void QORUnicodeString::Remove(int start, int count) {
  if (start < 0 || count <= 0) return;
  if (IsAscii()) {
    if (static_cast<size_t>(start) < _bytes.size()) _bytes.erase(start, count);
    return;
  }
  std::u32string text = Decode();
  if (static_cast<size_t>(start) >= text.size()) return;
  text.erase(start, count);
  Encode(text);
}

void QORUnicodeString::ToUpper() {
  if (IsAscii()) {
    for (char& c : _bytes)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return;
  }
  std::u32string text = Decode();
  for (char32_t& c : text) c = UpperOf(c);
  Encode(text);
}

// The byte search needs both texts to be ASCII. Otherwise positions would be byte offsets, and a
// stray byte 0xA4 would match inside the bytes C3 A4 of one character.
int QORUnicodeString::SearchSubString(const QORUnicodeString& sub, int start,
                                      QORSearchMode mode) const {
  const bool last = mode == QORSearchLast;
  if (IsAscii() && sub.IsAscii()) return Find(_bytes, sub._bytes, start, last);
  return Find(Decode(), sub.Decode(), start, last);
}

int QORUnicodeString::FindPosition(const QORUnicodeString& sub, int start) const {
  return SearchSubString(sub, start, QORSearchFirst);
}

QORUnicodeString QORUnicodeString::Strip(QORStripMode mode, const QORUnicodeChar& c) const {
  std::u32string text = Decode();
  size_t begin = 0;
  size_t end = text.size();
  // The bounds keep begin and end from crossing when the whole text consists of c; the result is
  // then empty. For two spaces, "ab" and one space, stripping both ends gives begin 2 and end 4.
  if (mode == QORStripLeading || mode == QORStripBoth)
    while (begin < end && text[begin] == c.GetCode()) ++begin;
  if (mode == QORStripTrailing || mode == QORStripBoth)
    while (end > begin && text[end - 1] == c.GetCode()) --end;
  QORUnicodeString result;
  result.Encode(text.substr(begin, end - begin));
  return result;
}

// Replaces the first occurrence only and returns its character position, or -1 with the text
// unchanged, also when old is empty. The replacement need not be ASCII for the byte path, because
// its bytes go in whole at a character boundary.
int QORUnicodeString::ReplaceSubString(const QORUnicodeString& old,
                                       const QORUnicodeString& replacement) {
  if (IsAscii() && old.IsAscii()) {
    const int p = Find(_bytes, old._bytes, 0, false);
    if (p >= 0) _bytes.replace(p, old._bytes.size(), replacement._bytes);
    return p;
  }
  std::u32string text = Decode();
  const std::u32string needle = old.Decode();
  const int p = Find(text, needle, 0, false);
  if (p < 0) return -1;
  text.replace(p, needle.size(), replacement.Decode());
  Encode(text);
  return p;
}

QORUnicodeChar QORUnicodeString::operator[](int index) const {
  if (index < 0) return QORUnicodeChar();
  if (IsAscii()) {
    if (static_cast<size_t>(index) >= _bytes.size()) return QORUnicodeChar();
    return QORUnicodeChar(static_cast<char32_t>(_bytes[index]));
  }
  // The whole text is decoded for each call, so an index loop over non-ASCII text takes quadratic
  // time.
  const std::u32string text = Decode();
  if (static_cast<size_t>(index) >= text.size()) return QORUnicodeChar();
  return QORUnicodeChar(text[index]);
}

// The pointer refers to the string's own storage and is good only until the string is changed or
// destroyed.
const char* QORUnicodeString::ConvertToChar() const { return _bytes.c_str(); }
