// The heap fault sweep: for every exported member (and every operation of the project-
// flag adapter), allocation 0 of a call fails, then allocation 1, 2, ... until the call
// makes no more allocations than that. After each: no exception has left the member,
// the caller sees success or the member's failure form (with the outputs its
// declaration gives, and the store unchanged after a failed change), and a second call without the
// fault succeeds. The sanitizer and valgrind runs of the suite add: nothing leaks. Each
// member is also swept as the first call of a fresh process, where its statics are
// built.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "Environment.h"
#include "HeapSweep.h"
#include "HostTest.h"
#include "QORHostControl.h"
#include "QORMisc.h"

namespace qorvri::test::sweep {

namespace {
const SweepFiles* files = nullptr;
}  // namespace

const SweepFiles& Files() { return *files; }
void UseFiles(const SweepFiles* f) { files = f; }

SweepFiles::SweepFiles() {
  namespace fs = std::filesystem;
  attributes = dir.Write("attributes.txt",
                         "attributes of the housing\n**attributes\n"
                         "material-of-the-housing\tstainless steel 1.4301\n"
                         "coating-of-the-housing\tpowder coat RAL 7035 on both sides\n"
                         "**endattributes\n");
  axes = dir.Write("axes.txt",
                   "**axis\n0 0 0\n1 0 0\n0 1 0\n0 0 1\nname\tWorld coordinate system\n"
                   "**endaxis\n**axis\n120.5 40 -15.25 0 1 0 -1 0 0 0 0 1\n"
                   "name\tFlange of the housing\n**endaxis\n");
  correspondence =
      dir.Write("correspondence.txt", "material-of-the-part\tMaterialNameInTheTarget\n");
  copySource = dir.Write("copy-source.prt", std::string(3000, 'p') + "\nend of the part\n");
  copyTarget = dir.File("copy-target.prt");
  searchFirst = dir.File("search-first");
  searchSecond = dir.File("search-second");
  output = dir.File("output");
  fs::create_directory(searchFirst);
  fs::create_directory(searchSecond);
  fs::create_directory(output);
  dir.Write("search-second/shape-representation-of-the-housing.model", "shape\n");
  SetEnvironment("TALVEXATTRIBUTECORRESPONDENCE", correspondence.c_str());
}

namespace {

std::vector<Row> AllRows() {
  std::vector<Row> rows;
  for (auto family : {StoreRows, ServiceRows, TextFileRows, ComponentRows})
    for (const Row& row : family()) rows.push_back(row);
  return rows;
}

const char* KindName(Outcome::Kind kind) {
  return kind == Outcome::kSucceeded ? "succeeded" : kind == Outcome::kFailed ? "failed" : "wrong";
}

Outcome RunGuarded(const Row& row, bool& escaped) {
  escaped = false;
  try {
    return row.run();
  } catch (...) {
    escaped = true;
    return Wrong("an exception left the member");
  }
}

}  // namespace

Step RunStep(const Row& row, long n, Mode mode) {
  Step step;
  if (mode == Mode::kPersistent) heap::PrepareTheRuntimeForAShortage();
  if (mode == Mode::kPersistent)
    heap::SetFailFrom(n);
  else
    heap::SetFailAt(n);
  bool escaped = false;
  const Outcome outcome = RunGuarded(row, escaped);
  heap::SetFailAt(-1);
  const bool fired = heap::Fired();
  step.done = !fired;
  if (outcome.kind == Outcome::kWrong) {
    step.problem = outcome.why;
  } else if (!fired && outcome.kind == Outcome::kFailed) {
    step.problem = "gave its failure form with no allocation failing";
  } else if (outcome.kind == Outcome::kFailed) {
    // Nothing broken is kept: the same call without a fault succeeds.
    const Outcome again = RunGuarded(row, escaped);
    if (again.kind != Outcome::kSucceeded)
      step.problem = std::string("the next call without a fault ") + KindName(again.kind) +
                     (again.why.empty() ? "" : ": " + again.why);
  }
  if (!step.problem.empty())
    step.problem = std::string(row.member) + ": allocation " + std::to_string(n) +
                   (mode == Mode::kPersistent ? " on" : "") + ": " + step.problem;
  return step;
}

namespace {

class HeapFaultSweep : public HostTest, public testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (!heap::ReachesLibraries())
      GTEST_SKIP() << "the program's operator new does not serve the library here (a tool "
                      "replaces the allocator): nothing to sweep";
  }
};

#if defined(_WIN32)
// No tool stands between the program and its DLLs here: a sweep that skipped would be a
// fault of the sweep, not a limit of the platform.
TEST(HeapFaultSweepReach, TheCountingHeapServesTheLibraryAndTheHost) {
  EXPECT_EQ(heap::RedirectionProblem(), "");
  EXPECT_TRUE(heap::ReachesLibraries());
}

// The library opens its files with _wsopen_s and makes their streams with _fdopen,
// which the C runtime allocates where no import leads: the making of the stream itself
// is what the sweep fails.
TEST(HeapFaultSweepReach, TheLibrarysOpeningOfAFileIsCounted) {
  const TempDir dir;
  const QORUnicodeString path(
      dir.Write("a.txt", "title\n**attributes\nname\tvalue\n**endattributes\n").c_str());
  QORListValQORUnicodeString names;
  QORListValQORUnicodeString values;
  heap::Begin();
  const int status = QORMisc::GetListOfAttributes(path, names, values);
  heap::End();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(heap::StreamsOpened(), 1);
  EXPECT_GT(heap::Made(), 1);
}
#endif

void Sweep(const Row& row, Mode mode) {
  const SweepFiles sweepFiles;
  UseFiles(&sweepFiles);
  long n = 0;
  for (; n < kMaxAllocations; ++n) {
    const Step step = RunStep(row, n, mode);
    if (!step.problem.empty()) ADD_FAILURE() << step.problem;
    if (step.done) break;
  }
  EXPECT_LT(n, kMaxAllocations) << row.member << " never ran to its end";
  UseFiles(nullptr);
}

TEST_P(HeapFaultSweep, EveryAllocationOfACallFailsInTurn) { Sweep(GetParam(), Mode::kTransient); }

// Memory that stays short: allocation n fails and so does every later one of the call.
TEST_P(HeapFaultSweep, EveryAllocationFromTheNthOnFails) { Sweep(GetParam(), Mode::kPersistent); }

#if defined(_WIN32) || GTEST_HAS_DEATH_TEST
void SweepFirst(const Row& row, Mode mode) {
#  if defined(_WIN32)
  // Each step is a new run of this program, started by this one for this test alone.
  EXPECT_EQ(SweepFirstCalls(row, mode), 0) << "the problems are on standard error";
#  else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(SweepFirstCalls(row, mode)), testing::ExitedWithCode(0), "");
#  endif
}

TEST_P(HeapFaultSweep, EveryAllocationOfTheFirstCallInAProcessFailsInTurn) {
  SweepFirst(GetParam(), Mode::kTransient);
}

TEST_P(HeapFaultSweep, EveryAllocationOfTheFirstCallInAProcessFromTheNthOnFails) {
  SweepFirst(GetParam(), Mode::kPersistent);
}
#endif

std::string NameOf(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* p = info.param.member; *p != '\0'; ++p) {
    const char c = *p;
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (word) {
      name += c;
    } else if (c == '~') {
      name += "destructor_";
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(Members, HeapFaultSweep, testing::ValuesIn(AllRows()), NameOf);

// The sweep itself, on members made wrong on purpose: what it reports names the member
// and the allocation that failed.
void* held = nullptr;

Outcome RunUnguarded() {
  // Two allocations, either of which may throw out of the "member" (calls of the
  // allocation function itself, which the compiler may not leave out).
  Armed([] {
    void* first = ::operator new(100);
    try {
      held = ::operator new(100);
    } catch (...) {
      ::operator delete(first);
      throw;
    }
    ::operator delete(first);
  });
  ::operator delete(held);
  held = nullptr;
  return Succeeded();
}

Outcome RunHalfChange() {
  // A change made in two steps: failing the second leaves the first done.
  std::string state;
  bool failed = false;
  Armed([&] {
    try {
      state = std::string(100, 'n');
      state += std::string(100, 'v');
    } catch (...) {
      failed = true;
    }
  });
  if (!failed) return Succeeded();
  return Judge(false, state.empty(), "E_FAIL, but the store changed");
}

Outcome RunUnguardedHostText() {
  // The allocation is the host's, inside its own library: a text too long for the
  // small-string buffer, whose failure the "member" lets out.
  Armed([] {
    const QORUnicodeString text("a text too long for the small-string buffer of a string");
    (void)text;
  });
  return Succeeded();
}

class SweepSelfCheck : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (!heap::ReachesLibraries()) GTEST_SKIP() << "the replacement is not in force here";
  }
};

TEST_F(SweepSelfCheck, NamesTheMemberAndTheAllocationOfAFault) {
  const Row unguarded{"Fake::Unguarded", RunUnguarded};
  EXPECT_EQ(RunStep(unguarded, 0).problem,
            "Fake::Unguarded: allocation 0: an exception left the member");
  EXPECT_EQ(RunStep(unguarded, 1).problem,
            "Fake::Unguarded: allocation 1: an exception left the member");
  const Step past = RunStep(unguarded, 2);
  EXPECT_TRUE(past.done);
  EXPECT_EQ(past.problem, "");

  const Row host{"Fake::UnguardedHostText", RunUnguardedHostText};
  EXPECT_EQ(RunStep(host, 0).problem,
            "Fake::UnguardedHostText: allocation 0: an exception left the member");
  long n = 1;
  while (n < 100 && !RunStep(host, n).done) ++n;
  EXPECT_LT(n, 100) << "the host's text never ran to its end";

  const Row half{"Fake::HalfChange", RunHalfChange};
  EXPECT_EQ(RunStep(half, 0).problem, "");
  const Step second = RunStep(half, 1);
  EXPECT_FALSE(second.done);
  EXPECT_NE(second.problem.find("Fake::HalfChange: allocation 1: E_FAIL, but the store changed"),
            std::string::npos)
      << second.problem;
}

Outcome RunRecoveryThatAllocates() {
  // A failure turned into the failure form by a handler that builds a message, as a
  // recovery path that allocates again.
  return Armed([] {
    try {
      const std::string text(100, 't');
      return text.size() == 100 ? Succeeded() : Wrong("a wrong text");
    } catch (...) {
      const std::string message(100, 'm');
      return message.empty() ? Wrong("no message") : Failed();
    }
  });
}

// What only the persistent mode finds: the transient one lets the handler's allocation
// succeed.
TEST_F(SweepSelfCheck, ThePersistentModeFindsARecoveryThatAllocates) {
  const Row recovery{"Fake::RecoveryThatAllocates", RunRecoveryThatAllocates};
  EXPECT_EQ(RunStep(recovery, 0, Mode::kTransient).problem, "");
  EXPECT_EQ(RunStep(recovery, 0, Mode::kPersistent).problem,
            "Fake::RecoveryThatAllocates: allocation 0 on: an exception left the member");
  EXPECT_TRUE(RunStep(recovery, 1, Mode::kPersistent).done);
}

#if defined(_WIN32) || GTEST_HAS_DEATH_TEST
Outcome RunGuardedText() {
  // One allocation, whose failure the "member" turns into its failure form.
  return Armed([] {
    try {
      const std::string text(100, 't');
      return text.size() == 100 ? Succeeded() : Wrong("a wrong text");
    } catch (...) {
      return Failed();
    }
  });
}

// The first-call runner passes on what its step processes found (Windows: new runs of
// this program for this test, which take the step from the environment).
TEST_F(SweepSelfCheck, TheFirstCallSweepReportsTheFaultsOfItsSteps) {
  EXPECT_EQ(SweepFirstCalls({"Fake::GuardedText", RunGuardedText}), 0);
  EXPECT_EQ(SweepFirstCalls({"Fake::Unguarded", RunUnguarded}), 1);
}
#endif

}  // namespace
}  // namespace qorvri::test::sweep
