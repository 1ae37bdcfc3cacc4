// The shared line and token reader, and number conversion, on small files.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Bits.h"
#include "LineReader.h"
#include "NumberToken.h"
#include "SharedFile.h"
#include "TempDir.h"

namespace {

using qorvri::text::LeadingDecimal;
using qorvri::text::LineReader;
using Line = LineReader::Line;
using Token = LineReader::Token;

// Every item ReadLine gives until the end: the text, "<long>" or "<error>".
std::vector<std::string> ReadAll(const std::string& path) {
  std::vector<std::string> items;
  // The file stays owned here and is declared before the reader, which holds only the raw pointer,
  // so it outlives the reader.
  qorvri::FilePtr file = qorvri::OpenShared(path.c_str(), "r");
  // A failed open gives an item that no test expects, so the comparison fails and shows the cause.
  if (!file) return {"<cannot open>"};
  LineReader reader(file.get());
  // The bound turns a reader that never reports its end into a failed comparison with "<no end>"
  // instead of a test that hangs.
  for (int guard = 0; guard < 1000; ++guard) {
    switch (reader.ReadLine()) {
      case Line::kText:
        // Pointer and length together keep a NUL byte inside the line, which a plain C string
        // would end at.
        items.emplace_back(reader.text(), reader.length());
        break;
      case Line::kTooLong:
        items.emplace_back("<long>");
        break;
      case Line::kEnd:
        return items;
      case Line::kReadError:
        // The marker makes a failed read differ from kEnd, which adds nothing to the list.
        items.emplace_back("<error>");
        return items;
    }
  }
  items.emplace_back("<no end>");
  return items;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> items;
};

TEST(LineReader, GivesWholeLinesAndTellsOverLongOnes) {
  // These lengths lie on both sides of the limit of 127. A line end does not count, so 127
  // characters and CR LF still fit. A carriage return that no line feed follows does count, so 127
  // characters and a lone CR at the end make 128 and are too long.
  const std::string s127(127, 'a');
  const std::string s128(128, 'b');
  // An empty file has no lines, while a single line feed ends one empty line. A final line feed
  // starts no further line: "one\r\ntwo\r\n\r\n" gives three items, not four.
  const LineCase cases[] = {
      {"empty file", "", {}},
      {"one line feed", "\n", {""}},
      {"last line without line feed", "one\ntwo", {"one", "two"}},
      {"CR LF line ends", "one\r\ntwo\r\n\r\n", {"one", "two", ""}},
      {"a carriage return not before a line feed stays", "a\rb\nc\r", {"a\rb", "c\r"}},
      {"of two carriage returns before a line feed one stays",
       "k\r\r\nx\r\r\r\n",
       {"k\r", "x\r\r"}},
      {"127 characters", s127 + "\n" + s127, {s127, s127}},
      {"127 characters and CR LF", s127 + "\r\nx", {s127, "x"}},
      {"128 characters", s128 + "\nnext", {"<long>", "next"}},
      {"128 characters without line feed", s128, {"<long>"}},
      {"127 characters and a lone CR at the end", s127 + "\r", {"<long>"}},
      {"a long line is consumed whole",
       std::string(1000, 'x') + "**marker\nafter\n",
       {"<long>", "after"}},
  };
  qorvri::test::TempDir temp;
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAll(temp.Write("f.txt", c.bytes)), c.items) << c.name;
  }
}

TEST(LineReader, TellsAReadErrorApartFromTheEnd) {
#if defined(_WIN32)
  GTEST_SKIP() << "a directory cannot be opened as a file on Windows";
#else
  qorvri::test::TempDir temp;
  // The single "<error>" shows two things: the directory could be opened, or the item would be
  // "<cannot open>", and the failed read was not taken for the end, which would give an empty
  // list.
  EXPECT_EQ(ReadAll(temp.path().string()), std::vector<std::string>{"<error>"});
#endif
}

// The file has five lines: "one", an empty one, "  1 2", another empty one and "3" with a tab.
// Lines and tokens are read by turns, so both calls must keep one common position and count.
TEST(LineReader, CountsLinesAcrossTokensAndLines) {
  qorvri::test::TempDir temp;
  qorvri::FilePtr file =
      qorvri::OpenShared(temp.Write("f.txt", "one\n\n  1 2\n\n3\t\n").c_str(), "r");
  ASSERT_TRUE(file);
  LineReader reader(file.get());
  ASSERT_EQ(reader.ReadLine(), Line::kText);
  EXPECT_EQ(reader.lineNumber(), 1);
  ASSERT_EQ(reader.ReadToken(), Token::kText);
  EXPECT_STREQ(reader.token(), "1");
  EXPECT_EQ(reader.lineNumber(), 3);
  EXPECT_EQ(reader.tokenColumn(), 3);
  ASSERT_EQ(reader.ReadToken(), Token::kText);
  EXPECT_STREQ(reader.token(), "2");
  EXPECT_EQ(reader.tokenColumn(), 5);
  // The rest of the token's line is empty: the line feed after "2" was left unread.
  ASSERT_EQ(reader.ReadLine(), Line::kText);
  EXPECT_EQ(reader.length(), 0u);
  EXPECT_EQ(reader.lineNumber(), 3);
  ASSERT_EQ(reader.ReadToken(), Token::kText);
  EXPECT_STREQ(reader.token(), "3");
  EXPECT_EQ(reader.lineNumber(), 5);
  EXPECT_EQ(reader.tokenColumn(), 1);
  ASSERT_EQ(reader.ReadLine(), Line::kText);
  EXPECT_STREQ(reader.text(), "\t");
  EXPECT_EQ(reader.ReadToken(), Token::kEnd);
  EXPECT_EQ(reader.lineNumber(), 5);
}

TEST(LineReader, TokenColumnsAcrossReadBlocks) {
  // Lines that straddle the reader's blocks still give each token its column.
  qorvri::test::TempDir temp;
  std::string bytes;
  // The indent runs from 0 to 6 spaces, so "12" starts at column i % 7 + 1 and "x" three further
  // on. For i = 9 that is two spaces, then columns 3 and 6. The whole file has 23994 bytes, enough
  // to cross two ends of an 8 KiB block.
  for (int i = 0; i < 3000; ++i) bytes += std::string(static_cast<size_t>(i % 7), ' ') + "12 x\n";
  qorvri::FilePtr file = qorvri::OpenShared(temp.Write("f.txt", bytes).c_str(), "r");
  ASSERT_TRUE(file);
  LineReader reader(file.get());
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(reader.ReadToken(), Token::kText);
    ASSERT_EQ(reader.tokenColumn(), i % 7 + 1) << "line " << i + 1;
    ASSERT_EQ(reader.ReadToken(), Token::kText);
    ASSERT_EQ(reader.tokenColumn(), i % 7 + 4) << "line " << i + 1;
    ASSERT_EQ(reader.lineNumber(), i + 1);
    // After an even line ReadLine takes the line feed, after an odd one the next ReadToken skips
    // it; the line count must come out the same on both ways.
    if (i % 2 == 0) {
      ASSERT_EQ(reader.ReadLine(), Line::kText);  // the rest of the line
    }
  }
}

TEST(LineReader, LinesAndTokensAtEveryPlaceOfABlockEnd) {
  // A first line of `lead` characters moves the lines and tokens after it across the
  // reader's 8 KiB block end, one position at a time.
  const std::string m127(127, 'm');
  qorvri::test::TempDir temp;
  // With the smallest lead the block ends 150 bytes after the first line's characters, which is 12
  // characters into the second run of 127. With 8192 it ends just before the first line feed, and
  // with 8194 inside the first line.
  for (size_t lead = 8192 - 150; lead <= 8192 + 2; ++lead) {
    SCOPED_TRACE(lead);
    const std::string first(lead, 'f');
    const std::string lines = first + "\nshort\r\n" + m127 + "\n\r\n" + m127 + "x\ntail";
    EXPECT_EQ(ReadAll(temp.Write("lines.txt", lines)),
              (std::vector<std::string>{"<long>", "short", m127, "", "<long>", "tail"}));

    // A token of 32 characters is told too long once its 32nd is read; the rest of it
    // is the next token.
    const std::string t31(31, '3');
    const std::string tokens =
        first + "\n12.5 -3e2\r\n\n  7\t8 rest\n" + t31 + " " + t31 + "45\n99";
    qorvri::FilePtr file = qorvri::OpenShared(temp.Write("tokens.txt", tokens).c_str(), "r");
    ASSERT_TRUE(file);
    LineReader reader(file.get());
    // The first line has to be consumed by ReadLine, since ReadToken would hand it out in
    // over-long pieces.
    ASSERT_EQ(reader.ReadLine(), Line::kTooLong);
    const struct {
      const char* token;
      long line;
    } expected[] = {{"12.5", 2}, {"-3e2", 2}, {"7", 4}, {"8", 4}};
    for (const auto& e : expected) {
      ASSERT_EQ(reader.ReadToken(), Token::kText);
      EXPECT_STREQ(reader.token(), e.token);
      EXPECT_EQ(reader.lineNumber(), e.line);
    }
    ASSERT_EQ(reader.ReadLine(), Line::kText);
    // The space is still there because ReadToken leaves the character that ended the token unread.
    EXPECT_STREQ(reader.text(), " rest");
    ASSERT_EQ(reader.ReadToken(), Token::kText);
    EXPECT_EQ(reader.token(), t31);
    EXPECT_EQ(reader.tokenLength(), 31u);
    // The token has 33 characters. The "4" is the 32nd and is consumed with the refused token, so
    // just the "5" is left for the next call.
    ASSERT_EQ(reader.ReadToken(), Token::kTooLong);
    ASSERT_EQ(reader.ReadToken(), Token::kText);
    EXPECT_STREQ(reader.token(), "5");
    ASSERT_EQ(reader.ReadToken(), Token::kText);
    EXPECT_STREQ(reader.token(), "99");
    EXPECT_EQ(reader.ReadToken(), Token::kEnd);
  }
}

TEST(LineReader, TokensHoldControlCharactersAndBytesAboveASCII) {
  // Only the six white space characters end a token, wherever in a word of eight bytes
  // the others fall.
  const std::string token = "x\x01y\x1fz\xffw\xC3\xA4\x7f!";
  qorvri::test::TempDir temp;
  // Nine leads move the 11 bytes of the token through all eight positions in a word, and the last
  // one puts a full word of blanks before it.
  for (size_t lead = 0; lead < 9; ++lead) {
    SCOPED_TRACE(lead);
    const std::string bytes = std::string(lead, ' ') + token + "\f2nd\v" + token + "3rd\r\n";
    qorvri::FilePtr file = qorvri::OpenShared(temp.Write("f.txt", bytes).c_str(), "r");
    ASSERT_TRUE(file);
    LineReader reader(file.get());
    for (const std::string& expected : {token, std::string("2nd"), token + "3rd"}) {
      ASSERT_EQ(reader.ReadToken(), Token::kText);
      EXPECT_EQ(std::string(reader.token(), reader.tokenLength()), expected);
    }
    EXPECT_EQ(reader.ReadToken(), Token::kEnd);
  }
}

TEST(LineReader, TokensOfAtMost31Characters) {
  qorvri::test::TempDir temp;
  // The second token has 32 characters and ends with the file, so the limit must hold even where
  // nothing more follows.
  const std::string t31(31, '7');
  qorvri::FilePtr file =
      qorvri::OpenShared(temp.Write("f.txt", t31 + " " + t31 + "8").c_str(), "r");
  ASSERT_TRUE(file);
  LineReader reader(file.get());
  ASSERT_EQ(reader.ReadToken(), Token::kText);
  EXPECT_EQ(reader.token(), t31);
  EXPECT_EQ(reader.ReadToken(), Token::kTooLong);
}

using qorvri::test::Bits;

// The value of token by both conversions, the one of a zero-terminated token and the one
// of a token and its length, which must agree to the bit and in what they took.
double BothWays(const char* token, size_t* used = nullptr) {
  size_t first = 99;
  size_t second = 98;
  const double a = LeadingDecimal(token);
  const double b = LeadingDecimal(token, std::strlen(token), &second);
  LeadingDecimal(token, &first);
  EXPECT_EQ(first, second) << token;
  EXPECT_TRUE(Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)))
      << token << ": " << a << " and " << b;
  if (used != nullptr) *used = first;
  return a;
}

TEST(NumberToken, LeadingDecimalNumber) {
  const double inf = std::numeric_limits<double>::infinity();
  // A number ends before the first character that cannot continue it: "1,5" gives 1, "0x10" gives
  // 0, and an exponent without digits is left out, so "1e+" is 1. Too large a value becomes an
  // infinity. The loop compares with ==, which ignores the sign of a zero; signbit tests that
  // further down.
  const struct {
    const char* token;
    double value;
  } cases[] = {
      {"1", 1},
      {"-3", -3},
      {"+4", 4},
      {"1,5", 1},
      {"1e", 1},
      {"1e+", 1},
      {"5ex", 5},
      {"2.5e1", 25},
      {"2.5E-1", 0.25},
      {".5", 0.5},
      {"5.", 5},
      {"-.25x", -0.25},
      {"0x10", 0},
      {"12abc", 12},
      {"1e400", inf},
      {"-1e400", -inf},
      {"0.1", 0.1},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"4.9e-324", 4.9e-324},
      {"5.e3", 5000},
      {"+.5e-1x", 0.05},
      {"007", 7},
      {"-0.0", -0.0},
      {"1234567890123456789012345678901", 1234567890123456789012345678901.0},
      {"1e-310", 1e-310},
  };
  for (const auto& c : cases) EXPECT_EQ(BothWays(c.token), c.value) << c.token;

  // How much of the token the number took.
  for (const auto& [token, used] : std::vector<std::pair<const char*, size_t>>{
           {"12", 2}, {"1,5", 1}, {"0x10", 1}, {"5ex", 1}, {"2.5e1", 5}, {"-.25x", 4}, {"x", 0}}) {
    size_t taken = 99;
    BothWays(token, &taken);
    EXPECT_EQ(taken, used) << token;
  }

  // A value too small for a double becomes zero and keeps its sign; it is not NaN, which stands
  // for no number at all.
  EXPECT_EQ(BothWays("1e-400"), 0.0);
  EXPECT_TRUE(std::signbit(BothWays("-1e-400")));
  EXPECT_TRUE(std::signbit(BothWays("-0")));
  // A NUL byte ends a token's number as it ends the zero-terminated text.
  EXPECT_EQ(LeadingDecimal("12\0"
                           "34",
                           5),
            12.0);
  // The length 4 includes the NUL byte and the "e5" behind it; a conversion that skipped the NUL
  // would give 100000.
  EXPECT_EQ(LeadingDecimal("1\0"
                           "e5",
                           4),
            1.0);
}

TEST(NumberToken, NoLeadingNumberGivesAQuietNaN) {
  // At least one digit is needed, so a sign, a point or an exponent alone is no number. Nor are
  // the words "inf" and "nan", which strtod would accept.
  for (const char* token : {"abc", "-", "+", ".", "-.e5", "e5", "inf", "nan", ",5", ""}) {
    EXPECT_TRUE(std::isnan(BothWays(token))) << token;
  }
}

}  // namespace
