// The tool as a process: --help, info, the JSON form of every answer, exit statuses
// and the messages of a wrong command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#if defined(__linux__)
#  include <sys/wait.h>
#endif

#include "Commands.h"
#include "JsonChecker.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using qorvri::test::Json;
using qorvri::test::RunTool;
using qorvri::test::TempDir;

Json ParsedOutput(const std::string& out) {
  Json value;
  std::string error;
  EXPECT_TRUE(ParseJson(out, value, error)) << error << " in:\n" << out;
  EXPECT_EQ(value.kind, Json::Kind::Object);
  return value;
}

TEST(ToolFrame, HelpListsEveryCommandOptionAndSetting) {
  TempDir temp;
  for (const auto& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"info", "--help"}}) {
    const auto result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 0);
    for (const auto& command : qorvri::tool::AllCommands())
      EXPECT_NE(result.out.find(std::string("\n  ") + command.name), std::string::npos)
          << command.name;
    for (const char* text :
         {"--json", "--temp DIR", "--dlname NAME=DIR", "--support-dlname", "--trace",
          "QORHOST_TEMP_DIRECTORY", "QORHOST_SUPPORT_DLNAME", "QORHOST_DLNAMES",
          "QORHOST_LOCK_PART", "QORHOST_TRANSLATOR_MODE", "QORHOST_TRACE", "QORHOST_STORAGE",
          "TALVEXATTRIBUTECORRESPONDENCE", "QORTemp", "exit status"})
      EXPECT_NE(result.out.find(text), std::string::npos) << text;
  }
}

TEST(ToolFrame, Info) {
  TempDir temp;
  auto result = RunTool({"info"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("version: " QORVRI_EXPECTED_VERSION "\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("marker: 1\n"), std::string::npos);
  EXPECT_NE(result.out.find("platform: "), std::string::npos);

  result = RunTool({"info", "--json"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  const Json info = ParsedOutput(result.out);
  EXPECT_EQ(info["command"].string, "info");
  EXPECT_EQ(info["version"].string, QORVRI_EXPECTED_VERSION);
  EXPECT_EQ(info["marker"].number, 1);
  EXPECT_EQ(info["exit_status"].number, 0);
  EXPECT_FALSE(info["platform"].string.empty());
}

TEST(ToolFrame, WrongCommandLines) {
  TempDir temp;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"info", "extra"}, "info takes no arguments"},
      {{"--dlname", "NODIR", "info"}, "--dlname wants NAME=DIR, not \"NODIR\""},
      {{"--dlname", "=dir", "info"}, "--dlname wants NAME=DIR"},
      {{"info", "--temp"}, "option --temp needs a value"},
      {{"--json=yes", "info"}, "option --json takes no value"},
  };
  for (const Case& c : cases) {
    auto result = RunTool(c.args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;

    auto args = c.args;
    args.insert(args.begin(), "--json");
    result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 64);
    const Json report = ParsedOutput(result.out);
    EXPECT_NE(report["error"].string.find(c.message), std::string::npos) << result.out;
    EXPECT_EQ(report["exit_status"].number, 64);
  }
}

TEST(ToolFrame, OutputThatCannotBeWrittenIsAFailure) {
#if defined(__linux__)
  TempDir temp;
  const std::string err = temp.File("err.txt");
  for (const char* args : {" info", " check /dev/null", " --json attributes /dev/null"}) {
    const std::string command =
        std::string("'") + QORVRI_TOOL_PATH + "'" + args + " >/dev/full 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 74) << args;
    // It says so, with the system's reason.
    EXPECT_NE(qorvri::test::ReadFile(err).find("qorvri: cannot write the output: "),
              std::string::npos)
        << qorvri::test::ReadFile(err);
  }
#else
  GTEST_SKIP() << "needs /dev/full";
#endif
}

}  // namespace

namespace {

TEST(ToolFrame, DemoRunsEveryStepAsExpectedInAFolderOfItsOwn) {
  TempDir temp;
  const auto tmp = qorvri::test::TemporaryDirectoryIs(temp.path().string());
  // Two runs one after the other (as two users would) each get a fresh folder.
  std::string folders[2];
  for (std::string& folder : folders) {
    const auto result =
        RunTool({"--json", "demo", qorvri::test::SamplesDir()}, temp.path().string(), {tmp});
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    const Json report = ParsedOutput(result.out);
    folder = report["output_folder"].string;
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), temp.path());
    EXPECT_EQ(std::filesystem::path(folder).filename().string().compare(0, 12, "qorvri-demo-"), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "axes.svg"));
    ASSERT_FALSE(report["steps"].items.empty());
    for (const Json& step : report["steps"].items) {
      EXPECT_FALSE(step.Has("unexpected")) << step["run"].string;
      EXPECT_EQ(step["run"].string.compare(0, 7, "qorvri "), 0);
    }
  }
  EXPECT_NE(folders[0], folders[1]);
#if !defined(_WIN32)
  const auto perms = std::filesystem::status(folders[0]).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
#endif
  EXPECT_EQ(RunTool({"demo", temp.File("no-samples")}, temp.path().string()).exitStatus, 64);
}

}  // namespace

namespace {

TEST(ToolFrame, FlagThroughTheHostDictionary) {
  TempDir temp;
  auto result = RunTool({"--json", "flag"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  const Json report = ParsedOutput(result.out);
  EXPECT_EQ(report["result"].number, 0);
  EXPECT_EQ(report["result_name"].string, "S_OK");
  for (const char* operation : {"flag", "flag_list"}) {
    ASSERT_EQ(report[operation].items.size(), 1u) << operation;
    EXPECT_EQ(report[operation][0].string, "Crossmod RVX7");
  }
  result = RunTool({"flag"}, temp.path().string());
  EXPECT_NE(result.out.find("flag:\n  Crossmod RVX7\n"), std::string::npos) << result.out;
  EXPECT_EQ(RunTool({"flag", "x"}, temp.path().string()).exitStatus, 64);
}

}  // namespace
