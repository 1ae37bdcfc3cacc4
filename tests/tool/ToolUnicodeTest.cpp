// qorvri run as a process with arguments that name files and folders in any script:
// what it reads, writes and prints is the same UTF-8 on Linux and on Windows.
#include <gmock/gmock.h>

#include <string>

#include "TempDir.h"
#include "ToolRunner.h"
#include "UnicodeNames.h"

namespace {

using qorvri::test::JsonOf;
using qorvri::test::kUnicodeNames;
using qorvri::test::ReadFile;
using qorvri::test::RunTool;
using qorvri::test::Sample;
using qorvri::test::ScriptName;
using qorvri::test::TempDir;
using qorvri::test::UnicodeName;
using ::testing::HasSubstr;

// Each test gets a fresh fixture, so no run sees files left by another. Its parameter supplies a
// folder name and a file name, which the tests put into paths, file contents and arguments.
class ToolUnicode : public ::testing::TestWithParam<UnicodeName> {
 protected:
  // Runs before each test body; In() needs the folder set here.
  void SetUp() override { folder = temp.Directory(GetParam().directory); }
  // Joins with a forward slash on Windows too. Tests compare reported paths with this exact
  // string, so the tool must echo a path as it was given.
  std::string In(const std::string& name) const { return folder + "/" + name; }
  TempDir temp;
  std::string folder;
};

TEST_P(ToolUnicode, Attributes) {
  const std::string file = In(GetParam().file + ".txt");
  // The names serve as content as well as path: the file name before the tab becomes the
  // attribute's name, the folder name after it the value, which makes exactly one pair.
  temp.Write(
      GetParam().directory + "/" + GetParam().file + ".txt",
      "**attributes\n" + GetParam().file + "\t" + GetParam().directory + "\n**endattributes\n");
  auto result = RunTool({"--json", "attributes", file}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  auto report = JsonOf(result);
  EXPECT_EQ(report["file"].string, file);
  // Asserted, not merely expected, because the next lines index the first item.
  ASSERT_EQ(report["attributes"].items.size(), 1u) << result.out;
  EXPECT_EQ(report["attributes"][0]["name"].string, GetParam().file);
  EXPECT_EQ(report["attributes"][0]["value"].string, GetParam().directory);

  // The same file again without --json, to cover the plain text report.
  result = RunTool({"attributes", file}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_THAT(result.out, HasSubstr("file: " + file + "\n"));
  EXPECT_THAT(result.out, HasSubstr(GetParam().file));
}

TEST_P(ToolUnicode, AxisWritesThePictureWhereAsked) {
  const std::string svg = In(GetParam().file + ".svg");
  const auto result =
      RunTool({"--json", "axis", Sample("axes.txt"), "--svg", svg}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  // On success the report repeats the --svg argument; had nothing been drawn, this field would
  // hold a reason instead.
  EXPECT_EQ(JsonOf(result)["svg"].string, svg);
  EXPECT_THAT(ReadFile(svg), HasSubstr("<svg"));
}

TEST_P(ToolUnicode, CopyCopiesBetweenTheNames) {
  const std::string source =
      temp.Write(GetParam().directory + "/" + GetParam().file + ".prt", "bytes\n");
  // The added blank and parentheses must also reach the tool within one argument.
  const std::string target = In(GetParam().file + " (2).prt");
  const auto result = RunTool({"--json", "copy", source, target}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  const auto report = JsonOf(result);
  EXPECT_EQ(report["source"].string, source);
  EXPECT_EQ(report["target"].string, target);
  EXPECT_EQ(ReadFile(target), "bytes\n");
}

// A setting in the environment is UTF-8 too: the host's temporary folder by that name.
TEST_P(ToolUnicode, ExtPropsWritesIntoTheFolderTheEnvironmentNames) {
  const auto result = RunTool({"--json", "extprops", GetParam().file + "=v"}, temp.path().string(),
                              {{"QORHOST_TEMP_DIRECTORY", folder}});
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  const std::string made = JsonOf(result)["path"].string;
  // Compared as paths, not text, so the separator before the file name may differ.
  EXPECT_EQ(qorvri::test::NativePath(made),
            qorvri::test::NativePath(folder) / "ExternalProperties.txt");
#if defined(_WIN32)
  // The file has CRLF line ends here, so ReadFile must keep the carriage return.
  EXPECT_EQ(ReadFile(made), GetParam().file + "\tv\r\n");
#else
  EXPECT_EQ(ReadFile(made), GetParam().file + "\tv\n");
#endif
}

// Runs every test above once per entry of kUnicodeNames. Googletest needs the suffixes from
// ScriptName to be unique.
INSTANTIATE_TEST_SUITE_P(Scripts, ToolUnicode, ::testing::ValuesIn(kUnicodeNames), ScriptName());

}  // namespace
