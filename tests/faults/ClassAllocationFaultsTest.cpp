// Every class allocation that an operation of the library makes (its own and the
// host's on its behalf), made to fail in turn: the operation then reports the failure
// with the outputs and static state its contract gives for it, keeps nothing broken (the
// next call succeeds), and leaks nothing (the sanitizer and valgrind runs of this suite
// see to that). Allocations made only on the first use in a process are made to fail
// in fresh processes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "QORHostControl.h"
#include "QORStoreCurrentCompInfo.h"

namespace {

namespace control = qorhost::control;

enum class Outcome { Succeeded, Failed, Inconsistent };

Outcome Inconsistent(const char* operation, const char* what) {
  std::fprintf(stderr, "%s: %s\n", operation, what);
  return Outcome::Inconsistent;
}

// Reads the protected instance pointer without touching it.
struct StorePeek : QORStoreCurrentCompInfo {
  static QORStoreCurrentCompInfo* Unique() { return _unique; }
};

// GetInstance: null and no instance on failure; on success the instance, holding the
// caller's one reference, which releases it.
Outcome RunGetInstance() {
  const char* op = "GetInstance";
  QORStoreCurrentCompInfo* store = QORStoreCurrentCompInfo::GetInstance();
  if (store == nullptr) {
    if (StorePeek::Unique() != nullptr) return Inconsistent(op, "failed but an instance is kept");
    return Outcome::Failed;
  }
  if (StorePeek::Unique() != store) return Inconsistent(op, "not the process-wide instance");
  if (store->GetRefCount() != 1) return Inconsistent(op, "new instance holds more than one ref");
  QORUnicodeString path;
  if (store->GetCurrentPath(path) != E_FAIL) return Inconsistent(op, "new instance is not empty");
  store->Release();
  if (StorePeek::Unique() != nullptr) return Inconsistent(op, "instance outlives its last ref");
  return Outcome::Succeeded;
}

struct Operation {
  const char* name;
  Outcome (*run)();
};

const Operation kOperations[] = {
    {"GetInstance", RunGetInstance},
};

void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

std::string NameOf(const testing::TestParamInfo<Operation>& info) { return info.param.name; }

// Child exit codes.
constexpr int kPassed = 0;
constexpr int kInconsistent = 1;
constexpr int kRetryFailed = 2;
constexpr int kNoSuchAllocation = 3;

// Makes allocation number skip (from 0) of one call fail, then calls again without
// failures. kNoSuchAllocation when the call made no more than skip allocations.
int FailOneAllocation(const Operation& op, int skip) {
  control::FailAllocationsAfter(skip, 1);
  const long before = control::AllocationCount();
  const Outcome first = op.run();
  const bool happened = control::AllocationCount() - before > skip;
  control::FailNextAllocations(0);
  if (first == Outcome::Inconsistent) return kInconsistent;
  if (!happened) return first == Outcome::Succeeded ? kNoSuchAllocation : kInconsistent;
  if (op.run() != Outcome::Succeeded) return kRetryFailed;
  return kPassed;
}

// Far more than any operation makes; a bound so that a fault cannot loop forever.
constexpr int kMaxAllocations = 16;

class ClassAllocationFaults : public testing::TestWithParam<Operation> {
 protected:
  void SetUp() override { control::Reset(); }
  void TearDown() override { control::Reset(); }
};

TEST_P(ClassAllocationFaults, EachAllocationOfALaterCallFailsInTurn) {
  const Operation& op = GetParam();
  // The first call makes what lives for the whole process; later calls are alike.
  ASSERT_EQ(op.run(), Outcome::Succeeded);
  int made = 0;
  for (int skip = 0; skip < kMaxAllocations; ++skip) {
    SCOPED_TRACE("allocation " + std::to_string(skip));
    const int verdict = FailOneAllocation(op, skip);
    if (verdict == kNoSuchAllocation) break;
    EXPECT_EQ(verdict, kPassed);
    ++made;
  }
  EXPECT_GE(made, 1) << op.name << " made no class allocation to fail";
  EXPECT_LT(made, kMaxAllocations);
}

#if GTEST_HAS_DEATH_TEST
TEST_P(ClassAllocationFaults, EachAllocationOfTheFirstCallInAProcessFailsInTurn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Operation op = GetParam();
  int made = 0;
  for (int skip = 0; skip < kMaxAllocations; ++skip) {
    SCOPED_TRACE("allocation " + std::to_string(skip));
    int verdict = -1;
    // The child is a new run of this program: the call is the first of its process.
    EXPECT_EXIT(
        std::exit(FailOneAllocation(op, skip)),
        [&verdict](int status) {
          verdict = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          return true;
        },
        "");
    if (verdict == kNoSuchAllocation) break;
    EXPECT_EQ(verdict, kPassed);
    ++made;
  }
  EXPECT_GE(made, 1) << op.name << " made no class allocation to fail";
  EXPECT_LT(made, kMaxAllocations);
}
#endif

INSTANTIATE_TEST_SUITE_P(LibraryFactories, ClassAllocationFaults, testing::ValuesIn(kOperations),
                         NameOf);

}  // namespace
