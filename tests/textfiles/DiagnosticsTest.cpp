// The diagnostics library gives the statuses the library's readers give, and says
// where and why reading stopped.
#include <gmock/gmock.h>

#include <string>

#include "HostTest.h"
#include "QORMisc.h"
#include "QORVriToolsDiagnostics.h"

namespace {

namespace control = qorhost::control;

// The attribute and axis tests run the real reader and the diagnosis on the same file and compare
// the two statuses, so a change to a reader's status must be matched in the diagnosis.
class DiagnosticsTest : public qorvri::test::HostTest {};

// One axis takes twelve numbers. The closing newline lets a case append a name line or end marker
// directly.
const std::string kTwelve = "1 2 3 4 5 6 7 8 9 10 11 12\n";

TEST_F(DiagnosticsTest, AttributesStatusAsTheReaderGivesItWithItsReason) {
  const struct {
    std::string bytes;
    // Counted from 1, with 0 when no single line is to blame: "no tab" is the third line of its
    // file, while "plain" lacks a block altogether and gives 0.
    long line;
    const char* reason;
  } cases[] = {
      {"**attributes\na\tb\n**endattributes\n", 0, ""},
      {"plain\n", 0, "no attribute: the file holds no block, or an empty one"},
      {"**attributes\na\tb\nno tab\n**endattributes\n", 3, "a line of the block without a tab"},
      {"**attributes\na\tb\n**attributes\n", 3, "a second \"**attributes\" inside the block"},
      {"**attributes\n" + std::string(140, 'x') + "\n**endattributes\n", 2,
       "longer than 127 characters"},
      {"**attributes\na\tb", 2, "the end of the file inside the block"},
  };
  for (const auto& c : cases) {
    const std::string path = temp.Write("a.txt", c.bytes);
    QORListValQORUnicodeString names, values;
    // The expected status comes from the reader itself; the table fixes only line and reason.
    const int status = QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values);
    QORTextDiagnosis d;
    EXPECT_EQ(QORDiagnoseAttributesFile(path.c_str(), &d), status) << c.bytes;
    EXPECT_EQ(d.status, status);
    EXPECT_EQ(d.line, c.line) << c.bytes;
    EXPECT_STREQ(d.reason, c.reason) << c.bytes;
  }
  QORTextDiagnosis d;
  EXPECT_EQ(QORDiagnoseAttributesFile(temp.File("missing").c_str(), &d), 2);
  EXPECT_STREQ(d.reason, "the file cannot be opened");
  // A null path gives 1, apart from the 2 of a file that cannot be opened; a null diagnosis gives
  // -1.
  EXPECT_EQ(QORDiagnoseAttributesFile(nullptr, &d), 1);
  EXPECT_EQ(QORDiagnoseAttributesFile("x", nullptr), -1);
}

TEST_F(DiagnosticsTest, AxisStatusAsTheReaderGivesItWithItsReason) {
  const struct {
    std::string bytes;
    long line;
    const char* reason;
    int items;
  } cases[] = {
      {"**axis\n" + kTwelve + "name\tn\n**endaxis\n**axis\n" + kTwelve + "**endaxis\n", 0, "", 2},
      {"**axis\n1 2 3 4\n5 6 7 8\n9 10 11\n", 4, "11 numbers before the end of the file", 0},
      {"**axis\n" + kTwelve + "\n**endaxis\n", 3,
       "a line inside an axis that is neither a name line nor \"**endaxis\"", 0},
      {"**endaxis\n", 1, "\"**endaxis\" outside an axis", 0},
  };
  for (const auto& c : cases) {
    const std::string path = temp.Write("axis.txt", c.bytes);
    int count = 0;
    QORRawCollPV axes;
    const int status = QORMisc::GetAxis(path.c_str(), count, axes, nullptr);
    // The caller owns the records. They are held as untyped pointers, indexed from 1, and must be
    // cast back to double* for delete[].
    for (int i = 1; i <= count; ++i) delete[] static_cast<double*>(axes[i]);
    QORTextDiagnosis d;
    EXPECT_EQ(QORDiagnoseAxisFile(path.c_str(), &d), status) << c.bytes;
    EXPECT_EQ(d.line, c.line) << c.bytes;
    EXPECT_STREQ(d.reason, c.reason) << c.bytes;
    EXPECT_EQ(d.items, c.items) << c.bytes;
  }
  QORTextDiagnosis d;
  // The path is a directory, which exists but cannot be read as a file.
  EXPECT_EQ(QORDiagnoseAxisFile(temp.path().string().c_str(), &d), 2);
}

TEST_F(DiagnosticsTest, CorrespondenceEntriesAndSkippedLines) {
  const std::string path =
      temp.Write("names.txt", "a\tA\n\nno tab\n" + std::string(130, 'x') + "\tlong\nb\tB\n");
  QORTextDiagnosis d;
  EXPECT_EQ(QORDiagnoseCorrespondenceFile(path.c_str(), &d), 0);
  EXPECT_EQ(d.items, 2);
  // Only the overlong fourth line counts as extra; the empty line and the one without a tab do
  // not, and none of them makes the status fail.
  EXPECT_EQ(d.extra, 1);
  EXPECT_EQ(d.line, 4);
  EXPECT_STREQ(d.reason, "skipped: longer than 127 characters");

  // The path is resolved as the library resolves it.
  control::DefineDLName("NAMES", temp.path().string());
  // With the switch on, the leading NAMES stands for the temporary directory, so the same two
  // entries are found.
  control::SetSupportDLName(1);
  EXPECT_EQ(QORDiagnoseCorrespondenceFile("NAMES\\names.txt", &d), 0);
  EXPECT_EQ(d.items, 2);
}

}  // namespace
