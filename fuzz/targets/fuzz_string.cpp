// The stand-in host string operations the library builds its services on, on arbitrary
// bytes: the narrow form survives every split and join, searches find what is there
// and nothing else, and the ASCII-level edits change exactly the bytes they name.
#include <algorithm>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "QORUnicodeString.h"

namespace {

// The narrow text of the input: its bytes without the zero bytes, which a narrow
// string cannot hold.
std::string TextOf(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

void CheckSplitAndJoin(const QORUnicodeString& s, const std::string& bytes) {
  const int length = s.GetLengthInChar();
  FUZZ_CHECK(length >= 0 && static_cast<size_t>(length) <= bytes.size());
  FUZZ_CHECK(std::string(s.SubString(0, length).ConvertToChar()) == bytes);
  // A few cut points, not all: the input may be long.
  for (int p : {0, 1, length / 2, length - 1, length}) {
    if (p < 0 || p > length) continue;
    const std::string head = s.SubString(0, p).ConvertToChar();
    const std::string tail = s.SubString(p, length - p).ConvertToChar();
    FUZZ_CHECK(head + tail == bytes);
  }
}

// The last and first occurrence of a one-character ASCII separator, as the path
// services and the correspondence table search them.
void CheckSearches(const QORUnicodeString& s, const std::string& bytes, char c) {
  const QORUnicodeString sep(QORUnicodeChar(c), 1);
  const int last = s.SearchSubString(sep, 0, QORSearchLast);
  const int first = s.FindPosition(sep, 0);
  const bool present = bytes.find(c) != std::string::npos;
  FUZZ_CHECK((last >= 0) == present);
  FUZZ_CHECK((first >= 0) == present);
  if (!present) return;
  FUZZ_CHECK(first <= last);
  FUZZ_CHECK(s[last] == QORUnicodeChar(c));
  FUZZ_CHECK(s[first] == QORUnicodeChar(c));
  const int length = s.GetLengthInChar();
  // Nothing after the last one, nothing before the first one.
  FUZZ_CHECK(s.SubString(last + 1, length - last - 1).FindPosition(sep, 0) < 0);
  FUZZ_CHECK(s.SubString(0, first).FindPosition(sep, 0) < 0);
  // The cut at the separator gives back the bytes on both sides of it.
  const std::string head = s.SubString(0, last).ConvertToChar();
  const std::string tail = s.SubString(last + 1, length - last - 1).ConvertToChar();
  FUZZ_CHECK(head + c + tail == bytes);
}

void CheckAsciiEdits(const QORUnicodeString& s, const std::string& bytes) {
  // Spaces stripped at both ends: an ASCII byte is never part of a longer character.
  {
    const size_t begin = bytes.find_first_not_of(' ');
    const std::string expected = begin == std::string::npos
                                     ? ""
                                     : bytes.substr(begin, bytes.find_last_not_of(' ') - begin + 1);
    FUZZ_CHECK(std::string(s.Strip(QORStripBoth, QORUnicodeChar(' ')).ConvertToChar()) == expected);
  }
  // Every slash replaced by a backslash, one call at a time.
  {
    QORUnicodeString copy(s);
    const QORUnicodeString slash("/");
    const QORUnicodeString backslash("\\");
    size_t calls = 0;
    while (copy.ReplaceSubString(slash, backslash) != -1) {
      ++calls;
      FUZZ_CHECK(calls <= bytes.size());
    }
    std::string expected = bytes;
    std::replace(expected.begin(), expected.end(), '/', '\\');
    FUZZ_CHECK(std::string(copy.ConvertToChar()) == expected);
    FUZZ_CHECK(calls == static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '/')));
  }
  // Upper-casing keeps the number of characters and never touches a non-letter ASCII byte.
  {
    QORUnicodeString upper(s);
    upper.ToUpper();
    FUZZ_CHECK(upper.GetLengthInChar() == s.GetLengthInChar());
    const std::string ub = upper.ConvertToChar();
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
      std::string expected = bytes;
      for (char& c : expected)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      FUZZ_CHECK(ub == expected);
    }
  }
  // Removing from the end leaves the head.
  {
    const int length = s.GetLengthInChar();
    for (int p : {0, length / 3, length}) {
      QORUnicodeString copy(s);
      copy.Remove(p, length - p + 5);
      FUZZ_CHECK(std::string(copy.ConvertToChar()) == s.SubString(0, p).ConvertToChar());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = TextOf(data, size);
  const QORUnicodeString s(bytes.c_str());
  FUZZ_CHECK(std::string(s.ConvertToChar()) == bytes);
  FUZZ_CHECK(s == bytes.c_str());
  CheckSplitAndJoin(s, bytes);
  for (char c : {'\\', '/', '\t', '.', '`'}) CheckSearches(s, bytes, c);
  CheckAsciiEdits(s, bytes);
  return 0;
}
