// The factory when allocation fails, in a process of its own so that the first call
// is the first use of the adapter's interface meta class.
#include <gtest/gtest.h>

#include <optional>

#include "Journal.h"
#include "QORBaseUnknown.h"
#include "QORHostControl.h"
#include "QORVriToolsExport.h"

namespace {

namespace control = qorhost::control;
using qorvri::test::ArgsOf;

// One test, run in order on purpose: every step builds on the process state the
// previous one left.
TEST(ProjectFlagFirstUse, FailedAllocationsReturnNullAndChangeNoState) {
  control::Reset();
  QORBaseUnknown* first = control::NewObject(std::nullopt);
  ASSERT_NE(first, nullptr);
  control::EnableJournal(true);

  // The adapter cannot be allocated on the first call: the interface meta class is not
  // even tried, and nothing is constructed.
  long allocations = control::AllocationCount();
  control::FailNextAllocations(1);
  EXPECT_EQ(CreateTIEQORIProjectFlagQORCrossmodContProjFlag(first, nullptr), nullptr);
  EXPECT_EQ(control::AllocationCount(), allocations + 1);
  EXPECT_TRUE(ArgsOf("QORMetaClass::QORMetaClass").empty());
  EXPECT_TRUE(ArgsOf("Tie_Construct").empty());

  // The adapter's memory is had but its interface meta class is not: no adapter is
  // built without it.
  allocations = control::AllocationCount();
  control::FailAllocationsAfter(1, 1);
  EXPECT_EQ(CreateTIEQORIProjectFlagQORCrossmodContProjFlag(first, nullptr), nullptr);
  EXPECT_EQ(control::AllocationCount(), allocations + 2);
  EXPECT_TRUE(ArgsOf("QORMetaClass::QORMetaClass").empty());
  EXPECT_TRUE(ArgsOf("Tie_Construct").empty());
  EXPECT_EQ(first->GetRefCount(), 1);

  // The next call builds the interface meta class after all, which proves it stayed
  // unset, and hands Tie_Construct the context as it was at load.
  control::ClearJournal();
  control::SetTieContextEnabled(true);
  QORBaseUnknown* adapter = CreateTIEQORIProjectFlagQORCrossmodContProjFlag(first, nullptr);
  ASSERT_NE(adapter, nullptr);
  const auto metas = ArgsOf("QORMetaClass::QORMetaClass");
  ASSERT_EQ(metas.size(), 1u);
  EXPECT_EQ(metas[0].at(1), "QORIProjectFlag");
  EXPECT_EQ(metas[0].at(4), "6");
  auto constructs = ArgsOf("Tie_Construct");
  ASSERT_EQ(constructs.size(), 1u);
  EXPECT_EQ(constructs[0].at(7), "null");

  // Now the context is the stand-in's. An adapter whose allocation fails leaves it, and
  // the meta class, as they were.
  control::ClearJournal();
  allocations = control::AllocationCount();
  control::FailNextAllocations(1);
  EXPECT_EQ(CreateTIEQORIProjectFlagQORCrossmodContProjFlag(first, nullptr), nullptr);
  EXPECT_EQ(control::AllocationCount(), allocations + 1);
  EXPECT_TRUE(ArgsOf("Tie_Construct").empty());

  control::SetTieContextEnabled(false);
  QORBaseUnknown* next = CreateTIEQORIProjectFlagQORCrossmodContProjFlag(first, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(ArgsOf("QORMetaClass::QORMetaClass").empty());
  constructs = ArgsOf("Tie_Construct");
  ASSERT_EQ(constructs.size(), 1u);
  EXPECT_NE(constructs[0].at(7), "null");
  EXPECT_EQ(next->GetMetaObject(), adapter->GetMetaObject());

  EXPECT_EQ(adapter->Release(), 0u);
  EXPECT_EQ(next->Release(), 0u);
  EXPECT_EQ(first->GetRefCount(), 1);
  first->Release();
  control::Reset();
}

}  // namespace
