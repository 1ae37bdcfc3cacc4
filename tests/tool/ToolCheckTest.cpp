// qorvri check as a process: the exact lines it prints for the common mistakes, its
// exit statuses, standard input, and the command-line conventions of the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ErrorText.h"
#include "JsonChecker.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using qorvri::test::Json;
using qorvri::test::JsonOf;
using qorvri::test::RunTool;
using qorvri::test::Sample;
using qorvri::test::SamplesDir;
using qorvri::test::TempDir;

const std::string kTwelve = "0 0 0\n1 0 0\n0 1 0\n0 0 1\n";
// One number short in its last row, which puts the next line where the twelfth number belongs.
// Another count of rows would move the 6:1 that the cases using it expect.
const std::string kEleven = "0 0 0\n1 0 0\n0 1 0\n0 0\n";

// Compares the tool's entire output with text built from the case: a note on the kind, the problem
// lines, then the summary. A problem too many, one missing or a changed order therefore fails as
// surely as a changed wording. A new case gives its bytes, status and problem lines; note and
// summary are worked out from those.
TEST(ToolCheck, EachCommonMistakeGivesItsLineAndReason) {
  TempDir temp;
  struct Case {
    const char* name;
    // May hold a NUL: the nul-byte case passes its length, 40, because a string built from the
    // bare literal would end at the \0. The 40 are 13 bytes for the first line, 11 for the key
    // line and 16 for the end marker's, line breaks included.
    std::string bytes;
    int exitStatus;
    // Columns count from 1: in the thirteen case twelve digits and twelve blanks fill columns 1 to
    // 24, so the extra 5 is at 2:25. Each problem must end in a line break, for the loop below
    // cuts there.
    std::string lines;  // after "FILE:", one a problem
  } cases[] = {

      {"good-attributes", "**attributes\nMaterial\tSteel\n**endattributes\n", 0, ""},
      {"good-axis", "**axis\n" + kTwelve + "name\tWorld\n**endaxis\n", 0, ""},
      {"eleven-then-name", "**axis\n" + kEleven + "name\tBolt\n**endaxis\n", 1,
       "6:1: error: a name line where the 12th number belongs\n"},
      {"eleven-then-end", "**axis\n" + kEleven + "**endaxis\n", 1,
       "6:1: error: \"**endaxis\" after 11 of the 12 numbers\n"},
      {"axis-twice", "**axis\n" + kTwelve + "**endaxis\n**axis\n**axis\n", 1,
       "8:1: error: \"**axis\" inside an axis: the axis of line 7 has 0 of its 12 numbers\n"},
      {"thirteen", "**axis\n0 0 0 1 0 0 0 1 0 0 0 1 5\n**endaxis\n", 1,
       "2:25: error: \"5\" after the twelfth number: it must end its line\n"},
      {"byte-order-mark", "\xEF\xBB\xBF**attributes\na\tb\n**endattributes\n", 1,
       "1:1: error: a UTF-8 byte-order mark before \"**attributes\": a marker must begin its "
       "line\n"},
      {"blank-after-marker", "**attributes \na\tb\n**endattributes\n", 1,
       "1:13: error: a blank after \"**attributes\": a marker is the whole line\n"},
      {"nul-byte", std::string("**attributes\nkey\0\tvalue\n**endattributes\n", 40), 1,
       "2:4: error: a NUL byte ends the line before its tab\n"},
      {"second-start", "**attributes\na\tb\n**attributes\n**endattributes\n", 1,
       "3:1: error: a second \"**attributes\" inside the block\n"},
      {"no-tab", "**attributes\na\tb\nno tab here\n**endattributes\n", 1,
       "3:1: error: a line of the block without a tab\n"},
      // Values the library reads without a word: warnings, and the file still passes.
      {"comma", "**axis\n0 0,5 0\n1 0 0\n0 1 0\n0 0 1\n**endaxis\n", 0,
       "2:3: warning: \"0,5\" read as 0: the decimal separator is \".\"\n"},
      {"not-numbers", "**axis\n0 0 0\nx 0 0\n0 inf 0\n0 0 0x10\n**endaxis\n", 0,
       "1:1: warning: numbers that are not finite: the 4th (x of X), the 8th (y of Y)\n"
       "1:1: warning: Z has length 0: a zero direction points nowhere\n"
       "3:1: warning: \"x\" is not a number: the 4th number of the axis gets no value (NaN)\n"
       "4:3: warning: \"inf\" is not a number: the 8th number of the axis gets no value (NaN)\n"
       "5:5: warning: \"0x10\" read as 0: hexadecimal numbers are not read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = temp.Write(std::string(c.name) + ".txt", c.bytes);
    const auto result = RunTool({"check", file}, temp.path().string());
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    const bool axis = c.bytes.compare(0, 6, "**axis") == 0;
    // True when the bytes begin with neither marker as expected: with a byte-order mark in front
    // of "**attributes" or a blank behind it, the file is still read as attributes, but the note
    // must say "nearly".
    const bool nearly = c.bytes.compare(0, 13, "**attributes\n") != 0 && !axis;
    std::string expected = file + ": note: read as " +
                           (axis ? "an axis-system file: line 1 is \"**axis\"\n"
                                 : std::string("an attributes file: line 1 is ") +
                                       (nearly ? "nearly " : "") + "\"**attributes\"\n");
    // Puts the file's path before each problem, keeping the line break in the piece. Without a
    // final line break find would give npos, end + 1 would wrap to 0 and the loop would start
    // over.
    for (size_t at = 0; at < c.lines.size();) {
      const size_t end = c.lines.find('\n', at);
      expected += file + ":" + c.lines.substr(at, end + 1 - at);
      at = end + 1;
    }
    // Holds because a case has either a single error line or no error at all. The not-numbers case
    // has five line breaks and no error, which gives "0 errors and 5 warnings in 1 of 1 file". A
    // case with two errors, or with both levels, would need a real count here.
    const bool error = c.lines.find(": error: ") != std::string::npos;
    const size_t problems = static_cast<size_t>(std::count(c.lines.begin(), c.lines.end(), '\n'));
    const size_t warnings = error ? 0 : problems;
    expected += std::string(error ? "1 error and " : "0 errors and ") + std::to_string(warnings) +
                (warnings == 1 ? " warning" : " warnings") + (problems > 0 ? " in 1" : " in 0") +
                " of 1 file\n";
    EXPECT_EQ(result.out, expected);
    // Warnings fail the check only when asked to.
    if (warnings > 0) {
      // The same file has just been expected to pass with status 0, so the 1 comes from --strict.
      // Cases with an error are left out, as they give 1 either way.
      EXPECT_EQ(RunTool({"check", "--strict", file}, temp.path().string()).exitStatus, 1);
    }
  }
}

// Sorts the sample folder by name, so a new .txt sample is covered without a change here: "bad-"
// in front demands that it has a problem, any other name that it has no error.
TEST(ToolCheck, SamplesBadOnesFailGoodOnesPass) {
  TempDir temp;
  std::vector<std::string> bad, good;
  // Looks at the folder itself, not below it, and gets the entries in no set order, so the checks
  // have to search the output rather than compare it whole.
  for (const auto& entry : std::filesystem::directory_iterator(SamplesDir()))
    if (entry.path().extension() == ".txt")
      (entry.path().filename().string().compare(0, 4, "bad-") == 0 ? bad : good)
          .push_back(entry.path().string());
  // With an empty list the checks below would run without a sample to judge, so a wrong samples
  // folder has to stop the test here.
  ASSERT_FALSE(bad.empty());
  ASSERT_FALSE(good.empty());

  std::vector<std::string> args = {"check"};
  args.insert(args.end(), good.begin(), good.end());
  auto result = RunTool(args, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  // These two samples are held to having no warnings either; the other good ones may have some.
  EXPECT_EQ(RunTool({"check", "--strict", Sample("attributes.txt"), Sample("axes.txt")},
                    temp.path().string())
                .exitStatus,
            0);

  args = {"check"};
  args.insert(args.end(), bad.begin(), bad.end());
  result = RunTool(args, temp.path().string());
  EXPECT_EQ(result.exitStatus, 1);
  for (const std::string& file : bad)
    EXPECT_NE(result.out.find(file + ":"), std::string::npos) << file << "\n" << result.out;
  // A file's path also stands in the note on its kind, so the loop above shows just that each file
  // was reported. This count shows that each one has a problem. The plural "files" needs at least
  // two bad samples.
  EXPECT_NE(result.out.find(" in " + std::to_string(bad.size()) + " of " +
                            std::to_string(bad.size()) + " files\n"),
            std::string::npos)
      << result.out;

  // A folder stands for its files.
  result = RunTool({"check", SamplesDir()}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 1);
  // Built as a filesystem path so that the separator is the platform's, since the text must match
  // the tool's output to the letter.
  const std::string inFolder =
      (std::filesystem::path(SamplesDir()) / "bad-axis-short.txt").string();
  EXPECT_NE(result.out.find(inFolder + ":12:1: error: "), std::string::npos) << result.out;
}

// Goes through the exit statuses: 0 with warnings alone, 1 with an error, 2 when a file cannot be
// read, 64 for a command line the tool does not accept.
TEST(ToolCheck, KindAsToldAndUnreadableFiles) {
  TempDir temp;
  // The second line begins with its tab, so nothing stands for a key; that is the 2:1 looked for
  // below.
  const std::string names = temp.Write("names.txt", "a\tA\n\tnokey\n");
  auto result = RunTool({"check", "--kind", "correspondence", names}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find(names + ":2:1: warning: nothing before the tab"), std::string::npos)
      << result.out;
  // Read as an axis-system file, the same bytes hold no axis: a warning says so.
  result = RunTool({"check", "--kind=axis", names}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  // A problem of the whole file has no line and column: the level follows the path directly.
  EXPECT_NE(result.out.find(names + ": warning: no axis: "), std::string::npos) << result.out;
  const std::string words = temp.Write("words.txt", "just words\n");
  result = RunTool({"check", words}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.out.find(words + ": error: of no known kind: "), std::string::npos);
  EXPECT_EQ(RunTool({"check", "--kind", "pdf", names}, temp.path().string()).exitStatus, 64);

  // A file that cannot be read: exit 2, said once, in the form a CI log reader takes.
  const std::string missing = temp.File("missing.txt");
  // One readable file stands beside the missing one, and the status must still be 2.
  result = RunTool({"check", names, missing}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 2);
  // Takes the system's text for ENOENT from ErrorText instead of spelling it out, as the wording
  // differs between platforms.
  const std::string reason =
      std::string("cannot open: ") + qorvri::platform::ErrorText(ENOENT).c_str();
  EXPECT_NE(result.out.find(missing + ": error: " + reason + "\n"), std::string::npos);
  // The failure belongs among the results on standard output, where the other problems are, and
  // must not be repeated on standard error.
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("1 could not be read"), std::string::npos) << result.out;
#if defined(__linux__)
  // One that opens and then fails to read (nothing is mapped where the tool's memory
  // begins) is as unreadable: exit 2, not the 1 of a file with errors.
  result = RunTool({"check", names, "/proc/self/mem"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 2) << result.out;
  EXPECT_NE(result.out.find("1 could not be read"), std::string::npos) << result.out;
#endif
}

TEST(ToolCheck, JsonOneObjectPerFile) {
  TempDir temp;
  const std::string comma = temp.Write("comma.txt", "**axis\n0 0,5 0\n1 0 0\n0 1 0\n0 0 1\n");
  const auto result =
      RunTool({"--json", "check", Sample("attributes.txt"), comma}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 1);
  const Json report = JsonOf(result);
  // An ASSERT, because the indexes that follow make sense only for a list of this size.
  ASSERT_EQ(report["files"].items.size(), 2u);
  EXPECT_EQ(report["files"][0]["kind"].string, "attributes");
  EXPECT_TRUE(report["files"][0]["problems"].items.empty());
  const Json& problems = report["files"][1]["problems"];
  ASSERT_EQ(problems.items.size(), 2u);
  EXPECT_EQ(problems[0]["severity"].string, "warning");
  EXPECT_EQ(problems[0]["code"].string, "decimal-comma");
  EXPECT_EQ(problems[0]["line"].number, 2);
  EXPECT_EQ(problems[0]["column"].number, 3);
  EXPECT_EQ(problems[1]["severity"].string, "error");
  EXPECT_EQ(problems[1]["code"].string, "unclosed-axis");
  EXPECT_EQ(report["summary"]["files_with_errors"].number, 1);
  // The report carries the exit status too, and it must agree with the one the process returned.
  EXPECT_EQ(report["exit_status"].number, 1);
}

TEST(ToolCheck, StandardInputAsDash) {
  TempDir temp;
  // Write returns the path of the file. RunTool takes that path as its fourth argument and feeds
  // the content to the tool as standard input; the third argument has to be given, even empty, to
  // reach it.
  const std::string input =
      temp.Write("in.txt", "**attributes\na\tb\n**attributes\n");  // a second start, line 3
  auto result = RunTool({"check", "-"}, temp.path().string(), {}, input);
  EXPECT_EQ(result.exitStatus, 1);
  // Position 0 means that the output starts with this text; what comes after it is left open.
  // "<stdin>" stands where a path would.
  EXPECT_EQ(result.out.find("<stdin>: note: read as an attributes file: line 1 is "
                            "\"**attributes\"\n<stdin>:3:1: error: a second \"**attributes\" "
                            "inside the block\n"),
            0u)
      << result.out;
  result = RunTool({"--json", "attributes", "-"}, temp.path().string(), {},
                   temp.Write("good.txt", "**attributes\nMaterial\tSteel\n**endattributes\n"));
  EXPECT_EQ(result.exitStatus, 0);
  const Json report = JsonOf(result);
  EXPECT_EQ(report["file"].string, "<stdin>");
  ASSERT_EQ(report["attributes"].items.size(), 1u);
  EXPECT_EQ(report["attributes"][0]["value"].string, "Steel");
  // The 3 is tied to the sample: another axis system in axes.txt changes it.
  result = RunTool({"--json", "axis", "-"}, temp.path().string(), {}, Sample("axes.txt"));
  EXPECT_EQ(JsonOf(result)["count"].number, 3);
  // The private copy of standard input goes with the run.
  const auto tmp = qorvri::test::TemporaryDirectoryIs(temp.path().string());
  RunTool({"check", "-"}, temp.path().string(), {tmp}, input);
  for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
    EXPECT_EQ(entry.path().filename().string().find("qorvri-stdin-"), std::string::npos);
}

// Version and help are answers: status 0 and text on standard output. Mistakes are the reverse:
// status 64, nothing on standard output and the message on standard error.
TEST(ToolConventions, VersionHelpAndUnknownOptions) {
  TempDir temp;
  auto result = RunTool({"--version"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  // The macro must expand to a string literal, since it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(result.out, "qorvri " QORVRI_EXPECTED_VERSION "\n");
  // The first entry spells out its type because the element type of the list is deduced from it;
  // the second is then converted. Neither names a file, so help must come before any complaint
  // about a missing one.
  for (const auto& args : {std::vector<std::string>{"check", "-h"}, {"check", "--help"}}) {
    result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out.find("usage: qorvri [OPTIONS] check FILE..."), 0u) << result.out;
  }
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-x"}, "unknown option -x"},
      {{"--frobnicate", "info"}, "unknown option --frobnicate"},
      {{"check", "-q", "file"}, "unknown option -q"},
      {{"attributes", "--names", "file"}, "unknown option --names"},
      // A mistyped option or command gets the one meant.
      {{"check", "--fromat", "json", "file"}, "unknown option --fromat (did you mean --format?)"},
      {{"--jsno", "info"}, "unknown option --jsno (did you mean --json?)"},
      {{"chek", "file"}, "unknown command \"chek\" (did you mean check?)"},
  };
  for (const Case& c : cases) {
    result = RunTool(c.args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 64);
    EXPECT_EQ(result.out, "");
    // Compares just the beginning of standard error, so further text may follow the message.
    EXPECT_EQ(result.err.find("qorvri: " + c.message), 0u) << result.err;
  }
  // After "--" a dash begins a file name, not an option.
  result = RunTool({"check", "--", "-x"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.out.find("-x: error: cannot open"), std::string::npos) << result.out;
}

}  // namespace

namespace {

// The kind each file was read as is said, and a file that shows another kind than the
// one it is read as is told so.
TEST(ToolCheck, KindsAreNeverGuessedInSilence) {
  TempDir temp;
  const std::string attributes = "**attributes\nMaterial\tSteel\n**endattributes\n";
  const std::string axis = "**axis\n" + kTwelve + "**endaxis\n";
  struct Case {
    const char* name;
    std::string bytes;
    // Goes between "check" and the file. When empty, the tool decides by the content and its note
    // is part of the expected lines; when the kind is given, the expected lines hold no note.
    std::vector<std::string> kind;
    int exitStatus;
    // Starts with the colon that follows the path, so that problems with a place (":1:1: error")
    // and those of the whole file (": warning") fit the same table. Each line must end in a line
    // break, as the loop below cuts there.
    std::string lines;  // after "FILE", one a line, before the summary
  } cases[] = {
      {"pairs without a marker",
       "Material\tSteel\n",
       {},
       0,
       ": note: read as a correspondence table: line 1 gives an entry (text, a tab, text), and "
       "no line is a marker\n"
       ": warning: no marker line: taken for a correspondence table; as an attributes file it "
       "lacks \"**attributes\" and gives status 1 (no attribute); --kind says which\n"},
      {"named a table, the same bytes", "Material\tSteel\n", {"--kind", "correspondence"}, 0, ""},
      {"an attributes file read as axes",
       attributes,
       {"--kind", "axis"},
       1,
       ": warning: no axis: the file holds no \"**axis\" line, so GetAxis gives no axis system\n"
       ":1:1: error: line 1 is \"**attributes\": this is an attributes file; read as an "
       "axis-system file, GetAxis gives no axis of it\n"},
      {"a table read as axes",
       "KEY\tTarget\n",
       {"--kind", "axis"},
       0,
       ": warning: no axis: the file holds no \"**axis\" line, so GetAxis gives no axis system\n"},
      {"an attributes file read as a table",
       attributes,
       {"--kind", "correspondence"},
       1,
       ":1:1: error: line 1 is \"**attributes\": this is an attributes file; read as a "
       "correspondence table, its lines become entries of a name table that no lookup means\n"},
      {"axes read as attributes",
       axis,
       {"--kind", "attributes"},
       1,
       ": error: no attribute: the file holds no \"**attributes\" line\n"
       ":1:1: error: line 1 is \"**axis\": this is an axis-system file; read as an attributes "
       "file, GetListOfAttributes gives no attribute of it\n"},
      {"a name line tells axes",
       "name\tWorld\n",
       {},
       0,
       ": note: read as an axis-system file: line 1 is a name line, and no line is a marker\n"
       ": warning: no axis: the file holds no \"**axis\" line, so GetAxis gives no axis system\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = temp.Write("k.txt", c.bytes);
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), c.kind.begin(), c.kind.end());
    args.push_back(file);
    const auto result = RunTool(args, temp.path().string());
    std::string expected;
    for (size_t at = 0; at < c.lines.size();) {
      const size_t end = c.lines.find('\n', at);
      expected += file + c.lines.substr(at, end + 1 - at);
      at = end + 1;
    }
    // Compares as much of the output as the case describes, which leaves the summary out. For the
    // case with no lines, the exit status and the JSON report carry the check.
    EXPECT_EQ(result.out.substr(0, expected.size()), expected) << result.out;
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    // The JSON report says how the kind was decided.
    args.insert(args.begin(), "--json");
    const Json report = JsonOf(RunTool(args, temp.path().string()));
    EXPECT_EQ(report["files"][0]["kind_from"].string, c.kind.empty() ? "content" : "option");
    // A reason is present exactly when the content decided; with --kind there is nothing to
    // explain.
    EXPECT_EQ(report["files"][0].Has("kind_reason"), c.kind.empty());
  }
}

}  // namespace

namespace {

// The catalogue as the commands show it: every rule listed, one explained with its
// examples, and a mistyped code answered with the one meant.
TEST(ToolRules, ListedExplainedAndMistypedCodesSuggested) {
  TempDir temp;
  const Json rules = JsonOf(RunTool({"--json", "rules"}, temp.path().string()));
  // A lower bound lets the catalogue grow without a change here, yet fails if most of it goes
  // missing.
  ASSERT_GT(rules["rules"].items.size(), 40u);
  // Without this flag a catalogue that lacked the code would pass, as the checks inside the loop
  // would not run.
  bool found = false;
  for (const Json& rule : rules["rules"].items)
    if (rule["code"].string == "trailing-tab") {
      found = true;
      EXPECT_EQ(rule["level"].string, "warning");
      EXPECT_EQ(rule["failing"].string, "**attributes\nMaterial\\tSteel\\t\n**endattributes\n");
    }
  EXPECT_TRUE(found);
  auto result = RunTool({"rules"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  // The line break in front and the blank behind demand the whole code at the start of a line, not
  // a mention within other text.
  EXPECT_NE(result.out.find("\nsecond-start "), std::string::npos) << result.out;

  result = RunTool({"rule", "second-start"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out.find("second-start: second start (error; attributes)\n"), 0u) << result.out;
  EXPECT_NE(result.out.find("  gives it (read as attributes):\n    **attributes\n"),
            std::string::npos)
      << result.out;

  result = RunTool({"rule", "second-strat"}, temp.path().string());
  // A mistyped code is treated like a mistyped command: status 64, with the suggestion on standard
  // error. Leaving the code out gives 64 as well.
  EXPECT_EQ(result.exitStatus, 64);
  EXPECT_EQ(result.err.find("qorvri: no rule \"second-strat\" (did you mean second-start?)"), 0u)
      << result.err;
  EXPECT_EQ(RunTool({"rule"}, temp.path().string()).exitStatus, 64);
}

}  // namespace

namespace {

// Each axis system is judged as a frame, with a tolerance that has a default and a
// setting; the report names the flaw where the axis begins.
TEST(ToolCheck, AxisSystemsThatAreNoFrames) {
  TempDir temp;
  struct Case {
    const char* name;
    std::string directions;  // X, Y and Z, each a line
    // Empty leaves the option out, so the default applies. The pair with four decimals tells the
    // two apart: sqrt(2 * 0.7071 * 0.7071) is about 0.99999, which is off by some 0.00001. That
    // passes by default and fails at 1e-9.
    std::string tolerance;
    // In the left-handed case X x Y is (0, 0, 1), and its product with Z = (0, 0, -1) is the -1 in
    // the message. The zero case expects one problem, not a second one about a length other than
    // 1.
    std::string lines;  // after "FILE:2:1: warning: ", one a problem
  } cases[] = {
      {"sound", "1 0 0\n0 1 0\n0 0 1\n", "", ""},
      {"not unit", "2 0 0\n0 1 0\n0 0 1\n", "", "X has length 2, not 1\n"},
      {"four decimals", "0.7071 0.7071 0\n-0.7071 0.7071 0\n0 0 1\n", "", ""},
      {"four decimals, strictly", "0.7071 0.7071 0\n-0.7071 0.7071 0\n0 0 1\n", "1e-9",
       "X has length 0.99999, Y has length 0.99999, not 1\n"},
      {"left-handed", "1 0 0\n0 1 0\n0 0 -1\n", "",
       "left-handed: X x Y points against Z ((X x Y) . Z is -1)\n"},
      {"zero", "1 0 0\n0 1 0\n0 0 0\n", "", "Z has length 0: a zero direction points nowhere\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file =
        temp.Write("f.txt", "name\tWorld\n**axis\n0 0 0\n" + c.directions + "**endaxis\n");
    // With --quiet neither the note nor the summary is printed, so the whole output is the
    // problems and a sound frame must give none.
    std::vector<std::string> args = {"check", "--quiet", "--kind", "axis"};
    if (!c.tolerance.empty()) args.insert(args.end(), {"--tolerance", c.tolerance});
    args.push_back(file);
    const auto result = RunTool(args, temp.path().string());
    std::string expected;
    for (size_t at = 0; at < c.lines.size();) {
      const size_t end = c.lines.find('\n', at);
      expected += file + ":2:1: warning: " + c.lines.substr(at, end + 1 - at);
      at = end + 1;
    }
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.exitStatus, 0);
  }
  // The file is still there from the last case, so the 64 comes from "much", which is no number.
  EXPECT_EQ(RunTool({"check", "--tolerance", "much", temp.File("f.txt")}, temp.path().string())
                .exitStatus,
            64);
}

}  // namespace

namespace {

// --color=always colours the place and the level as compilers do; never and a pipe
// (auto) do not; NO_COLOR is a preference for auto only.
TEST(ToolCheck, ColourWhenAsked) {
  TempDir temp;
  const std::string file = temp.Write("bad.txt", "**attributes\nno tab\n**endattributes\n");
  auto result = RunTool({"check", "--quiet", "--color=always", file}, temp.path().string());
  // Bold runs from the path to the colon after the column, bold red covers the level alone, and
  // each is reset at once, so the message itself stays plain. With the escapes taken out, this is
  // the line expected of the loop below.
  EXPECT_EQ(result.out,
            "\x1b[1m" + file +
                ":2:1:\x1b[0m \x1b[1;31merror\x1b[0m: a line of the block without a tab\n");
  for (const char* when : {"--color=never", "--color=auto"}) {
    result = RunTool({"check", "--quiet", when, file}, temp.path().string());
    EXPECT_EQ(result.out, file + ":2:1: error: a line of the block without a tab\n") << when;
  }
  // An unknown word for the colour is a mistake of the command line, 64, and not the 1 that the
  // file's error would give.
  EXPECT_EQ(RunTool({"check", "--color=sometimes", file}, temp.path().string()).exitStatus, 64);
}

}  // namespace
