// The stand-in lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostLists.h"
#include "QORUnicodeString.h"

namespace {

using qorvri::test::ListOf;
using qorvri::test::TextsOf;

TEST(StringList, LocateGivesTheFirstExactMatchFromAStart) {
  const auto list = ListOf({"stp", "STP", "step", "STEP", "stpZ", "stp"});
  EXPECT_EQ(list.Locate("stp", 1), 1);
  EXPECT_EQ(list.Locate("stp", 2), 6);
  EXPECT_EQ(list.Locate("STEP", 1), 4);
  EXPECT_EQ(list.Locate("Step", 1), 0);
  EXPECT_EQ(list.Locate("", 1), 0);
  EXPECT_EQ(QORListValQORUnicodeString().Locate("x"), 0);
}

TEST(StringList, RemoveDuplicatesKeepsEachDistinctEntryOnceInOrder) {
  auto list = ListOf({"b", "a", "b", "c", "a", "B"});
  EXPECT_EQ(list.RemoveDuplicates(), 2);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"b", "a", "c", "B"}));
}

TEST(StringList, AppendRemoveAllAndIndexFromOne) {
  auto list = ListOf({"x"});
  list.Append(ListOf({"y", "z"}));
  list.Append(list);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"x", "y", "z", "x", "y", "z"}));
  EXPECT_STREQ(list[1].ConvertToChar(), "x");
  EXPECT_STREQ(list[0].ConvertToChar(), "");  // outside the list: an empty string
  EXPECT_STREQ(list[7].ConvertToChar(), "");
  list.RemoveAll(QORCollec::ReleaseMemory);
  EXPECT_EQ(list.Size(), 0);
  list.Append("again");
  list.RemoveAll(QORCollec::KeepMemory);
  EXPECT_EQ(list.Size(), 0);
}

TEST(PointerList, HoldsPointersWithoutOwningThem) {
  int a = 1, b = 2;
  QORRawCollPV list(0);
  EXPECT_EQ(list.Append(&a), 1);
  EXPECT_EQ(list.Append(&b), 2);
  EXPECT_EQ(list[1], &a);
  EXPECT_EQ(list[2], &b);
  EXPECT_EQ(list[3], nullptr);
  list.RemoveAll(QORCollec::ReleaseMemory);
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(a + b, 3);
}

}  // namespace
