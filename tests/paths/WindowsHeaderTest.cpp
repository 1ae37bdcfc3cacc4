// The public header after <windows.h>, whose SDK has a CopyFileW of its own: the member
// keeps its name and is the one called.
#if defined(_WIN32)
#  include <windows.h>
#endif

#include <gtest/gtest.h>

#include <type_traits>

#include "PathsTestSupport.h"
#include "QORHostControl.h"
#include "QORVriIntServices.h"
#include "TempDir.h"

namespace {

static_assert(std::is_same_v<decltype(&QORVriIntServices::CopyFileW),
                             long (*)(const QORUnicodeString&, const QORUnicodeString&)>,
              "CopyFileW is the library's static member");

using WindowsHeader = qorvri::test::HostTest;

TEST_F(WindowsHeader, CopyFileWIsTheLibrarysMember) {
  const std::string source = temp.Write("a.prt", "bytes");
  const std::string target = temp.File("b.prt");
  qorhost::control::EnableJournal(true);
  EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), target.c_str()), S_OK);
  EXPECT_EQ(qorvri::test::CallNames(),
            (std::vector<std::string>{"QORIdenticaleFile", "QORVrdDevFlags::SupportDLName",
                                      "QORVrdDevFlags::SupportDLName", "QORFCopy"}));
  EXPECT_EQ(qorvri::test::ReadFile(target), "bytes");
}

}  // namespace
