// Each test in a process of its own.
#include "FreshProcess.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#if defined(_WIN32)
#  include "WindowsApi.h"
#else
#  include <spawn.h>
#  include <sys/wait.h>
#  include <unistd.h>

extern char** environ;
#endif

namespace qorvri::test {

namespace {
int testsInThisProcess = 0;

// A child started for one test says with this exit status that the test skipped, so the
// parent does not show a skip as a pass.
constexpr int kSkippedStatus = 77;
constexpr const char* kChildFlag = "--qorvri_fresh_child";

#if defined(_WIN32)
// One argument as the C runtime's command-line parser reads it back: in quotes, a quote
// escaped, and the backslashes before a quote (or before the closing one) doubled.
void AppendQuoted(std::wstring& command, const std::wstring& argument) {
  command += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    command.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    command += c;
  }
  command.append(2 * backslashes, L'\\');
  command += L'"';
}
#endif

// Runs this program's own executable (not whatever argv[0] or a shell would find) with
// the child flag and a filter of one test: its exit status, -1 when it could not be
// started or did not exit.
int RunChild(const char* argv0, const std::string& test) {
  const std::string filter = "--gtest_filter=" + test;
#if defined(_WIN32)
  (void)argv0;
  std::vector<wchar_t> self(32768);
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  if (length == 0 || length >= self.size()) return -1;
  const std::wstring program(self.data(), length);
  std::wstring command;
  AppendQuoted(command, program);
  // The flag and the filter are ASCII: letters, digits and "_-=/.*".
  command += L' ';
  AppendQuoted(command, std::wstring(kChildFlag, kChildFlag + std::strlen(kChildFlag)));
  command += L' ';
  AppendQuoted(command, std::wstring(filter.begin(), filter.end()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Wine now and then refuses a start for reasons of its own; that says nothing of the
  // test, which is started again.
  BOOL started = FALSE;
  for (int attempt = 1; !started && attempt <= 5; ++attempt) {
    started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process);
    if (!started && attempt < 5) Sleep(100 * attempt);
  }
  if (!started) return -1;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  const BOOL known = GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return known ? static_cast<int>(code) : -1;
#else
  std::string program = argv0;
  std::vector<char> self(4096);
  const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length > 0) program.assign(self.data(), static_cast<std::size_t>(length));
  std::string flag = kChildFlag;
  char* args[] = {program.data(), flag.data(), const_cast<char*>(filter.c_str()), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, args, environ) != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
      std::fflush(nullptr);
      const int status = RunChild(argv[0], name);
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
