// The stand-in string operations the library relies on.
#include <gtest/gtest.h>

#include <string>

#include "QORUnicodeString.h"

namespace {

// Checks the string class on search, strip, replace, cut, upper case, length and comparison,
// mostly through tables of input and expected result. Positions and lengths count characters from
// 0, and -1 means that nothing was found. Text goes in and comes out as UTF-8, so the tests
// compare the bytes given by ConvertToChar. Bytes that are not valid UTF-8 must survive each of
// these steps. SearchCase is one row of the search table, with the expected position of the first
// and of the last match.
struct SearchCase {
  const char* text;
  const char* sub;
  int first;
  int last;
};

// Both directions get the same start of 0 and report positions from the front: "prt.prt" gives 0
// for the first "prt" and 4 for the last. An empty search text matches nothing, rather than
// matching at position 0.
TEST(UnicodeString, SearchSubStringFirstAndLast) {
  const SearchCase cases[] = {
      {"C:\\data\\part.prt", "\\", 2, 7},
      {"a/b/c", "/", 1, 3},
      {"prt.prt", "prt", 0, 4},
      {"abc", "x", -1, -1},
      {"abc", "", -1, -1},
      {"", "a", -1, -1},
      {"\xC3\xA4\\b\\c", "\\", 1, 3},  // positions count characters, not bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.sub);
    QORUnicodeString text(c.text);
    EXPECT_EQ(text.SearchSubString(c.sub, 0, QORSearchFirst), c.first);
    EXPECT_EQ(text.SearchSubString(c.sub, 0, QORSearchLast), c.last);
  }
}

// The result counts from the beginning of the text and not from the start position: in "a\tb\tc" a
// search from 2 gives 3. A start beyond the end, such as 9 in "abc", finds nothing and is no
// error.
TEST(UnicodeString, FindPositionFromAStart) {
  struct Case {
    const char* text;
    const char* sub;
    int start;
    int expected;
  } cases[] = {
      {"a\tb\tc", "\t", 0, 1}, {"a\tb\tc", "\t", 2, 3}, {"a\tb\tc", "\t", 4, -1},
      {"\tx", "\t", 0, 0},     {"abc", "\t", 0, -1},    {"abc", "c", 9, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QORUnicodeString(c.text).FindPosition(c.sub, c.start), c.expected);
  }
}

// Only the given character goes, not white space in general. In "  key \t " the outer blanks are
// removed, but the tab ends the stripping from the right and so protects the blank before it.
TEST(UnicodeString, StripRemovesTheCharacterAtTheChosenEnds) {
  struct Case {
    const char* text;
    QORStripMode mode;
    const char* expected;
  } cases[] = {
      {"  key \t ", QORStripBoth, "key \t"},
      {"   ", QORStripBoth, ""},
      {"", QORStripBoth, ""},
      {" a b ", QORStripLeading, "a b "},
      {" a b ", QORStripTrailing, " a b"},
      {"\tx\t", QORStripBoth, "\tx\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(QORUnicodeString(c.text).Strip(c.mode, QORUnicodeChar(' ')).ConvertToChar(),
                 c.expected);
  }
}

// The result is the position of the replaced text, here 1 and then 3, and -1 when nothing is left.
// A caller who wants every occurrence replaced repeats the call until it gets -1.
TEST(UnicodeString, ReplaceSubStringReplacesOneOccurrencePerCall) {
  QORUnicodeString path("a/b/c");
  EXPECT_EQ(path.ReplaceSubString("/", "\\"), 1);
  EXPECT_STREQ(path.ConvertToChar(), "a\\b/c");
  EXPECT_EQ(path.ReplaceSubString("/", "\\"), 3);
  EXPECT_EQ(path.ReplaceSubString("/", "\\"), -1);
  EXPECT_STREQ(path.ConvertToChar(), "a\\b\\c");
  QORUnicodeString empty("");
  EXPECT_EQ(empty.ReplaceSubString("/", "\\"), -1);
}

// Both functions work on the same range, so what one returns is what the other takes out. A count
// past the end is cut, as in 5 and 99 giving "prt". A negative start is not moved to 0: the range
// -1 and 3 selects nothing at all.
TEST(UnicodeString, SubStringAndRemoveClipToTheString) {
  struct Case {
    const char* text;
    int start;
    int count;
    const char* sub;
    const char* removed;
  } cases[] = {
      {"part.prt", 0, 4, "part", ".prt"},
      {"part.prt", 4, 4, ".prt", "part"},
      {"part.prt", 5, 99, "prt", "part."},
      {"part.prt", 8, 1, "", "part.prt"},
      {"part.prt", -1, 3, "", "part.prt"},  // nothing starts before the first character
      {"part.prt", 2, 0, "", "part.prt"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC", 1, 1, "\xC3\xB6", "\xC3\xA4\xC3\xBC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.start));
    QORUnicodeString s(c.text);
    // SubString must leave the string as it is, because Remove works on the same object next.
    EXPECT_STREQ(s.SubString(c.start, c.count).ConvertToChar(), c.sub);
    s.Remove(c.start, c.count);
    EXPECT_STREQ(s.ConvertToChar(), c.removed);
  }
}

// ÿ is the odd one, as its capital lies outside Latin-1. The literals around ß are split because a
// hex escape takes in all hex digits that follow, and the "e" would become part of it.
TEST(UnicodeString, ToUpperCoversAsciiAndLatin1) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Material_name", "MATERIAL_NAME"},
      {"gr\xC3\xA4\xC3\x9F"
       "e",
       "GR\xC3\x84\xC3\x9F"
       "E"},                     // ä to Ä; ß has no capital form here
      {"\xC3\xBF", "\xC5\xB8"},  // ÿ to Ÿ
      {"123 _-", "123 _-"},
  };
  for (const auto& c : cases) {
    QORUnicodeString s(c.text);
    s.ToUpper();
    EXPECT_STREQ(s.ConvertToChar(), c.expected);
  }
}

TEST(UnicodeString, InvalidUtf8SurvivesARoundTrip) {
  // Holds bytes that never occur in UTF-8, a lead byte followed by a bracket, a sequence that
  // breaks off, and an encoded surrogate, with valid text in between. None may be dropped or
  // replaced.
  const std::string bytes = "a\xFF\xFE b\xC3(\xE2\x82 \xED\xA0\x80 end\xC3\xA4";
  QORUnicodeString s(bytes.c_str());
  EXPECT_EQ(std::string(s.ConvertToChar()), bytes);
  // Taking the substring over the full length shows that the length and the cutting count invalid
  // bytes in the same way.
  QORUnicodeString copy = s.SubString(0, s.GetLengthInChar());
  EXPECT_EQ(std::string(copy.ConvertToChar()), bytes);
  // Valid letters change, ä at the end included, while the invalid bytes beside them stay as they
  // are.
  copy.ToUpper();
  EXPECT_EQ(std::string(copy.ConvertToChar()), "A\xFF\xFE B\xC3(\xE2\x82 \xED\xA0\x80 END\xC3\x84");
  // An invalid byte counts as one character, so "\xFF" and "a" make 2.
  EXPECT_EQ(QORUnicodeString("\xFF"
                             "a")
                .GetLengthInChar(),
            2);
}

TEST(UnicodeString, LengthCountsCharacters) {
  EXPECT_EQ(QORUnicodeString("").GetLengthInChar(), 0);
  EXPECT_EQ(QORUnicodeString("abc").GetLengthInChar(), 3);
  // The three characters take 2, 3 and 4 bytes. The last lies outside the range of a single UTF-16
  // unit and must still count as one.
  EXPECT_EQ(QORUnicodeString("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80").GetLengthInChar(), 3);
}

TEST(UnicodeString, ComparesExactly) {
  QORUnicodeString s("ZKTB");
  EXPECT_TRUE(s == "ZKTB");
  EXPECT_FALSE(s == "zktb");
  // A text that is only the beginning of the other is not equal to it.
  EXPECT_TRUE(s != "ZKT");
  EXPECT_TRUE(s == QORUnicodeString("ZKTB"));
  EXPECT_TRUE(QORUnicodeString(QORUnicodeChar('\\'), 1) == "\\");
  EXPECT_TRUE(QORUnicodeString("`a`")[0] == QORUnicodeChar('`'));
  // Reading past the end gives a default character and does not fail.
  EXPECT_TRUE(QORUnicodeString("ab")[5] == QORUnicodeChar());
}

}  // namespace
