// The sweep of each member as the first call of its process, where the member's
// statics are built: every step in a process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeapSweep.h"

#if defined(_WIN32)
#  include <windows.h>

#  include "Environment.h"
#else
#  include <sys/wait.h>
#  include <unistd.h>
#endif

namespace qorvri::test::sweep {

#if defined(_WIN32)

namespace {

// Set in a run of this program that makes one step: the allocation to fail, a space,
// the mode (t transient, p persistent), a space and the member whose step it is (a test
// may sweep more than one).
constexpr char kStepVariable[] = "QORVRI_SWEEP_FIRST_CALL_STEP";
// Exit codes of such a run. Any other code (a crash, a skip) is a fault of the step.
constexpr int kStepProblem = 1;
constexpr int kStepDone = 10;
constexpr int kStepFailedInTurn = 20;
constexpr int kStartAttempts = 5;
// A step takes well under a second; one that takes a minute hangs.
constexpr DWORD kStepTimeout = 60 * 1000;

[[noreturn]] void MakeTheStep(const Row& row, long n, Mode mode) {
  int code = kStepProblem;
  {
    const SweepFiles sweepFiles;
    UseFiles(&sweepFiles);
    const Step step = RunStep(row, n, mode);
    UseFiles(nullptr);
    if (!step.problem.empty()) std::fprintf(stderr, "%s\n", step.problem.c_str());
    code = !step.problem.empty() ? kStepProblem : step.done ? kStepDone : kStepFailedInTurn;
  }
  std::fflush(nullptr);
  std::_Exit(code);
}

// Runs this program for the running test alone, with step n: its exit code, or -1 with
// why when it could not be run to its end.
long RunStepProcess(const std::wstring& program, const std::wstring& test, const char* member,
                    long n, Mode mode, std::string& why) {
  const ScopedEnv step(kStepVariable,
                       std::to_string(n) + (mode == Mode::kPersistent ? " p " : " t ") + member);
  // Its standard output (GoogleTest's report of the one test) goes nowhere; what it
  // says of a problem comes on its standard error, which is ours.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, 0, nullptr);
  HANDLE errors = nullptr;
  DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &errors,
                  0, TRUE, DUPLICATE_SAME_ACCESS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nowhere;
  startup.hStdOutput = nowhere;
  startup.hStdError = errors != nullptr ? errors : nowhere;
  std::wstring command = L"\"" + program + L"\" --gtest_filter=" + test;
  PROCESS_INFORMATION process{};
  // Wine now and then refuses a start for reasons of its own (an internal error); that
  // says nothing of the step, which is started again.
  BOOL started = FALSE;
  for (int attempt = 1; !started && attempt <= kStartAttempts; ++attempt) {
    started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &process);
    if (!started && attempt < kStartAttempts) Sleep(100 * attempt);
  }
  if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
  if (errors != nullptr) CloseHandle(errors);
  if (!started) {
    why = "cannot start the step's process (error " + std::to_string(GetLastError()) + ")";
    return -1;
  }
  CloseHandle(process.hThread);
  long code = -1;
  if (WaitForSingleObject(process.hProcess, kStepTimeout) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    why = "the step's process did not end within a minute";
  } else {
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    code = static_cast<long>(exitCode);
  }
  CloseHandle(process.hProcess);
  return code;
}

std::wstring Widened(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

int SweepFirstCalls(const Row& row, Mode mode) {
  if (const auto step = GetEnvironment(kStepVariable)) {
    // A run for one step: this member's is made here, another member's elsewhere.
    char* rest = nullptr;
    const long n = std::strtol(step->c_str(), &rest, 10);
    const std::string after = rest;
    if (after.size() > 3 && after[0] == ' ' && after[2] == ' ' && after.substr(3) == row.member)
      MakeTheStep(row, n, after[1] == 'p' ? Mode::kPersistent : Mode::kTransient);
    return 0;
  }

  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (length == 0 || length == MAX_PATH) {
    std::fprintf(stderr, "%s: cannot find this program\n", row.member);
    return 1;
  }
  const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
  // The test names hold letters, digits, '_', '/' and '.' only: nothing to quote.
  const std::wstring test = Widened(std::string(info.test_suite_name()) + "." + info.name());
  int bad = 0;
  long n = 0;
  for (; n < kMaxAllocations; ++n) {
    std::fflush(nullptr);
    std::string why;
    const long code = RunStepProcess(program, test, row.member, n, mode, why);
    if (code == kStepDone) break;
    if (code == kStepFailedInTurn) continue;
    bad = 1;
    if (code == kStepProblem) continue;
    if (why.empty()) why = "the step's process ended with code " + std::to_string(code);
    std::fprintf(stderr, "%s: allocation %ld%s: %s\n", row.member, n,
                 mode == Mode::kPersistent ? " on" : "", why.c_str());
    break;
  }
  if (n == kMaxAllocations) {
    std::fprintf(stderr, "%s never ran to its end\n", row.member);
    bad = 1;
  }
  return bad;
}

#elif GTEST_HAS_DEATH_TEST

// Exit codes of one step run in a forked child.
constexpr int kStepFailedInTurn = 0;
constexpr int kStepDone = 10;

// In a fresh process (a new run of this program), each step runs in a child forked from
// it before anything of the library was used, so that the member's call is the first of
// its process every time. The fresh process exits 0 when every step passed; the problems
// of the others are on its standard error.
int SweepFirstCalls(const Row& row, Mode mode) {
  const SweepFiles sweepFiles;
  UseFiles(&sweepFiles);
  int bad = 0;
  long n = 0;
  for (; n < kMaxAllocations; ++n) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
      std::fprintf(stderr, "%s: cannot fork\n", row.member);
      return 1;
    }
    if (child == 0) {
      const Step step = RunStep(row, n, mode);
      if (!step.problem.empty()) std::fprintf(stderr, "%s\n", step.problem.c_str());
      std::fflush(nullptr);
      _exit(!step.problem.empty() ? 1 : step.done ? kStepDone : kStepFailedInTurn);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
      std::fprintf(stderr, "%s: allocation %ld%s: the process ended abnormally\n", row.member, n,
                   mode == Mode::kPersistent ? " on" : "");
      bad = 1;
      break;
    }
    const int code = WEXITSTATUS(status);
    if (code == kStepDone) break;
    if (code != kStepFailedInTurn) bad = 1;
  }
  if (n == kMaxAllocations) {
    std::fprintf(stderr, "%s never ran to its end\n", row.member);
    bad = 1;
  }
  UseFiles(nullptr);
  return bad;
}

#endif

}  // namespace qorvri::test::sweep
