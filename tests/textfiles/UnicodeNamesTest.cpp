// The readers and the writer on files and folders named in any script: the same
// table passes on Linux and on Windows, where the names go to the system as UTF-16.
#include <gmock/gmock.h>

#include <string>

#include "HostLists.h"
#include "HostTest.h"
#include "QORHostControl.h"
#include "QORHostFiles.h"
#include "QORMisc.h"
#include "TempDir.h"
#include "UnicodeNames.h"

namespace {

using qorvri::test::kUnicodeNames;
using qorvri::test::ListOf;
using qorvri::test::ReadFile;
using qorvri::test::ScriptName;
using qorvri::test::TextsOf;
using qorvri::test::UnicodeName;
using ::testing::ElementsAre;
namespace control = qorhost::control;

class UnicodeNames : public qorvri::test::HostTest,
                     public ::testing::WithParamInterface<UnicodeName> {
 protected:
  // A file of the row's name in a folder of the row's name.
  std::string Write(const std::string& extension, const std::string& bytes) {
    temp.Directory(GetParam().directory);
    return temp.Write(GetParam().directory + "/" + GetParam().file + extension, bytes);
  }
};

TEST_P(UnicodeNames, TheAttributesReaderOpensTheFile) {
  const std::string path = Write(".txt", "**attributes\n" + GetParam().file + "\t" +
                                             GetParam().directory + "\n**endattributes\n");
  QORListValQORUnicodeString names, values;
  EXPECT_EQ(QORMisc::GetListOfAttributes(path.c_str(), names, values), 0) << path;
  EXPECT_THAT(TextsOf(names), ElementsAre(GetParam().file));
  EXPECT_THAT(TextsOf(values), ElementsAre(GetParam().directory));
}

TEST_P(UnicodeNames, TheAxisReaderOpensTheFile) {
  const std::string path = Write(".axis", "**axis\n1 2 3 4 5 6 7 8 9 10 11 12\n**endaxis\n");
  int count = 0;
  QORRawCollPV axes;
  EXPECT_EQ(QORMisc::GetAxis(QORUnicodeString(path.c_str()), count, axes, nullptr), 0) << path;
  ASSERT_EQ(count, 1);
  const double* record = static_cast<double*>(axes[1]);
  EXPECT_EQ(record[0], 1);
  EXPECT_EQ(record[11], 12);
  delete[] record;
}

TEST_P(UnicodeNames, TheWriterWritesIntoTheTemporaryFolder) {
  const std::string folder = temp.Directory(GetParam().directory);
  control::SetTempDirectory(folder);
  QORUnicodeString made;
  EXPECT_EQ(QORMisc::CreateExtPropFile(ListOf({GetParam().file}), ListOf({"v"}), made), 0);
  char expected[QOR_MAX_PATH];
  QORMakePath(folder.c_str(), "ExternalProperties.txt", expected);
  EXPECT_STREQ(made.ConvertToChar(), expected);
#if defined(_WIN32)
  EXPECT_EQ(ReadFile(expected), GetParam().file + "\tv\r\n");
#else
  EXPECT_EQ(ReadFile(expected), GetParam().file + "\tv\n");
#endif
}

INSTANTIATE_TEST_SUITE_P(Scripts, UnicodeNames, ::testing::ValuesIn(kUnicodeNames), ScriptName());

// A name that is not UTF-8 names no file: it reads as a missing file, and on Windows is
// not taken for the character its byte stands for in the ANSI code page ("ÿ").
TEST(NotUtf8, ANameThatIsNotUtf8ReadsAsAMissingFile) {
  qorvri::test::TempDir temp;
  const std::string attributes = "**attributes\na\tb\n**endattributes\n";
  temp.Write("\xc3\xbf.txt", attributes);
  const std::string invalid = temp.File("") + "\xff.txt";
  QORListValQORUnicodeString names, values;
  EXPECT_EQ(QORMisc::GetListOfAttributes(temp.File("missing.txt").c_str(), names, values), 2);
  EXPECT_EQ(QORMisc::GetListOfAttributes(invalid.c_str(), names, values), 2);
  EXPECT_EQ(names.Size(), 0);
  int count = 0;
  QORRawCollPV axes;
  EXPECT_EQ(QORMisc::GetAxis(invalid.c_str(), count, axes, nullptr), 2);
}

}  // namespace
