// The tool as a process: --help, info, the JSON form of every answer, exit statuses
// and the messages of a wrong command line.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#if defined(__linux__)
#  include <sys/wait.h>
#endif

#include "Commands.h"
#include "Environment.h"
#include "ErrorText.h"
#include "InputFile.h"
#include "JsonChecker.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using qorvri::test::Json;
using qorvri::test::RunTool;
using qorvri::test::TempDir;

// Takes the whole of standard output as one JSON object, so a stray line before or after the
// report fails the parse. Both checks are EXPECTs: a failure is recorded with the text, and the
// caller goes on with whatever the value holds then.
Json ParsedOutput(const std::string& out) {
  Json value;
  std::string error;
  EXPECT_TRUE(ParseJson(out, value, error)) << error << " in:\n" << out;
  EXPECT_EQ(value.kind, Json::Kind::Object);
  return value;
}

TEST(ToolFrame, HelpListsEveryCommandOptionAndSetting) {
  TempDir temp;
  // The global help is a success however it is asked for, even by "help" with a name that is no
  // command: exit status 0 and the full list.
  for (const auto& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"help", "nosuch"}}) {
    const auto result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 0);
    // The line break and two blanks tie the name to the start of a line of the list, so a command
    // that is mentioned in running text alone does not count. The names come from the tool's own
    // table: a new command is covered without a change here.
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

// "qorvri CMD --help" is that command's own help: its usage, its arguments and options,
// and its exit statuses, never the whole of the global help.
TEST(ToolFrame, EachCommandHasItsOwnHelp) {
  TempDir temp;
  // The texts keep the blanks around an option or a status: "  --names " is found where the option
  // is listed with its indent, not where a sentence mentions it between single blanks.
  struct Case {
    const char* command;
    std::vector<std::string> says;  // besides the usage line and "exit status:"
  } cases[] = {
      {"info", {"  0   always\n"}},
      {"check",
       {"  --kind KIND ", "  --strict         warnings count as errors for the exit status",
        "  --no-recurse ", "  --quiet ", "  --color WHEN ", "  --config FILE ", "  --select CODES ",
        "  --tolerance T ", "  --format FORMAT ",
        "  1   a file has an error (or, with --strict, a warning)\n",
        "  2   a file could not be read\n"}},
      {"rules", {"  --format FORMAT ", "markdown"}},
      {"rule", {"  CODE "}},
      {"attributes", {"  3   a format error"}},
      {"axis",
       {"  --names ", "  --svg OUT.svg ", "- writes\n", "  73  the picture cannot be written\n"}},
      {"extprops", {"  --from FILE ", "neither may hold a tab", "  2   FILE cannot be opened"}},
      {"name", {"  --table FILE "}},
      {"unquote", {"  NAME "}},
      {"path", {"  PATH "}},
      {"copy", {"  1   the host's copy failed"}},
      {"find", {"  --search-order DIRS"}},
      {"flag", {"  1   a failed result code\n"}},
      {"demo",
       {"  1   a step did not, or the folder it wrote into cannot be removed\n",
        "  73  no folder can be made"}},
  };
  // A command added to the tool without a row here stops the test at this line. Just the counts
  // are compared; that a row names a real command is seen by FindCommand below.
  ASSERT_EQ(std::size(cases), qorvri::tool::AllCommands().size());
  for (const Case& c : cases) {
    // Three spellings of one request; each must give the same help, with the option before or
    // after the command.
    for (const auto& args :
         {std::vector<std::string>{c.command, "--help"}, {"-h", c.command}, {"help", c.command}}) {
      SCOPED_TRACE(args[0] + " " + args[1]);
      const auto result = RunTool(args, temp.path().string());
      EXPECT_EQ(result.exitStatus, 0);
      const qorvri::tool::Command* command = qorvri::tool::FindCommand(c.command);
      // An ASSERT, since the pointer is dereferenced in the next statement.
      ASSERT_NE(command, nullptr);
      // The blank before the arguments is added when there are arguments: for an empty usage the
      // line must end right after the command's name.
      const std::string usage = std::string("usage: qorvri [OPTIONS] ") + c.command +
                                (*command->usage != '\0' ? " " : "") + command->usage + "\n";
      // rfind with position 0 looks at the very start and nowhere else, so this reads "the output
      // begins with the usage line".
      EXPECT_EQ(result.out.rfind(usage, 0), 0u) << result.out;
      EXPECT_NE(result.out.find("\nexit status:\n"), std::string::npos);
      // Status 64 is common to all commands, so it is asked for here and not in the rows.
      EXPECT_NE(result.out.find("  64  the command line is wrong\n"), std::string::npos);
      for (const std::string& text : c.says)
        EXPECT_NE(result.out.find(text), std::string::npos) << text << " in\n" << result.out;
      // Not the global help: no other command, no settings.
      EXPECT_EQ(result.out.find("settings of the stand-in host"), std::string::npos);
      EXPECT_EQ(result.out.find("commands:"), std::string::npos);
      // Measures the longest line without its line break. For "ab\ncde" the first round finds end
      // 2 and width 2, the second begins at 3, finds no break, takes end 6 and width 3, and begin
      // 7 ends the loop.
      size_t widest = 0;
      for (size_t begin = 0, end; begin < result.out.size(); begin = end + 1) {
        end = result.out.find('\n', begin);
        // Needed for a last line without a line break: npos + 1 wraps to 0, and the loop would
        // start over for ever.
        if (end == std::string::npos) end = result.out.size();
        // The first line of check's help, its usage line (begin is 0), is exempt from the limit;
        // its other lines are not.
        if (c.command != std::string("check") || begin > 0) widest = std::max(widest, end - begin);
      }
      EXPECT_LE(widest, 88u);
    }
  }
}

TEST(ToolFrame, Info) {
  TempDir temp;
  auto result = RunTool({"info"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  // The version is joined to its neighbours at compile time, so the macro must expand to a string
  // literal.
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
  // The message is searched for as a part of what the tool says, so a row may give just its
  // beginning, as the one for "=dir" does.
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
    // In the text form the complaint goes to standard error alone; whoever reads standard output
    // gets nothing to mistake for an answer.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;

    auto args = c.args;
    // Placed first, so that it is read before the argument that is wrong: {} becomes {"--json"},
    // still without a command, and "--json=yes" is refused after a good --json has already chosen
    // the form of the report.
    args.insert(args.begin(), "--json");
    result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 64);
    const Json report = ParsedOutput(result.out);
    EXPECT_NE(report["error"].string.find(c.message), std::string::npos) << result.out;
    EXPECT_EQ(report["exit_status"].number, 64);
  }
}

// Every write to /dev/full fails with ENOSPC, which stands for a full disk without filling one.
TEST(ToolFrame, OutputThatCannotBeWrittenIsAFailure) {
#if defined(__linux__)
  TempDir temp;
  const std::string err = temp.File("err.txt");
  // check hands its lines on after each file, so its write fails before the end: the
  // reason is the one of that write. Every form of output: text, JSON, SARIF, a picture.
  const std::string sample = " '" + qorvri::test::Sample("attributes.txt") + "'";
  const std::string bad = " '" + qorvri::test::Sample("bad-attributes-no-tab.txt") + "'";
  const std::string axes = " '" + qorvri::test::Sample("axes.txt") + "'";
  for (const std::string& args : std::vector<std::string>{
           " info", " check /dev/null", " --json attributes /dev/null", " check" + sample,
           " --json check" + sample, " check --format=sarif" + sample,
           " check --format=sarif" + bad, " axis --svg -" + axes}) {
    // The line goes through a shell, hence the single quotes around each path; a path that holds
    // such a quote would break it. Standard error goes to a file, which each run empties first, so
    // the complaint can still be read.
    const std::string command =
        std::string("'") + QORVRI_TOOL_PATH + "'" + args + " >/dev/full 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    // system() returns a wait status, not an exit status: WEXITSTATUS has a meaning only when the
    // process ended by itself.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 74) << args;
    // It says so last, with the system's reason.
    const std::string said = qorvri::test::ReadFile(err);
    const std::string reason =
        std::string(": ") + qorvri::platform::ErrorText(ENOSPC).c_str() + "\n";
    // Starts the search before the final line break, to find the one that ends the line above. In
    // "a\nb\n" it starts at 2, finds 1, and the last line is "b\n". With a single line nothing is
    // found and the whole text is taken. The size test keeps the subtraction from wrapping.
    const std::size_t last = said.rfind('\n', said.size() >= 2 ? said.size() - 2 : 0);
    const std::string lastLine = said.substr(last == std::string::npos ? 0 : last + 1);
    EXPECT_EQ(lastLine.rfind("qorvri: cannot write ", 0), 0u) << args << ": " << said;
    // Compares the end of the text. If the text is shorter than the reason, all of it is compared
    // and the test fails with a message, where a wrapped offset would make substr throw.
    EXPECT_EQ(said.substr(said.size() >= reason.size() ? said.size() - reason.size() : 0), reason)
        << args << ": " << said;
  }
#else
  GTEST_SKIP() << "needs /dev/full";
#endif
}

}  // namespace

namespace {

TEST(ToolFrame, DemoRunsEveryStepAsExpectedInAFolderOfItsOwnAndRemovesIt) {
  TempDir temp;
  // A folder of its own below temp, so that the test for emptiness after each run sees what the
  // demo left and nothing else that lies in temp.
  const std::filesystem::path tmpFolder = temp.Directory("tmp");
  const auto tmp = qorvri::test::TemporaryDirectoryIs(tmpFolder.string());
  // Two runs one after the other (as two users would) each get a fresh folder.
  std::string folders[2];
  for (std::string& folder : folders) {
    const auto result =
        RunTool({"--json", "demo", qorvri::test::SamplesDir()}, temp.path().string(), {tmp});
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    const Json report = ParsedOutput(result.out);
    folder = report["output_folder"].string;
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), tmpFolder);
    EXPECT_EQ(std::filesystem::path(folder).filename().string().compare(0, 12, "qorvri-demo-"), 0);
    // It wrote its picture there, and removed the folder when it ended: the temporary
    // directory is as it was found.
    bool drawn = false;
    // The picture is already gone with its folder, so the step's status and the path it reports
    // stand as the evidence. Should several steps name a picture, the last one decides.
    for (const Json& step : report["steps"].items)
      if (step.Has("svg"))
        drawn = step["exit_status"].number == 0 &&
                std::filesystem::path(step["svg"].string).parent_path() == folder;
    EXPECT_TRUE(drawn) << result.out;
    EXPECT_TRUE(std::filesystem::is_empty(tmpFolder)) << folder << " is left";
    // With no steps the loop below would check nothing.
    ASSERT_FALSE(report["steps"].items.empty());
    std::string runs;
    for (const Json& step : report["steps"].items) {
      EXPECT_FALSE(step.Has("unexpected")) << step["run"].string;
      EXPECT_EQ(step["run"].string.compare(0, 7, "qorvri "), 0);
      // The line break after each command line lets the second word below, which ends in one,
      // demand that its argument is the last of its line.
      runs += step["run"].string + "\n";
    }
    // The command lines are what a shell takes back: an argument with a blank, or with
    // back-quotes a POSIX shell would run, is quoted.
#if defined(_WIN32)
    for (const char* word : {" \"C:\\attributes\\Part Number\" ", " \"`Part Number`\" ``\n"})
#else
    for (const char* word : {" 'C:\\attributes\\Part Number' ", " '`Part Number`' '``'\n"})
#endif
      EXPECT_NE(runs.find(word), std::string::npos) << word << " in\n" << runs;
  }
  // The names differ although the first folder was removed before the second run began.
  EXPECT_NE(folders[0], folders[1]);
  // A samples folder that does not exist is a wrong command line (64), unlike an output folder
  // that cannot be made (73, tested below).
  EXPECT_EQ(RunTool({"demo", temp.File("no-samples")}, temp.path().string()).exitStatus, 64);
}

// The demo's folder (and the one of a copy of standard input) is the user's alone.
TEST(ToolFrame, APrivateFolderIsFreshAndTheUsersOwn) {
  TempDir temp;
  const auto tmp = qorvri::test::TemporaryDirectoryIs(temp.path().string());
  // Set in the test's own environment, because MakePrivateFolder is called here directly and not
  // in a process that RunTool starts.
  const qorvri::test::ScopedEnv scope(tmp.first.c_str(), tmp.second);
  std::string error;
  const std::string first = qorvri::tool::MakePrivateFolder("qorvri-demo-", error);
  const std::string second = qorvri::tool::MakePrivateFolder("qorvri-demo-", error);
  // An empty path is the sign of failure, with the reason in error.
  ASSERT_FALSE(first.empty()) << error;
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(std::filesystem::path(first).parent_path(), temp.path());
  EXPECT_TRUE(std::filesystem::is_empty(first));
#if !defined(_WIN32)
  const auto perms = std::filesystem::status(first).permissions();
  // The mask drops the set-id and sticky bits, which a folder may take over from its parent: 02700
  // & 0777 is 0700, the owner's rights and no one else's.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
#endif
}

// A temporary directory where the demo cannot make its folder is no wrong command line:
// the demo says why, runs no step, and its exit status is the one of an output the tool
// cannot write.
TEST(ToolFrame, DemoWithoutAFolderOfItsOwnSaysWhy) {
  TempDir temp;
  const auto result = RunTool({"--json", "demo", qorvri::test::SamplesDir()}, temp.path().string(),
                              {qorvri::test::TemporaryDirectoryIs(temp.File("none"))});
  EXPECT_EQ(result.exitStatus, 73);
  const Json report = ParsedOutput(result.out);
  // "error" is the key of a wrong command line's report; this failure is told under "message", and
  // the absent "steps" shows that nothing was run.
  EXPECT_FALSE(report.Has("error"));
  EXPECT_FALSE(report.Has("steps"));
  EXPECT_EQ(report["message"].string.rfind("no output folder for the demo: ", 0), 0u) << result.out;
  EXPECT_EQ(result.err, "qorvri: " + report["message"].string + "\n");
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
    // An ASSERT, because the next line reads the first item.
    ASSERT_EQ(report[operation].items.size(), 1u) << operation;
    EXPECT_EQ(report[operation][0].string, "Crossmod RVX7");
  }
  // The text form puts the value on an indented line below its heading.
  result = RunTool({"flag"}, temp.path().string());
  EXPECT_NE(result.out.find("flag:\n  Crossmod RVX7\n"), std::string::npos) << result.out;
  EXPECT_EQ(RunTool({"flag", "x"}, temp.path().string()).exitStatus, 64);
}

}  // namespace
