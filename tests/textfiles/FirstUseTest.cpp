// What the first call of a process decides about the axis reader's name switch. Every
// test here runs in a process of its own (see FreshProcess.h).
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "FreshProcess.h"
#include "HostLists.h"
#include "QORMisc.h"

namespace {

using qorvri::test::ListOf;
using qorvri::test::TextsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using FirstUse = qorvri::test::FreshProcessTest;

// ---- the axis name switch ----

const std::string kNumbers = "1 2 3 4 5 6 7 8 9 10 11 12\n";

class AxisNames : public FirstUse {
 protected:
  // The status; count, records (released) and names land in the members.
  int Read(const std::string& bytes, bool withNames = true) {
    QORRawCollPV axes;
    names = ListOf({"from before"});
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
  EXPECT_THAT(TextsOf(names), ElementsAre("first", "second"));

  // A later file whose axis is closed before its name line: names still collected.
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tlate\n"), 0);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(TextsOf(names), ElementsAre("late"));

  // Name lines: the text after the last tab, blanks kept, empty allowed.
  EXPECT_EQ(Read("name\t\nname\ta\tb c \nName\tno\nnamex\tno\n"), 0);
  EXPECT_THAT(TextsOf(names), ElementsAre("", "b c "));

  // A format error keeps the names met before it.
  EXPECT_EQ(Read("name\tkept\n**axis\n" + kNumbers + "name\tinside\n\n**endaxis\n"), 3);
  EXPECT_EQ(count, 0);
  EXPECT_THAT(TextsOf(names), ElementsAre("kept", "inside"));

  // A file that cannot be read gives none.
  EXPECT_EQ(QORMisc::GetAxis(temp.path().string().c_str(), count, unreadAxes, &names), 2);
  EXPECT_THAT(TextsOf(names), IsEmpty());
}

TEST_F(AxisNames, AnAxisClosedFirstGivesNoNamesLater) {
  EXPECT_EQ(
      Read("**axis\n" + kNumbers + "**endaxis\n**axis\n" + kNumbers + "name\tlost\n**endaxis\n"),
      0);
  EXPECT_EQ(count, 2);
  EXPECT_THAT(TextsOf(names), IsEmpty());

  EXPECT_EQ(Read("name\ta\n**axis\n" + kNumbers + "name\tb\n**endaxis\n"), 0);
  EXPECT_EQ(count, 1);
  EXPECT_THAT(TextsOf(names), IsEmpty());
}

TEST_F(AxisNames, ANameLineBeforeTheFirstAxisTurnsTheSwitchOn) {
  EXPECT_EQ(Read("name\tahead\n**axis\n" + kNumbers + "**endaxis\n"), 0);
  EXPECT_THAT(TextsOf(names), ElementsAre("ahead"));
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tafter\n"), 0);
  EXPECT_THAT(TextsOf(names), ElementsAre("after"));
}

TEST_F(AxisNames, ACallWithoutANamesListDecidesTheSwitchOn) {
  EXPECT_EQ(Read("name\tunseen\n**axis\n" + kNumbers + "**endaxis\n", false), 0);
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tseen\n"), 0);
  EXPECT_THAT(TextsOf(names), ElementsAre("seen"));
}

TEST_F(AxisNames, ACallWithoutANamesListDecidesTheSwitchOff) {
  EXPECT_EQ(Read("**axis\n" + kNumbers + "**endaxis\nname\tunseen\n", false), 0);
  EXPECT_EQ(Read("name\tlost\n"), 0);
  EXPECT_THAT(TextsOf(names), IsEmpty());
}

TEST_F(AxisNames, CallsThatMeetNeitherLineKindLeaveItUndecided) {
  EXPECT_EQ(Read("**axis\n1 2\n"), 3);  // numbers missing
  EXPECT_EQ(Read("other\n\n"), 0);      // other lines only
  EXPECT_EQ(QORMisc::GetAxis(temp.File("missing").c_str(), count, unreadAxes, &names), 2);
  EXPECT_EQ(Read(std::string(127, 'x') + "**endaxis\n"), 0);  // never split
  EXPECT_EQ(Read("name\tnow\n**axis\n" + kNumbers + "**endaxis\n"), 0);
  EXPECT_THAT(TextsOf(names), ElementsAre("now"));
}

TEST_F(AxisNames, AnEndMarkerOutsideAnAxisDecidesBeforeTheError) {
  EXPECT_EQ(Read("**endaxis\n"), 3);
  EXPECT_EQ(Read("name\tlost\n"), 0);
  EXPECT_THAT(TextsOf(names), IsEmpty());
}

}  // namespace
