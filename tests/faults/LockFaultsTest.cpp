// Locks that fail closed: where a lock of the library cannot be had, the member gives
// its failure form and nothing runs unguarded; once the lock can be had again the same
// call succeeds. Each test in a process of its own, so that the lock guards a first use
// (the correspondence load, the store, the meta classes).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Environment.h"
#include "FailingLocks.h"
#include "FreshProcess.h"
#include "HostLists.h"
#include "QORMisc.h"
#include "QORStoreCurrentCompInfo.h"
#include "QORVriToolsExport.h"

namespace {

using qorvri::test::ListOf;
using qorvri::test::ScopedEnv;
namespace locks = qorvri::test::locks;

class LockFaults : public qorvri::test::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    const std::string problem = locks::Problem();
    if (!problem.empty()) GTEST_SKIP() << "the library's locks cannot be made to fail: " << problem;
  }
};

std::string Lookup(const char* name) {
  QORUnicodeString in(name);
  QORUnicodeString out;
  QORMisc::QORGetNameCorrespondence(in, out);
  return out.ConvertToChar();
}

TEST_F(LockFaults, ALookupWithoutTheLoadLockAnswersWithoutATableAndLoadsLater) {
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", temp.Write("names.txt", "key-1\tTarget 1\n"));
  {
    const locks::FailingLibraryLocks failing;
    EXPECT_EQ(Lookup("assembly\\key-1"), "key-1");
  }
  EXPECT_GT(locks::Refused(), 0) << "the lookup took no lock";
  EXPECT_EQ(Lookup("assembly\\key-1"), "Target 1");
}

TEST_F(LockFaults, AWriterWithoutItsLockWritesNothing) {
  const std::string folder = temp.Directory("out");
  qorhost::control::SetTempDirectory(folder);
  const QORListValQORUnicodeString names = ListOf({"name"});
  const QORListValQORUnicodeString values = ListOf({"value"});
  QORUnicodeString path("earlier");
  {
    const locks::FailingLibraryLocks failing;
    EXPECT_EQ(QORMisc::CreateExtPropFile(names, values, path), 5);
  }
  EXPECT_GT(locks::Refused(), 0);
  EXPECT_STREQ(path.ConvertToChar(), "");
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::u8path(folder + "/ExternalProperties.txt")));
  EXPECT_EQ(QORMisc::CreateExtPropFile(names, values, path), 0);
  // A text file: "\r\n" ends the line on Windows.
  EXPECT_EQ(qorvri::test::ReadFile(path.ConvertToChar()).rfind("name\tvalue", 0), 0u);
}

TEST_F(LockFaults, GetInstanceWithoutItsLockGivesNoStore) {
  {
    const locks::FailingLibraryLocks failing;
    EXPECT_EQ(QORStoreCurrentCompInfo::GetInstance(), nullptr);
  }
  EXPECT_GT(locks::Refused(), 0);
  QORStoreCurrentCompInfo* store = QORStoreCurrentCompInfo::GetInstance();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(QORStoreCurrentCompInfo::GetInstance(), store) << "one store for the process";
  store->Release();
  store->Release();
}

TEST_F(LockFaults, TheFactoryWithoutTheMetaClassLockBuildsNoAdapter) {
  const long objects = qorhost::control::LiveObjects();
  {
    const locks::FailingLibraryLocks failing;
    EXPECT_EQ(CreateTIEQORIProjectFlagQORCrossmodContProjFlag(nullptr, nullptr), nullptr);
  }
  EXPECT_GT(locks::Refused(), 0);
  EXPECT_EQ(qorhost::control::LiveObjects(), objects);
  QORBaseUnknown* adapter = CreateTIEQORIProjectFlagQORCrossmodContProjFlag(nullptr, nullptr);
  ASSERT_NE(adapter, nullptr);
  adapter->Release();
}

}  // namespace
