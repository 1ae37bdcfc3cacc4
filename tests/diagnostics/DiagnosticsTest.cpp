// The diagnostics library gives the statuses the library's readers give, says where
// and why reading stopped (the first thing wrong, not only where the reader gave up),
// and warns of what the readers take without a word.
#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "ErrorText.h"
#include "HostTest.h"
#include "QORMisc.h"
#include "QORVriToolsDiagnostics.h"

namespace {

namespace control = qorhost::control;

class DiagnosticsTest : public qorvri::test::HostTest {};

// A sound frame (origin, then unit X, Y and Z) of the width of "1 2 3 ... 12".
const std::string kTwelve = "10 2 3 1 0 0 0 1 0 0 0 1.0\n";
const std::string kEleven = "0 0 0 1\n0 0 0 1\n0 00 00\n";

struct Expected {
  std::string bytes;
  long line;
  long column;
  const char* code;
  const char* reason;
};

// Every problem a check hands out, as "LINE:COLUMN: code: reason" ("error " before the
// code of an error).
std::vector<std::string> Problems(const std::string& path, int kind, QORTextDiagnosis& d) {
  std::vector<std::string> problems;
  QORCheckTextFile(
      path.c_str(), kind, &d,
      [](const QORTextProblem* p, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(
            std::to_string(p->line) + ":" + std::to_string(p->column) + ": " +
            (p->severity == QOR_PROBLEM_ERROR ? "error " : "") + p->code + ": " + p->reason);
      },
      &problems);
  return problems;
}

TEST_F(DiagnosticsTest, AttributesStatusAsTheReaderGivesItWithTheFirstThingWrong) {
  const Expected cases[] = {
      {"**attributes\na\tb\n**endattributes\n", 0, 0, "", ""},
      {"plain\n", 0, 0, "no-block", "no attribute: the file holds no \"**attributes\" line"},
      {"x\n**attributes\n**endattributes\n", 2, 1, "empty-block",
       "an empty block: no line between \"**attributes\" and \"**endattributes\""},
      {"**attributes\na\tb\nno tab\n**endattributes\n", 3, 1, "no-tab",
       "a line of the block without a tab"},
      // Of two such lines, the first gives the status.
      {"**attributes\na\tb\nno tab\nno more\n**endattributes\n", 3, 1, "no-tab",
       "a line of the block without a tab"},
      {"**attributes\na\tb\n\n**endattributes\n", 3, 1, "empty-line",
       "an empty line inside the block: no name and value"},
      {"**attributes\na\tb\n**attributes\n", 3, 1, "second-start",
       "a second \"**attributes\" inside the block"},
      {"**attributes\n" + std::string(140, 'x') + "\n**endattributes\n", 2, 128, "too-long",
       "longer than 127 bytes: the line has 140"},
      {"**attributes\na\tb", 2, 1, "unclosed-block",
       "the end of the file inside the block opened on line 1: no \"**endattributes\""},
      // A byte-order mark, a blank or a capital letter make a marker no marker.
      {"\xEF\xBB\xBF**attributes\na\tb\n**endattributes\n", 1, 1, "byte-order-mark",
       "a UTF-8 byte-order mark before \"**attributes\": a marker must begin its line"},
      {"**attributes \na\tb\n", 1, 13, "blank-after-marker",
       "a blank after \"**attributes\": a marker is the whole line"},
      {"**Attributes\na\tb\n**endattributes\n", 1, 1, "marker-case",
       "\"**Attributes\" is not \"**attributes\": markers are case-sensitive"},
      {"**attributes\na\tb\n**endattributes\t\n", 3, 16, "blank-after-marker",
       "a tab after \"**endattributes\": a marker is the whole line"},
      {"**attributes\na\tb\n**endattributes \n**endattributes\n", 3, 16, "blank-after-marker",
       "a blank after \"**endattributes\": a marker is the whole line"},
      // Content that is no text: the reason says so, the status is still the library's.
      {std::string("\xFF\xFE*\0*\0a\0\n\0", 10), 1, 1, "utf-16",
       "UTF-16 text (byte-order mark): the readers take 8-bit text; save the file as UTF-8"},
      // The library splits a copy that ends at a NUL byte: the tab after it is lost.
      {std::string("**attributes\nname\0\tvalue\n**endattributes\n", 41), 2, 5, "nul-byte",
       "a NUL byte ends the line before its tab"},
  };
  for (const auto& c : cases) {
    const std::string path = temp.Write("a.txt", c.bytes);
    QORListValQORUnicodeString names, values;
    const int status = QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values);
    QORTextDiagnosis d;
    EXPECT_EQ(QORDiagnoseAttributesFile(path.c_str(), &d), status) << c.bytes;
    EXPECT_EQ(d.status, status);
    EXPECT_EQ(d.line, c.line) << c.bytes;
    EXPECT_EQ(d.column, c.column) << c.bytes;
    EXPECT_STREQ(d.code, c.code) << c.bytes;
    EXPECT_STREQ(d.reason, c.reason) << c.bytes;
    EXPECT_EQ(d.kind, QOR_TEXT_ATTRIBUTES);
  }
}

TEST_F(DiagnosticsTest, AxisStatusAsTheReaderGivesItWithTheFirstThingWrong) {
  const Expected cases[] = {
      {"**axis\n" + kTwelve + "name\tn\n**endaxis\n**axis\n" + kTwelve + "**endaxis\n", 0, 0, "",
       ""},
      {"**axis\n" + kEleven, 4, 1, "missing-numbers",
       "the end of the file after 11 of the 12 numbers of the axis of line 1"},
      // A marker or a name line read as the twelfth number: named where it stands.
      {"**axis\n" + kEleven + "**endaxis\n", 5, 1, "short-axis",
       "\"**endaxis\" after 11 of the 12 numbers"},
      {"**axis\n" + kEleven + "name\tBolt\n**endaxis\n", 5, 1, "name-among-numbers",
       "a name line where the 12th number belongs"},
      {"**axis\n" + kTwelve + "**endaxis\n**axis\n1 2 3\n**axis\n", 6, 1, "axis-inside-axis",
       "\"**axis\" inside an axis: the axis of line 4 has 3 of its 12 numbers"},
      {"**axis\n" + kTwelve + "**axis\n", 3, 1, "axis-inside-axis", "\"**axis\" inside an axis"},
      {"**axis\n" + kTwelve + "\n**endaxis\n", 3, 1, "empty-line-inside-axis",
       "an empty line inside an axis: only name lines and \"**endaxis\" follow the numbers"},
      {"**axis\n" + kTwelve + "Name\tBolt\n**endaxis\n", 3, 1, "name-line-like",
       "not a name line: it must begin with \"name\" and a tab"},
      {"**axis\n" + kTwelve + "name Bolt\n**endaxis\n", 3, 1, "name-line-like",
       "not a name line: it must begin with \"name\" and a tab"},
      {"**axis\n" + kTwelve + "**endaxis \n", 3, 10, "blank-after-marker",
       "a blank after \"**endaxis\": a marker is the whole line"},
      {"**axis\n" + kTwelve, 2, 1, "unclosed-axis",
       "the end of the file inside the axis opened on line 1: no \"**endaxis\""},
      {"\xEF\xBB\xBF**axis\n" + kTwelve + "**endaxis\n", 1, 1, "byte-order-mark",
       "a UTF-8 byte-order mark before \"**axis\": a marker must begin its line"},
      {"**endaxis\n", 1, 1, "end-outside-axis", "\"**endaxis\" outside an axis"},
  };
  for (const auto& c : cases) {
    const std::string path = temp.Write("axis.txt", c.bytes);
    int count = 0;
    QORRawCollPV axes;
    const int status = QORMisc::GetAxis(path.c_str(), count, axes, nullptr);
    for (int i = 1; i <= count; ++i) delete[] static_cast<double*>(axes[i]);
    QORTextDiagnosis d;
    EXPECT_EQ(QORDiagnoseAxisFile(path.c_str(), &d), status) << c.bytes;
    EXPECT_EQ(d.line, c.line) << c.bytes;
    EXPECT_EQ(d.column, c.column) << c.bytes;
    EXPECT_STREQ(d.code, c.code) << c.bytes;
    EXPECT_STREQ(d.reason, c.reason) << c.bytes;
    EXPECT_EQ(d.items, status == 0 ? count : 0) << c.bytes;
  }
}

// Lines "key1\tvalue" to "keyN\tvalue", one entry each.
std::string ManyEntries(int n) {
  std::string lines;
  for (int i = 1; i <= n; ++i) lines += "key" + std::to_string(i) + "\tvalue\n";
  return lines;
}

TEST_F(DiagnosticsTest, WarnsOfWhatTheReaderTakesWithoutAWord) {
#if defined(_WIN32)
  // A reader on Windows stops at a Ctrl-Z and never sees it.
  const std::vector<std::string> ctrlZ;
#else
  const std::vector<std::string> ctrlZ = {
      "2:1: ctrl-z: a Ctrl-Z byte (0x1A): the Windows runtime ends a text file there, so a "
      "reader on Windows gets nothing of the file after it"};
#endif
  const struct {
    std::string bytes;
    int kind;
    int status;
    std::vector<std::string> warnings;
  } cases[] = {
      {"**axis\n0 0 0\n1 x 0\n0 1 0\n0 0 1\n**endaxis\n",
       QOR_TEXT_AXIS,
       0,
       // The frame it makes is judged too: a NaN is no number of a frame.
       {"1:1: frame-not-finite: numbers that are not finite: the 5th (y of X)",
        "3:3: not-a-number: \"x\" is not a number: the 5th number of the axis gets no value "
        "(NaN)"}},
      {"**axis\n0,5 0 0 inf 0x10 0\n0 1 0 1e999 0 5kg\n**endaxis\n",
       QOR_TEXT_AXIS,
       0,
       // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): lines cut in two, not lists
       {"1:1: frame-not-finite: numbers that are not finite: the 4th (x of X), the 10th (x of "
        "Z)",
        "2:1: decimal-comma: \"0,5\" read as 0: the decimal separator is \".\"",
        "2:9: not-a-number: \"inf\" is not a number: the 4th number of the axis gets no value "
        "(NaN)",
        "2:13: hexadecimal: \"0x10\" read as 0: hexadecimal numbers are not read",
        "3:7: out-of-range: \"1e999\" is too large: read as infinity",
        "3:15: trailing-characters: \"5kg\" read as 5: the rest of the token is ignored"}},
      // An axis closed by a second "**endaxis" passes, but its twelfth number was the first.
      {"**axis\n" + kEleven + "**endaxis\n**endaxis\n",
       QOR_TEXT_AXIS,
       0,
       {"5:1: short-axis: \"**endaxis\" after 11 of the 12 numbers: it was read as a number "
        "(NaN)"}},
      // An "**axis" with a blank after it opens nothing: its axis is passed over.
      {"Name\tx\n**axis \n" + kTwelve,
       QOR_TEXT_AXIS,
       0,
       {"1:1: name-line-like: not a name line: it must begin with \"name\" and a tab; the name "
        "is not read",
        "2:7: error blank-after-marker: a blank after \"**axis\": a marker is the whole line; "
        "the axis after it is not read"}},
      // Outside an axis a blank after "name" makes words, not a name line gone wrong.
      {"name Bolt\n**axis\n" + kTwelve + "**endaxis\n", QOR_TEXT_AXIS, 0, {}},
      // Each line of the block without a tab is an error; one cause found twice (the line,
      // and the unclosed block it left) is one.
      {"**attributes\na\tb\nno tab\nno more\n**endattributes\n",
       QOR_TEXT_ATTRIBUTES,
       1,
       {"3:1: error no-tab: a line of the block without a tab",
        "4:1: error no-tab: a line of the block without a tab"}},
      {"**attributes\na\tb\n**endattributes \n",
       QOR_TEXT_ATTRIBUTES,
       3,
       {"3:16: error blank-after-marker: a blank after \"**endattributes\": a marker is the "
        "whole line"}},
      // What the library passes over without a word: a second block, an over-long line
      // outside an axis, a carriage return in a value, a byte-order mark in a key.
      {"**attributes\na\tb\r\r\n**endattributes\n**attributes\nc\td\n**endattributes\n",
       QOR_TEXT_ATTRIBUTES,
       0,
       {"2:4: carriage-return-in-value: a carriage return ends the value and is part of it (a "
        "line end of two carriage returns and a line feed?)",
        "4:1: second-block: a second block: the library reads only the first, closed on line 3"}},
      // A carriage return inside a line (a file half-converted from old Mac line ends)
      // fuses what stands on both sides into one pair.
      {"**attributes\nA\t1\rB\t2\n**endattributes\n",
       QOR_TEXT_ATTRIBUTES,
       0,
       {"2:2: tab-in-name: more than one tab: the split is at the last one, so the name holds "
        "this tab and the text after it",
        "2:4: carriage-return-in-line: a carriage return inside the line: the reader ends no "
        "line there, so the text on both sides makes one name and value (old Mac line ends?)"}},
      {"name\t" + std::string(130, 'n') + "\n**axis\n" + kTwelve + "**endaxis\n",
       QOR_TEXT_AXIS,
       0,
       {"1:128: too-long: longer than 127 bytes: the line has 135; the library passes "
        "over it (a name line there gives no name)"}},
      {"\xEF\xBB\xBFMaterial\tMAT\nPart\tP\n",
       QOR_TEXT_CORRESPONDENCE,
       0,
       {"1:1: error byte-order-mark: a UTF-8 byte-order mark begins the key: the key holds it "
        "and matches no name; save the file without it"}},
      // Read as a table, words without a tab map nothing.
      {"Names of the flange translator\n\n  \n",
       QOR_TEXT_CORRESPONDENCE,
       0,
       {"0:0: error no-entry: no line gives an entry (a name, a tab, its target): the table "
        "maps no name"}},
      // A NUL byte in the first block makes binary data; further on, a line loses its rest.
      {ManyEntries(1000) + std::string("Part\0x\tP\n", 9),
       QOR_TEXT_CORRESPONDENCE,
       0,
       {"1001:5: nul-byte: a NUL byte ends the line here: the rest of it is lost"}},
      {std::string("**attributes\na\tb\0c\n**endattributes\n", 35),
       QOR_TEXT_ATTRIBUTES,
       0,
       {"2:4: nul-byte: a NUL byte ends the value here: the rest of the line is lost"}},
      {"MATERIAL\tMAT\n\x1A", QOR_TEXT_CORRESPONDENCE, 0, ctrlZ},
      // A name line loses what follows a NUL byte, and keeps a carriage return left before
      // its line end, as a value does.
      {std::string("**axis\n10 2 3 1 0 0 0 1 0 0 0 1.0\nname\tFlange\0 left\n**endaxis\n", 62),
       QOR_TEXT_AXIS,
       0,
       {"3:12: nul-byte: a NUL byte ends the name here: the rest of the line is lost"}},
      // An editor's byte-order mark makes the first name line none.
      {"\xEF\xBB\xBFname\tWorld\n**axis\n" + kTwelve + "**endaxis\n",
       QOR_TEXT_AXIS,
       0,
       {"1:1: byte-order-mark: a UTF-8 byte-order mark before \"name\": the line is no name "
        "line, so its name is not read; save the file without it"}},
      {"name\tWorld\r\r\n**axis\n" + kTwelve + "**endaxis\n",
       QOR_TEXT_AXIS,
       0,
       {"1:11: carriage-return-in-value: a carriage return ends the name and is part of it (a "
        "line end of two carriage returns and a line feed?)"}},
      // Entries the lookup never gives as written: a key with a backslash (names are
      // looked up by their base name) and a target ending in a carriage return.
      {"  C:\\attr\\Material\tMAT\nPart\tPART_NO\r\r\nSurface\t S\r \n",
       QOR_TEXT_CORRESPONDENCE,
       0,
       {"1:5: backslash-in-key: a backslash in the key: a name is looked up by its base name, "
        "the text after its last backslash, so this key matches no name",
        "2:13: carriage-return-in-value: a carriage return ends the target and is part of it "
        "(a line end of two carriage returns and a line feed?)",
        "3:11: carriage-return-in-value: a carriage return ends the target and is part of it "
        "(a line end of two carriage returns and a line feed?)"}},
      {"A\tx\n\nno tab\n\tnokey\nb\tB\na\ty\n" + std::string(130, 'k') + "\tlong\n",
       QOR_TEXT_CORRESPONDENCE,
       0,
       {"4:1: empty-key: nothing before the tab: the line gives no entry",
        "6:1: repeated-key: the key \"a\" is the key \"A\" of line 1 (keys match whatever the "
        "case): only the first counts",
        "7:128: too-long: longer than 127 bytes: the line has 135; it is skipped"}},
  };
  for (const auto& c : cases) {
    const std::string path = temp.Write("w.txt", c.bytes);
    QORTextDiagnosis d;
    EXPECT_THAT(Problems(path, c.kind, d), ::testing::ElementsAreArray(c.warnings)) << c.bytes;
    EXPECT_EQ(d.status, c.status) << c.bytes;
    EXPECT_EQ(d.warnings + d.errors, static_cast<int>(c.warnings.size()));
  }
}

TEST_F(DiagnosticsTest, TellsTheKindFromTheContent) {
  const struct {
    std::string bytes;
    int kind;
  } cases[] = {
      {"header\n**attributes\na\tb\n**endattributes\n", QOR_TEXT_ATTRIBUTES},
      {"\xEF\xBB\xBF**attributes \n", QOR_TEXT_ATTRIBUTES},
      {"**endaxis\n", QOR_TEXT_AXIS},
      {"text\n**Axis\n", QOR_TEXT_AXIS},
      {"name\tWorld\n", QOR_TEXT_AXIS},
      {"MATERIAL\tMATERIAL_NAME\n", QOR_TEXT_CORRESPONDENCE},
      {"just words\n", QOR_TEXT_UNKNOWN},
      {"", QOR_TEXT_UNKNOWN},
      // No text the readers take tells no kind, whatever it holds.
      {std::string("\xFF\xFEn\0a\0m\0e\0\t\0x\0\n\0", 16), QOR_TEXT_UNKNOWN},
      {std::string("a\tb\n\0\1\2", 7), QOR_TEXT_UNKNOWN},
      {"a\tb\n\x01\x02\x03\x04", QOR_TEXT_UNKNOWN},
      // Binary data from more than one control character in 32 bytes: two in 64 bytes
      // are still text, two in 63 are not.
      {"k\t" + std::string(59, 'v') + "\x01\x01\n", QOR_TEXT_CORRESPONDENCE},
      {"k\t" + std::string(58, 'v') + "\x01\x01\n", QOR_TEXT_UNKNOWN},
      {"a\tb\rc\td\r", QOR_TEXT_UNKNOWN},
      // A short table that ends with the DOS end-of-file byte is still text.
      {"MATERIAL\tMAT\n\x1A", QOR_TEXT_CORRESPONDENCE},
  };
  for (const auto& c : cases) {
    const std::string path = temp.Write("k.txt", c.bytes);
    EXPECT_EQ(QORGuessTextFileKind(path.c_str()), c.kind) << c.bytes;
    QORTextDiagnosis d;
    QORCheckTextFile(path.c_str(), QOR_TEXT_UNKNOWN, &d, nullptr, nullptr);
    if (c.kind == QOR_TEXT_UNKNOWN) {
      // One error: of no known kind, or what the content is instead of text.
      EXPECT_EQ(d.status, 3);
      EXPECT_EQ(d.errors, 1) << c.bytes;
      EXPECT_NE(d.code[0], '\0');
    } else {
      EXPECT_EQ(d.kind, c.kind) << c.bytes;
    }
  }
  EXPECT_EQ(QORGuessTextFileKind(temp.File("missing").c_str()), -1);
}

TEST_F(DiagnosticsTest, FilesThatCannotBeReadGiveTheSystemsReason) {
  QORTextDiagnosis d;
  EXPECT_EQ(QORDiagnoseAttributesFile(temp.File("missing").c_str(), &d), 2);
  EXPECT_STREQ(d.code, "cannot-open");
  EXPECT_EQ(d.system_error, ENOENT);
  EXPECT_EQ(std::string(d.reason),
            std::string("cannot open: ") + qorvri::platform::ErrorText(ENOENT).c_str());
  // A folder: the library gives 2, and the reason is the system's, whatever it is.
  EXPECT_EQ(QORDiagnoseAxisFile(temp.path().string().c_str(), &d), 2);
  EXPECT_NE(d.system_error, 0);
  const std::string reason = d.reason;
  EXPECT_TRUE(reason.rfind("cannot open: ", 0) == 0 || reason.rfind("cannot read: ", 0) == 0)
      << reason;
  EXPECT_GT(reason.size(), std::strlen("cannot open: "));
  EXPECT_EQ(QORDiagnoseAttributesFile(nullptr, &d), 1);
  EXPECT_STREQ(d.code, "no-path");
  EXPECT_EQ(QORDiagnoseAttributesFile("x", nullptr), -1);
}

TEST_F(DiagnosticsTest, CorrespondenceEntriesAndSkippedLines) {
  const std::string path =
      temp.Write("names.txt", "a\tA\n\nno tab\n" + std::string(130, 'x') + "\tlong\nb\tB\n");
  QORTextDiagnosis d;
  EXPECT_EQ(QORDiagnoseCorrespondenceFile(path.c_str(), &d), 0);
  EXPECT_EQ(d.items, 2);
  EXPECT_EQ(d.extra, 1);
  EXPECT_EQ(d.warnings, 1);
  EXPECT_STREQ(d.reason, "");

  // The path is resolved as the library resolves it.
  control::DefineDLName("NAMES", temp.path().string());
  control::SetSupportDLName(1);
  EXPECT_EQ(QORDiagnoseCorrespondenceFile("NAMES\\names.txt", &d), 0);
  EXPECT_EQ(d.items, 2);
}

}  // namespace
