// The path-resolution rule every file service applies.
#include <gtest/gtest.h>

#include "HostTest.h"
#include "PathResolution.h"
#include "QORHostControl.h"

namespace {

namespace control = qorhost::control;
using PathResolution = qorvri::test::HostTest;

// Runs ResolvePath with DL name support off and on: off, the input comes back unchanged without a
// QORGetRealPath call, although PARTS is defined; on, the host puts the directory in place of the
// name.
TEST_F(PathResolution, WithoutDLNameSupportTheResultIsAPlainCopy) {
  control::SetSupportDLName(0);
  control::DefineDLName("PARTS", "/data/parts");
  control::EnableJournal(true);
  auto resolved = qorvri::ResolvePath("PARTS\\a.prt");
  ASSERT_NE(resolved, nullptr);
  EXPECT_STREQ(resolved->ConvertToChar(), "PARTS\\a.prt");
  for (const auto& entry : control::Journal()) EXPECT_NE(entry.call, "QORGetRealPath");
  // Empty input gives an object with empty text here, whereas with support on it gives null.
  auto empty = qorvri::ResolvePath("");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty->ConvertToChar(), "");
}

TEST_F(PathResolution, WithDLNameSupportTheHostResolves) {
  control::SetSupportDLName(1);
  control::DefineDLName("PARTS", "/data/parts");
  control::EnableJournal(true);
  auto resolved = qorvri::ResolvePath("PARTS\\a.prt");
  ASSERT_NE(resolved, nullptr);
#if defined(_WIN32)
  EXPECT_STREQ(resolved->ConvertToChar(), "/data/parts\\a.prt");
#else
  EXPECT_STREQ(resolved->ConvertToChar(), "/data/parts/a.prt");
#endif
  const auto journal = control::Journal();
  // This must be an ASSERT: it ends the test before journal[1] is read from a shorter journal.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].call, "QORGetRealPath");
  EXPECT_EQ(journal[1].args, (std::vector<std::string>{"PARTS\\a.prt", "0"}));
  // A path the host cannot resolve gives no result.
  EXPECT_EQ(qorvri::ResolvePath(""), nullptr);
}

}  // namespace
