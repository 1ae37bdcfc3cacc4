// Each test in a process of its own.
#include "FreshProcess.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qorvri::test {

namespace {
int testsInThisProcess = 0;
}

void FreshProcessTest::SetUp() {
  HostTest::SetUp();
  ASSERT_EQ(++testsInThisProcess, 1) << "this test must run in a fresh process";
}

int RunEachTestInFreshProcess(int argc, char** argv) {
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

}  // namespace qorvri::test
