// The library's headers live beside <windows.h>: its CopyFile macro family must not
// turn QORVriIntServices::CopyFileW into something else.
// Host modules are built for Unicode, so this is built that way too.
#ifndef UNICODE
#  define UNICODE
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <type_traits>

#include "QORMisc.h"
#include "QORStoreCurrentCompInfo.h"
#include "QORVriIntServices.h"

#ifdef CopyFileW
#  error "CopyFileW is a macro here: the member would be renamed"
#endif

namespace {

// Named in an unevaluated context only, so the member need not be defined to link.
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

}  // namespace
