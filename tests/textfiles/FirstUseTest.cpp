// What the first call of a process decides: the axis reader's name switch and the
// name correspondence table. Every test here runs in a process of its own: CTest
// starts one per test, and run by hand without a filter, the executable starts itself
// once per test.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QORMisc.h"
#include "TempDir.h"
#include "TextFilesTestSupport.h"

namespace {

using qorvri::test::List;
using qorvri::test::ScopedEnvironment;
using qorvri::test::Strings;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace control = qorhost::control;

int testsInThisProcess = 0;

class FirstUse : public qorvri::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(++testsInThisProcess, 1) << "this test must run in a fresh process";
  }
};

// ---- the axis name switch ----

const std::string kNumbers = "1 2 3 4 5 6 7 8 9 10 11 12\n";

class AxisNames : public FirstUse {
 protected:
  // The status; count, records (released) and names land in the members.
  int Read(const std::string& bytes, bool withNames = true) {
    QORRawCollPV axes;
    names = List({"from before"});
    const int status = QORMisc::GetAxis(temp.Write("axis.txt", bytes).c_str(), count, axes,
                                        withNames ? &names : nullptr);
    for (int i = 1; i <= count; ++i) delete[] static_cast<double*>(axes[i]);
    return status;
  }
  int count = 0;
  QORRawCollPV unreadAxes;  // for calls that are to give no record
  QORListValQORUnicodeString names;
};

TEST_F(AxisNames, ANameLineFirstCollectsNamesInEveryLaterCall) {
  EXPECT_EQ(Read("**axis\n" + kNumbers + "name\tfirst\n**endaxis\n**axis\n" + kNumbers +
                 "name\tsecond\n**endaxis\n"),
            0);
  EXPECT_EQ(count, 2);
  EXPECT_THAT(Strings(names), ElementsAre("first", "second"));

  // A later file whose axis is closed before its name line: names still collected.
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tlate\n"), 0);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(Strings(names), ElementsAre("late"));

  // Name lines: the text after the last tab, blanks kept, empty allowed.
  EXPECT_EQ(Read("name\t\nname\ta\tb c \nName\tno\nnamex\tno\n"), 0);
  EXPECT_THAT(Strings(names), ElementsAre("", "b c "));

  // A format error keeps the names met before it.
  EXPECT_EQ(Read("name\tkept\n**axis\n" + kNumbers + "name\tinside\n\n**endaxis\n"), 3);
  EXPECT_EQ(count, 0);
  EXPECT_THAT(Strings(names), ElementsAre("kept", "inside"));

  // A file that cannot be read gives none.
  EXPECT_EQ(QORMisc::GetAxis(temp.path().string().c_str(), count, unreadAxes, &names), 2);
  EXPECT_THAT(Strings(names), IsEmpty());
}

TEST_F(AxisNames, AnAxisClosedFirstGivesNoNamesLater) {
  EXPECT_EQ(
      Read("**axis\n" + kNumbers + "**endaxis\n**axis\n" + kNumbers + "name\tlost\n**endaxis\n"),
      0);
  EXPECT_EQ(count, 2);
  EXPECT_THAT(Strings(names), IsEmpty());

  EXPECT_EQ(Read("name\ta\n**axis\n" + kNumbers + "name\tb\n**endaxis\n"), 0);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(Strings(names), IsEmpty());
}

TEST_F(AxisNames, ANameLineBeforeTheFirstAxisTurnsTheSwitchOn) {
  EXPECT_EQ(Read("name\tahead\n**axis\n" + kNumbers + "**endaxis\n"), 0);
  EXPECT_THAT(Strings(names), ElementsAre("ahead"));
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tafter\n"), 0);
  EXPECT_THAT(Strings(names), ElementsAre("after"));
}

TEST_F(AxisNames, ACallWithoutANamesListDecidesTheSwitchOn) {
  EXPECT_EQ(Read("name\tunseen\n**axis\n" + kNumbers + "**endaxis\n", false), 0);
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tseen\n"), 0);
  EXPECT_THAT(Strings(names), ElementsAre("seen"));
}

TEST_F(AxisNames, ACallWithoutANamesListDecidesTheSwitchOff) {
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tunseen\n", false), 0);
  EXPECT_EQ(Read("name\tlost\n"), 0);
  EXPECT_THAT(Strings(names), IsEmpty());
}

TEST_F(AxisNames, CallsThatMeetNeitherLineKindLeaveItUndecided) {
  EXPECT_EQ(Read("**axis\n1 2\n"), 3);  // numbers missing
  EXPECT_EQ(Read("other\n\n"), 0);      // other lines only
  EXPECT_EQ(QORMisc::GetAxis(temp.File("missing").c_str(), count, unreadAxes, &names), 2);
  EXPECT_EQ(Read(std::string(127, 'x') + "**endaxis\n"), 0);  // never split
  EXPECT_EQ(Read("name\tnow\n**axis\n" + kNumbers + "**endaxis\n"), 0);
  EXPECT_THAT(Strings(names), ElementsAre("now"));
}

TEST_F(AxisNames, AnEndMarkerOutsideAnAxisDecidesBeforeTheError) {
  EXPECT_EQ(Read("**endaxis\n"), 3);
  EXPECT_EQ(Read("name\tlost\n"), 0);
  EXPECT_THAT(Strings(names), IsEmpty());
}

// ---- the name correspondence table ----

class Correspondence : public FirstUse {
 protected:
  std::string Lookup(const char* name) {
    QORUnicodeString in(name);
    QORUnicodeString out("from before");
    QORMisc::QORGetNameCorrespondence(in, out);
    EXPECT_STREQ(in.ConvertToChar(), name);
    QORUnicodeString both(name);
    QORMisc::QORGetNameCorrespondence(both, both);
    EXPECT_STREQ(both.ConvertToChar(), out.ConvertToChar()) << "input and output as one";
    return out.ConvertToChar();
  }
};

TEST_F(Correspondence, MapsBaseNamesThroughTheFileReadOnce) {
  const std::string key123(123, 'k');
  const std::string file = temp.Write("names.txt",
                                      "  material\t  Werkstoff  \n"
                                      "spaced \tSpaced key\n"
                                      "two\ttabs\there\n"
                                      "empty\t\n"
                                      "\tleading tab\n"
                                      "no tab at all\n"
                                      "\n"
                                      "     \n"
                                      "Dup\tfirst\n"
                                      "DUP\tsecond\n"
                                      "a/b\tslashes\n" +
                                          key123 + "\tabc\n" + std::string(120, 'L') +
                                          "\tlong target\n"
                                          "after\tlong\n"
                                          "crlf\tCR LF\r\n"
                                          "crcrlf\tx\r\r\n"
                                          "last\tno line feed");
  ScopedEnvironment variable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"MATERIAL", "Werkstoff"},
      {"dir\\sub\\material", "Werkstoff"},
      {"Dir\\MaTeRiAl", "Werkstoff"},
      {"material ", "material "},  // no key ends with a space here
      {"spaced ", "Spaced key"},
      {"spaced", "spaced"},
      {"x\\two", "tabs\there"},
      {"empty", ""},
      {"leading tab", "leading tab"},
      {"dup", "first"},
      {"a/b", "slashes"},
      {"x/a/b", "x/a/b"},
      {"dir\\", ""},
      {"unknown", "unknown"},
      {"p\\q\\unknown", "unknown"},
      {key123.c_str(), "abc"},
      {"after", "long"},
      {"crlf", "CR LF"},
      {"crcrlf", "x\r"},
      {"last", "no line feed"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Lookup(c.in), c.out) << c.in;

  // The over-long line was skipped whole, not split into entries.
  EXPECT_EQ(Lookup(std::string(120, 'L').c_str()), std::string(120, 'L'));
  EXPECT_EQ(Lookup("ong target"), "ong target");

  // Read once: neither a changed nor a removed file changes an answer, and later calls
  // do not even look at the environment.
  control::EnableJournal(true);
  EXPECT_EQ(Lookup("material"), "Werkstoff");
  EXPECT_TRUE(control::Journal().empty());
  temp.Write("names.txt", "material\tchanged\nunknown\tnow known\n");
  EXPECT_EQ(Lookup("material"), "Werkstoff");
  EXPECT_EQ(Lookup("unknown"), "unknown");
  std::filesystem::remove(file);
  ScopedEnvironment elsewhere("TALVEXATTRIBUTECORRESPONDENCE", temp.File("gone").c_str());
  EXPECT_EQ(Lookup("material"), "Werkstoff");
  EXPECT_EQ(Lookup("after"), "long");
}

TEST_F(Correspondence, AnUnsetVariableKeepsBaseNamesForever) {
  ScopedEnvironment unset("TALVEXATTRIBUTECORRESPONDENCE", nullptr);
  EXPECT_EQ(Lookup("dir\\material"), "material");
  const std::string file = temp.Write("names.txt", "material\tWerkstoff\n");
  ScopedEnvironment variable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  EXPECT_EQ(Lookup("dir\\material"), "material");
}

TEST_F(Correspondence, AFileThatCannotBeOpenedIsNotRetried) {
  ScopedEnvironment variable("TALVEXATTRIBUTECORRESPONDENCE", temp.File("names.txt").c_str());
  EXPECT_EQ(Lookup("material"), "material");
  temp.Write("names.txt", "material\tWerkstoff\n");
  EXPECT_EQ(Lookup("material"), "material");
}

TEST_F(Correspondence, ADirectoryGivesBaseNamesWithoutHanging) {
  ScopedEnvironment variable("TALVEXATTRIBUTECORRESPONDENCE", temp.path().string().c_str());
  EXPECT_EQ(Lookup("a\\material"), "material");
}

// The variable is UTF-8 like every name: a file in a folder named in several scripts.
TEST_F(Correspondence, AFileNamedInAnyScriptIsRead) {
  const std::string folder = "таблица φάκελος 図面 🔩 Café";
  temp.Directory(folder);
  const std::string file = temp.Write(folder + "/имена äöü.txt", "material\tWerkstoff\n");
  ScopedEnvironment variable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  EXPECT_EQ(Lookup("dir\\material"), "Werkstoff");
}

TEST_F(Correspondence, TheVariableIsResolved) {
  temp.Write("names.txt", "material\tWerkstoff\n");
  control::DefineDLName("NAMESDIR", temp.path().string());
  control::SetSupportDLName(1);
  ScopedEnvironment variable("TALVEXATTRIBUTECORRESPONDENCE", "NAMESDIR\\names.txt");
  EXPECT_EQ(Lookup("material"), "Werkstoff");
}

}  // namespace

// With a filter (CTest gives one per test) or when listing, run as asked. Without
// one, start this executable once for each test, so that each gets a fresh process.
int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  const std::string filter = ::testing::GTEST_FLAG(filter);
  if (::testing::GTEST_FLAG(list_tests) || filter != "*") return RUN_ALL_TESTS();
  int failed = 0;
  const auto& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const auto& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
      const std::string command = "\"" + std::string(argv[0]) + "\" --gtest_filter=" + name;
      const int rc = std::system(command.c_str());
      std::printf("%s %s\n", rc == 0 ? "[  PASSED  ]" : "[  FAILED  ]", name.c_str());
      if (rc != 0) ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
