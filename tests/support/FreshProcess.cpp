// Each test in a process of its own.
#include "FreshProcess.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#if !defined(_WIN32)
#  include <sys/wait.h>
#endif

namespace qorvri::test {

namespace {
int testsInThisProcess = 0;

// A child started for one test says with this exit status that the test skipped, so the
// parent does not show a skip as a pass.
constexpr int kSkippedStatus = 77;
constexpr const char* kChildFlag = "--qorvri_fresh_child";

// The exit status of a child started by std::system; -1 when it did not exit.
int ExitStatus(int raw) {
#if defined(_WIN32)
  return raw;
#else
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}
}  // namespace

void FreshProcessTest::SetUp() {
  HostTest::SetUp();
  ASSERT_EQ(++testsInThisProcess, 1) << "this test must run in a fresh process";
}

int RunEachTestInFreshProcess(int argc, char** argv) {
  bool child = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], kChildFlag) != 0) continue;
    child = true;
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  ::testing::InitGoogleMock(&argc, argv);
  const std::string filter = ::testing::GTEST_FLAG(filter);
  if (::testing::GTEST_FLAG(list_tests) || filter != "*") {
    const int rc = RUN_ALL_TESTS();
    const auto& ran = *::testing::UnitTest::GetInstance();
    if (child && rc == 0 && ran.skipped_test_count() > 0) return kSkippedStatus;
    return rc;
  }
  int failed = 0;
  const auto& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const auto& suite = *unit.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
      const std::string command =
          "\"" + std::string(argv[0]) + "\" " + kChildFlag + " --gtest_filter=" + name;
      const int status = ExitStatus(std::system(command.c_str()));
      const char* shown = status == 0                ? "[  PASSED  ]"
                          : status == kSkippedStatus ? "[  SKIPPED ]"
                                                     : "[  FAILED  ]";
      std::printf("%s %s\n", shown, name.c_str());
      if (status != 0 && status != kSkippedStatus) ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace qorvri::test
