// qorvri check and its configuration: qorvri.toml found by walking up from each checked
// path, named by --config or left out by --no-config; include and exclude patterns and
// kinds by pattern in a folder walk; levels, selected and ignored rules, per-file
// ignores; what is in force shown; a configuration check cannot take refused with its
// file, line and reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "JsonChecker.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using qorvri::test::Json;
using qorvri::test::JsonOf;
using qorvri::test::RunTool;
using qorvri::test::TempDir;

// The separator the tool shows between a folder and its files.
const std::string kSep(1, static_cast<char>(std::filesystem::path::preferred_separator));

const char* const kComma = "**axis\n0 0,5 0\n1 0 0\n0 1 0\n0 0 1\n**endaxis\n";

// A project: a configuration at its top, exchange files beside an export's other files.
struct Project {
  // Declared before root, whose initializer uses it: members are initialized in the order of their
  // declaration.
  TempDir temp;
  std::string root = temp.Directory("project");
  Project() {
    temp.Write("project/qorvri.toml",
               "[check]\n"
               "include = [\"*.txt\"]\n"
               "exclude = [\"old/**\"]\n"
               "\n"
               "[check.kinds]\n"
               "correspondence = [\"*.map\"]\n"
               "\n"
               "[check.levels]\n"
               "decimal-comma = \"error\"\n"
               "\n"
               "[check.per-file-ignores]\n"
               "\"legacy-*.txt\" = [\"decimal\"]\n");
    // The same content goes to three places, so that only the name decides: axes.txt is reported,
    // legacy-axes.txt has the decimal rules ignored, and old/axes.txt is excluded. names.map is
    // let in by its kind's pattern alone, and part.stp matches no pattern.
    temp.Write("project/axes.txt", kComma);
    temp.Write("project/legacy-axes.txt", kComma);
    temp.Write("project/names.map", "Material\tMAT\n");
    temp.Write("project/part.stp", "ISO-10303-21;\n");
    temp.Directory("project/old");
    temp.Write("project/old/axes.txt", kComma);
  }
};

TEST(ToolCheckConfig, FoundByWalkingUpAndKeptToInAFolderWalk) {
  Project p;
  const std::string& root = p.root;
  const auto result = RunTool({"check", root}, p.temp.path().string());
  const std::string in = root + kSep, toml = in + "qorvri.toml";
  // Three files are checked: axes.txt, legacy-axes.txt and names.map, which has no problem and
  // gets no line of its own. The three skipped are old/axes.txt, part.stp and the configuration
  // itself. The legacy file keeps its note of the kind but loses the decimal comma.
  EXPECT_EQ(result.out,
            in + "axes.txt: note: read as an axis-system file: line 1 is \"**axis\"\n" + in +
                "axes.txt:2:3: error: \"0,5\" read as 0: the decimal separator is \".\"\n" + in +
                "legacy-axes.txt: note: read as an axis-system file: line 1 is \"**axis\"\n" + in +
                "old" + kSep + "axes.txt: note: skipped: excluded by \"old/**\" of " + toml + "\n" +
                in + "part.stp: note: skipped: outside the patterns of " + toml +
                " (include and kinds)\n" + toml +
                ": note: skipped: the configuration of check\n"
                "1 error and 0 warnings in 1 of 3 files; 3 skipped\n");
  // The comma is a warning by default; the level set in the configuration makes it an error, and
  // so the status 1.
  EXPECT_EQ(result.exitStatus, 1);
  // The kind its pattern gives, said as such.
  const Json report =
      JsonOf(RunTool({"--json", "check", root + kSep + "names.map"}, p.temp.path().string()));
  EXPECT_EQ(report["files"][0]["kind"].string, "correspondence");
  EXPECT_EQ(report["files"][0]["kind_from"].string, "configuration");
  EXPECT_TRUE(report["files"][0]["problems"].items.empty());
}

TEST(ToolCheckConfig, OverriddenLeftOutAndChosenOnTheCommandLine) {
  Project p;
  const std::string file = p.root + kSep + "axes.txt";
  const std::string dir = p.temp.path().string();
  struct Case {
    std::vector<std::string> args;
    // With --quiet neither the note of the kind nor the summary is printed, so the output is this
    // one problem or nothing at all.
    std::string severity;  // of the decimal comma; "" for none
  } cases[] = {
      {{"check", "--quiet", file}, "error"},
      {{"check", "--quiet", "--no-config", file}, "warning"},
      {{"check", "--quiet", "--ignore", "decimal-comma", file}, ""},
      {{"check", "--quiet", "--select", "frame,no-axis", file}, ""},
      {{"check", "--quiet", "--no-config", "--select", "decimal", file}, "warning"},
      {{"check", "--quiet", "--config", p.temp.Write("other.toml", "[check]\n"), file}, "warning"},
  };
  for (const Case& c : cases) {
    // The third argument is the first in which the cases differ; in the first case it is the file
    // itself.
    SCOPED_TRACE(c.args[2]);
    const auto result = RunTool(c.args, dir);
    EXPECT_EQ(result.out, c.severity.empty() ? ""
                                             : file + ":2:3: " + c.severity +
                                                   ": \"0,5\" read as 0: the decimal separator is "
                                                   "\".\"\n");
    // A warning alone leaves the status at 0. So --no-config, or a --config file that sets no
    // level, turns the same file from 1 to 0.
    EXPECT_EQ(result.exitStatus, c.severity == "error" ? 1 : 0);
  }
  // What is in force, as JSON too.
  const Json shown = JsonOf(RunTool({"--json", "check", "--show-config", file}, dir));
  // Nothing names the configuration here: it is found by walking up from the file.
  EXPECT_EQ(shown["config"].string, p.root + kSep + "qorvri.toml");
  EXPECT_EQ(shown["levels"]["decimal-comma"].string, "error");
  EXPECT_EQ(shown["kinds"]["correspondence"][0].string, "*.map");
  // Showing the configuration ends with 0, although checking this very file under it gives an
  // error and 1.
  EXPECT_EQ(shown["exit_status"].number, 0);
  // Without a configuration the member is null, not an empty string.
  EXPECT_EQ(
      JsonOf(RunTool({"--json", "check", "--show-config", "--no-config", file}, dir))["config"]
          .kind,
      Json::Kind::Null);
}

TEST(ToolCheckConfig, ConfigurationsCheckCannotTakeAreRefused) {
  TempDir temp;
  const std::string file = temp.Write("a.txt", kComma);
  struct Case {
    const char* name;
    std::string toml;
    // Only the beginning of the message: what follows, such as the reason after "not TOML: ", is
    // not compared.
    std::string error;  // after "FILE:"
  } cases[] = {
      {"not TOML", "[check\n", "1:1: error: not TOML: "},
      {"an unknown key", "[check]\n\nincldue = [\"*.txt\"]\n",
       "3:1: error: unknown key \"incldue\" in [check] (did you mean include?)"},
      {"an unknown code", "[check]\nignore = [\"decmal-comma\"]\n",
       "2:1: error: no rule \"decmal-comma\" and no rule begins so (did you mean decimal-comma?)"},
      {"an unknown level", "[check.levels]\ndecimal-comma = \"fatal\"\n",
       "2:1: error: the level of \"decimal-comma\" is \"error\", \"warning\", \"note\" or \"off\""},
      {"an unknown kind", "[check.kinds]\naxes = [\"*.txt\"]\n",
       "2:1: error: no kind \"axes\": the kinds are attributes, axis and correspondence"},
      {"a pattern that is no list", "[check]\ninclude = \"*.txt\"\n",
       "2:1: error: \"include\" is a list of strings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string toml = temp.Write("bad.toml", c.toml);
    const auto result = RunTool({"check", "--config", toml, file}, temp.path().string());
    // A refused configuration is an error of usage, 64, apart from the 1 for problems found.
    // Standard output stays empty, so a.txt, which does have a problem, was not reported on.
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_EQ(result.out, "");
    // rfind from position 0 can match only at the very start, so 0 means that the message begins
    // with the file, line and column.
    EXPECT_EQ(result.err.rfind(toml + ":" + c.error, 0), 0u) << result.err;
  }
  // One found on the way is refused the same way.
  temp.Write("qorvri.toml", "[check]\nstrict = true\n");
  // No --config this time: the qorvri.toml just written lies beside a.txt and is found from there.
  // It could not be written before the loop without standing beside the file during those cases
  // too.
  const auto result = RunTool({"check", file}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 64);
  EXPECT_EQ(result.err.rfind(temp.File("qorvri.toml") + ":2:1: error: unknown key \"strict\"", 0),
            0u)
      << result.err;
  EXPECT_EQ(RunTool({"check", "--ignore", "decmal", file}, temp.path().string()).exitStatus, 64);
}

}  // namespace
