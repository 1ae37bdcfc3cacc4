// The library's headers live beside <windows.h>: its CopyFile macro family must not
// turn QORVriIntServices::CopyFileW into something else.
// Host modules are built for Unicode, so this is built that way too.
#ifndef UNICODE
#  define UNICODE
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <type_traits>
#include <vector>

#include "HostTest.h"
#include "Journal.h"
#include "QORMisc.h"
#include "QORStoreCurrentCompInfo.h"
#include "QORVriIntServices.h"

#ifdef CopyFileW
#  error "CopyFileW is a macro here: the member would be renamed"
#endif

namespace {

using CopyFileMember = decltype(&QORVriIntServices::CopyFileW);
static_assert(
    std::is_same_v<CopyFileMember, long (*)(const QORUnicodeString&, const QORUnicodeString&)>,
    "CopyFileW keeps its signature after <windows.h>");
static_assert(std::is_same_v<decltype(&::CopyFileW), BOOL(WINAPI*)(LPCWSTR, LPCWSTR, BOOL)>,
              "the system's CopyFileW stays reachable beside the member");

TEST(WindowsHeaders, LeaveTheServiceMembersIntact) {
  // Under UNICODE the macro CopyFile names the system's CopyFileW, never the member.
  EXPECT_TRUE((std::is_same_v<decltype(&CopyFile), decltype(&::CopyFileW)>));
  EXPECT_TRUE(std::is_empty_v<QORVriIntServices>);
}

using WindowsHeadersCall = qorvri::test::HostTest;

// Called after <windows.h>, the name reaches the library's member, which copies through
// the host, and not the system's CopyFileW.
TEST_F(WindowsHeadersCall, CopyFileWIsTheLibrarysMember) {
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
