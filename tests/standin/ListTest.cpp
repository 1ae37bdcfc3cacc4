// The stand-in lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostLists.h"
#include "QORUnicodeString.h"

namespace {

using qorvri::test::ListOf;
using qorvri::test::TextsOf;

// Checks the string list and the pointer list through lookup, appending, removal and indexing.
// Entries count from 1, which leaves 0 free to mean "not found", and texts match exactly, case
// included. ListOf builds a list from literals and TextsOf turns it back into plain strings for
// comparison. The death tests at the end hold both list types to their index range.
TEST(StringList, LocateGivesTheFirstExactMatchFromAStart) {
  const auto list = ListOf({"stp", "STP", "step", "STEP", "stpZ", "stp"});
  EXPECT_EQ(list.Locate("stp", 1), 1);
  EXPECT_EQ(list.Locate("stp", 2), 6);
  EXPECT_EQ(list.Locate("STEP", 1), 4);
  EXPECT_EQ(list.Locate("Step", 1), 0);
  EXPECT_EQ(list.Locate("", 1), 0);
  EXPECT_EQ(QORListValQORUnicodeString().Locate("x"), 0);
}

// The result is the number of entries removed. Of the six, the second "b" and the second "a" go,
// which gives 2, while "B" differs in case and stays.
TEST(StringList, RemoveDuplicatesKeepsEachDistinctEntryOnceInOrder) {
  auto list = ListOf({"b", "a", "b", "c", "a", "B"});
  EXPECT_EQ(list.RemoveDuplicates(), 2);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"b", "a", "c", "B"}));
}

TEST(StringList, AppendRemoveAllAndIndexFromOne) {
  auto list = ListOf({"x"});
  list.Append(ListOf({"y", "z"}));
  // Appending a list to itself must add just the three entries it held at the start, giving six,
  // although it grows while being read.
  list.Append(list);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"x", "y", "z", "x", "y", "z"}));
  EXPECT_STREQ(list[1].ConvertToChar(), "x");
  EXPECT_STREQ(list[6].ConvertToChar(), "z");
  list.RemoveAll(QORCollec::ReleaseMemory);
  EXPECT_EQ(list.Size(), 0);
  list.Append("again");
  list.RemoveAll(QORCollec::KeepMemory);
  EXPECT_EQ(list.Size(), 0);
}

// The entries point to local variables, so ReleaseMemory may free the list's own storage but never
// what the entries point to. Append returns the new entry's index, counted from 1.
TEST(PointerList, HoldsPointersWithoutOwningThem) {
  int a = 1, b = 2;
  QORRawCollPV list(0);
  EXPECT_EQ(list.Append(&a), 1);
  EXPECT_EQ(list.Append(&b), 2);
  EXPECT_EQ(list[1], &a);
  EXPECT_EQ(list[2], &b);
  list.RemoveAll(QORCollec::ReleaseMemory);
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(a + b, 3);
}

#if GTEST_HAS_DEATH_TEST
// An index outside a list is the caller's mistake: the stand-in ends the process with a
// message naming the call, where the real host would read or write stray memory.
TEST(ListsDeathTest, AnIndexOutsideTheListEndsTheProcessNamingTheCall) {
  // In this style each death check runs the test program anew instead of going on in a plain fork,
  // which matters when other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto strings = ListOf({"x", "y"});
  // The const reference selects the const form of the index operator, which needs the same range
  // check.
  const auto& constStrings = strings;
  EXPECT_DEATH(strings[0], "QORListValQORUnicodeString::operator\\[\\]: index 0 outside");
  EXPECT_DEATH(strings[3], "QORListValQORUnicodeString::operator\\[\\]: index 3 outside");
  EXPECT_DEATH(constStrings[-1], "index -1 outside the list \\(entries 1 to 2\\)");
  // An empty list has the range 1 to 0, so even the first index lies outside it.
  EXPECT_DEATH(QORListValQORUnicodeString()[1], "index 1 outside the list \\(entries 1 to 0\\)");

  int a = 1;
  QORRawCollPV pointers(0);
  pointers.Append(&a);
  const QORRawCollPV& constPointers = pointers;
  EXPECT_DEATH(pointers[2], "QORRawCollPV::operator\\[\\]: index 2 outside");
  EXPECT_DEATH(constPointers[0], "QORRawCollPV::operator\\[\\]: index 0 outside");
}
#endif

}  // namespace
