// Every class allocation that an operation of the library makes (its own and the
// host's on its behalf), made to fail in turn: the operation then reports the failure
// with the outputs and static state its contract gives for it, keeps nothing broken (the
// next call succeeds), and leaks nothing (the sanitizer and valgrind runs of this suite
// see to that). Allocations made only on the first use in a process are made to fail
// in fresh processes.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#  include <sys/wait.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "ExportImplementations.h"
#include "QORHostControl.h"
#include "QORInterfaces.h"
#include "QORObjectModeler.h"
#include "QORStoreCurrentCompInfo.h"
#include "QORVriIntServices.h"
#include "QORVriToolsExport.h"
#include "StalePointer.h"

namespace {

namespace control = qorhost::control;
using qorvri::test::RegisterExportImplementations;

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

// The data container the host hands the factory; made before any allocation is made to
// fail, kept until the test ends.
QORBaseUnknown* container = nullptr;

void MakeContainer() {
  if (container == nullptr) container = control::NewObject(std::nullopt);
}

// The project-flag factory, called as the host's dictionary calls it for a data
// container. Null on failure, with no adapter built (Tie_Construct not called); on
// success an adapter with one reference whose operations answer the flag, or null when
// the host could not create the implementation object behind it.
Outcome RunProjectFlagFactory() {
  const char* op = "CreateTIEQORIProjectFlagQORCrossmodContProjFlag";
  if (container == nullptr) return Inconsistent(op, "the test's container cannot be made");
  const bool journal = control::JournalEnabled();
  control::EnableJournal(true);
  control::ClearJournal();
  QORBaseUnknown* adapter = CreateTIEQORIProjectFlagQORCrossmodContProjFlag(container, nullptr);
  bool constructed = false;
  for (const auto& e : control::Journal()) constructed = constructed || e.call == "Tie_Construct";
  control::EnableJournal(journal);

  Outcome outcome = Outcome::Succeeded;
  if (adapter == nullptr) {
    outcome =
        constructed ? Inconsistent(op, "no adapter, yet one was constructed") : Outcome::Failed;
  } else if (adapter->GetRefCount() != 1) {
    outcome = Inconsistent(op, "a new adapter holds more than one reference");
  } else {
    QORIProjectFlag* flag = nullptr;
    if (FAILED(adapter->QueryInterface(IID_QORIProjectFlag, reinterpret_cast<void**>(&flag))) ||
        flag == nullptr) {
      outcome = Inconsistent(op, "the adapter does not answer QORIProjectFlag");
    } else {
      std::unique_ptr<QORListValQORUnicodeString> list(flag->GetProjectFlag());
      // Null only when the implementation object could not be made.
      if (list != nullptr && (list->Size() != 1 || (*list)[1] != "Crossmod RVX7"))
        outcome = Inconsistent(op, "the flag is not the one entry \"Crossmod RVX7\"");
      if (list == nullptr) outcome = Outcome::Failed;
      flag->Release();
    }
    if (adapter->Release() != 0) outcome = Inconsistent(op, "the adapter outlives its reference");
  }
  if (container->GetRefCount() != 1) outcome = Inconsistent(op, "the container is still held");
  return outcome;
}

// An export or part-service factory: on failure a negative result, every out-pointer
// null and no object left alive; on success S_OK and interfaces that are the only hold
// on the new object.
Outcome CheckFactory(const char* op, long hr, QORBaseUnknown* first, QORBaseUnknown* second,
                     bool pair) {
  Outcome outcome = Outcome::Succeeded;
  if (FAILED(hr)) {
    outcome = first == nullptr && second == nullptr
                  ? Outcome::Failed
                  : Inconsistent(op, "failed but handed out an interface");
  } else if (hr != S_OK || first == nullptr || (pair && second == nullptr)) {
    outcome = Inconsistent(op, "succeeded without its interfaces");
  }
  if (first != nullptr) first->Release();
  if (second != nullptr) second->Release();
  if (control::LiveObjects() != 0) outcome = Inconsistent(op, "the new object is still alive");
  return outcome;
}

// Stale out-pointers, which every factory must null first.
using qorvri::test::Stale;

Outcome RunExportProd() {
  QORIProdGenerationInit* init = Stale<QORIProdGenerationInit>();
  QORIExportProductStructure* structure = Stale<QORIExportProductStructure>();
  const long hr = QORVriIntServices::GetExportProdInterfaces(init, structure);
  return CheckFactory("GetExportProdInterfaces", hr, init, structure, true);
}

Outcome RunExportXML() {
  QORIQMXPersistent* persistent = Stale<QORIQMXPersistent>();
  QORIExportProductStructure* structure = Stale<QORIExportProductStructure>();
  const long hr = QORVriIntServices::GetExportXMLInterfaces(persistent, structure);
  return CheckFactory("GetExportXMLInterfaces", hr, persistent, structure, true);
}

Outcome RunPartServices() {
  QORIVrdPartServices* services = Stale<QORIVrdPartServices>();
  const long hr = QORVriIntServices::GetPartServicesInterf(services);
  return CheckFactory("GetPartServicesInterf", hr, services, nullptr, false);
}

void NothingToPrepare() {}

struct Operation {
  const char* name;
  void (*prepare)();  // after the stand-in's reset, before the first call
  Outcome (*run)();
};

const Operation kOperations[] = {
    {"GetInstance", NothingToPrepare, RunGetInstance},
    {"ProjectFlagFactory", MakeContainer, RunProjectFlagFactory},
    {"GetExportProdInterfaces", RegisterExportImplementations, RunExportProd},
    {"GetExportXMLInterfaces", RegisterExportImplementations, RunExportXML},
    {"GetPartServicesInterf", RegisterExportImplementations, RunPartServices},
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
  void TearDown() override {
    if (container != nullptr) container->Release();
    container = nullptr;
    control::Reset();
  }
};

TEST_P(ClassAllocationFaults, EachAllocationOfALaterCallFailsInTurn) {
  const Operation& op = GetParam();
  op.prepare();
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
        {
          op.prepare();
          std::exit(FailOneAllocation(op, skip));
        },
        [&verdict](int status) {
#  if defined(_WIN32)
          verdict = status;  // the child's exit code itself
#  else
          verdict = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#  endif
          // Anything else shows the child's output.
          return verdict == kPassed || verdict == kNoSuchAllocation;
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
