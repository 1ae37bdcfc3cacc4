// The project-flag extension through the library as the process loaded it: the data
// container asked for QORIProjectFlag, the adapter's forwarding to the Tie functions,
// both paths of the stack context, and the meta classes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HostTest.h"
#include "InterfaceHolder.h"
#include "Journal.h"
#include "QORHostControl.h"
#include "QORInterfaces.h"
#include "QORObjectModeler.h"
#include "QORUnicodeString.h"
#include "QORVriToolsExport.h"

namespace {

namespace control = qorhost::control;
using control::ArgText;
using qorvri::test::ArgsOf;
using List = std::unique_ptr<QORListValQORUnicodeString>;
using Args = std::vector<std::string>;

// Google Test's fatal assertions return only from this helper, so a caller keeps running after a
// failure here. The list is indexed from 1: with Size() equal to 1, its sole element is
// (*list)[1].
void ExpectProjectFlag(const QORListValQORUnicodeString* list) {
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 1);
  EXPECT_STREQ((*list)[1].ConvertToChar(), "Crossmod RVX7");
}

class ProjectFlag : public qorvri::test::HostTest {
 protected:
  // The base fixture comes up before the container is made and goes down after it is released, so
  // the container lives wholly inside it. If the ASSERT fails, Google Test skips the test body but
  // still runs TearDown, which is why TearDown checks for null.
  void SetUp() override {
    HostTest::SetUp();
    container = new QORObject("CrossmodDataCont", nullptr);
    ASSERT_NE(container, nullptr);
  }
  void TearDown() override {
    // Every adapter has let go of the container it extended.
    if (container != nullptr) {
      EXPECT_EQ(container->GetRefCount(), 1);
      container->Release();
    }
    HostTest::TearDown();
  }
  // The container's project-flag interface, as the host's interface machinery gives it.
  QORIProjectFlag* Ask() {
    // ASSERT cannot be used in a function that returns a value, so a failed query is only recorded
    // and null comes back; callers must check the result. On success the caller owns one reference
    // and has to release it, or the container's count in TearDown will not be back at 1.
    void* out = nullptr;
    EXPECT_EQ(container->QueryInterface(IID_QORIProjectFlag, &out), S_OK);
    return static_cast<QORIProjectFlag*>(out);
  }

  QORObject* container = nullptr;
};

// The caller owns each returned list, so unique_ptr deletes it. The first list is freed before the
// third is asked for, which shows that neither the next answer nor the still living second list
// depends on it. The third is compared with the second only, because the allocator may reuse the
// first one's address.
TEST_F(ProjectFlag, ContainerAnswersWithANewListOnEveryCall) {
  QORIProjectFlag* flag = Ask();
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->GetRefCount(), 1);

  List first(flag->GetProjectFlag());
  List second(flag->GetProjectFlagList());
  ExpectProjectFlag(first.get());
  ExpectProjectFlag(second.get());
  EXPECT_NE(first.get(), second.get());
  first.reset();
  List third(flag->GetProjectFlag());
  ExpectProjectFlag(third.get());
  ExpectProjectFlag(second.get());
  EXPECT_NE(third.get(), second.get());

  control::EnableJournal(true);
  // The adapter's text is taken before the release, since the pointer is dead afterwards and is
  // needed to recognise the Tie_Destruct entry.
  const std::string adapter = ArgText(flag);
  EXPECT_EQ(flag->Release(), 0u);
  const auto destructs = ArgsOf("Tie_Destruct");
  ASSERT_EQ(destructs.size(), 1u);
  EXPECT_EQ(destructs[0].at(0), adapter);
}

// Checks the two meta classes from both ends: the interface's, type 6, reached through the
// adapter, and the implementation's, type 3, found by name in the host. The link between them must
// give the very same object, not just an equal name.
TEST_F(ProjectFlag, MetaClassesNameTheInterfaceAndTheImplementation) {
  qorvri::InterfaceHolder<QORIProjectFlag> flag(Ask());
  ASSERT_NE(flag.Get(), nullptr);
  QORMetaClass* meta = flag->GetMetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetName(), "QORIProjectFlag");
  EXPECT_EQ(meta->GetTypeOfClass(), 6);
  EXPECT_TRUE(IsEqualGUID(meta->GetClassId(), IID_QORIProjectFlag));
  EXPECT_EQ(meta->GetInterfaceMeta(), QORIProjectFlag::MetaObject());
  EXPECT_STREQ(flag->IsA(), "QORIProjectFlag");

  QORMetaClass* implementationMeta = control::FindMetaClass("QORCrossmodContProjFlag");
  ASSERT_NE(implementationMeta, nullptr);
  EXPECT_EQ(meta->GetImplementationMeta(), implementationMeta);
  EXPECT_EQ(implementationMeta->GetTypeOfClass(), 3);
  EXPECT_STREQ(implementationMeta->GetLateType(), "CrossmodDataCont");
  EXPECT_STREQ(implementationMeta->GetFramework(), "VireonInterfaces");
  EXPECT_EQ(implementationMeta->GetBaseMeta(), QORBaseUnknown::MetaObject());
  // Only a lower bound: the implementation's exact size may differ between builds, but it cannot
  // be smaller than its base.
  EXPECT_GE(implementationMeta->GetInstanceSize(), sizeof(QORBaseUnknown));

  QORBaseUnknown* implementation = flag->_Impl;
  ASSERT_NE(implementation, nullptr);
  EXPECT_STREQ(implementation->IsA(), "QORCrossmodContProjFlag");
  EXPECT_EQ(implementation->GetMetaObject(), implementationMeta);
  EXPECT_TRUE(implementation->IsAKindOf("QORCrossmodContProjFlag"));
  EXPECT_TRUE(implementation->IsAKindOf("QORBaseUnknown"));
  // Kinship follows the class and its base. The interface is answered by a separate adapter, so
  // its name is not among the implementation's kinds.
  EXPECT_FALSE(implementation->IsAKindOf("QORIProjectFlag"));
}

TEST_F(ProjectFlag, ConstructionHandsTheTieMachineryItsElevenArguments) {
  qorvri::InterfaceHolder<QORBaseUnknown> first(control::NewObject(std::nullopt));
  qorvri::InterfaceHolder<QORBaseUnknown> second(control::NewObject(std::nullopt));
  ASSERT_NE(first.Get(), nullptr);
  ASSERT_NE(second.Get(), nullptr);
  QORMetaClass* implementationMeta = control::FindMetaClass("QORCrossmodContProjFlag");
  ASSERT_NE(implementationMeta, nullptr);

  // Context null, then the stand-in's context: each construction hands on what the
  // one before it was given back.
  std::vector<QORBaseUnknown*> adapters;
  std::vector<Args> constructs;
  // The context argument is entry 7 of each recorded call. Round 0 runs with the context off and
  // is given null; round 1 therefore hands on null and is given a context; round 2 hands on that
  // context. Round 0's own entry 7 depends on what earlier constructions in the process left, so
  // it is not checked.
  for (bool withContext : {false, true, false}) {
    control::SetTieContextEnabled(withContext);
    control::ClearJournal();
    control::EnableJournal(true);
    QORBaseUnknown* adapter =
        CreateTIEQORIProjectFlagQORCrossmodContProjFlag(first.Get(), second.Get());
    // Recording stops straight after the call, so the journal holds this one construction and
    // exactly one Tie_Construct entry is expected.
    control::EnableJournal(false);
    ASSERT_NE(adapter, nullptr);
    adapters.push_back(adapter);
    const auto calls = ArgsOf("Tie_Construct");
    ASSERT_EQ(calls.size(), 1u);
    constructs.push_back(calls[0]);
  }

  QORBaseUnknown* adapter = adapters[1];
  // Entries 7 and 8, the context and the creation function, are copied from the recorded call
  // itself, so this comparison says nothing about them. It pins the other nine, and the checks
  // below cover those two.
  const Args expected = {ArgText(adapter),
                         ArgText(adapter->GetMetaObject()),
                         ArgText(&adapter->_Impl),
                         "1",
                         ArgText(first.Get()),
                         ArgText(implementationMeta->GetClassId()),
                         "3",
                         constructs[1].at(7),
                         constructs[1].at(8),
                         ArgText(second.Get()),
                         ArgText(&adapter->_Outer)};
  EXPECT_EQ(constructs[1], expected);
  // The context each construction handed on is the one the construction before got.
  EXPECT_EQ(constructs[1].at(7), "null");
  EXPECT_NE(constructs[2].at(7), "null");
  EXPECT_NE(constructs[1].at(8), "null");  // the creation function
  EXPECT_EQ(constructs[0].at(8), constructs[1].at(8));

  // The creation function built an implementation; the host keeps the extended object.
  ASSERT_NE(adapter->_Impl, nullptr);
  EXPECT_STREQ(adapter->_Impl->IsA(), "QORCrossmodContProjFlag");
  EXPECT_EQ(adapter->_Outer, first.Get());
  for (QORBaseUnknown* a : adapters) EXPECT_EQ(a->Release(), 0u);
  // Both counts are back at the holder's single reference, so three adapters built and destroyed
  // have left none behind on either object.
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(second->GetRefCount(), 1);
}

// The reference count runs through the whole test: 1 after construction, still 1 after the refused
// query, 2 after the successful one, 3 after AddRef, then 2, 1 and 0 by the three releases. Adding
// or removing a query or release shifts every expected count after it.
TEST_F(ProjectFlag, EveryOperationForwardsItsArgumentsInOrder) {
  qorvri::InterfaceHolder<QORBaseUnknown> outer(control::NewObject(std::nullopt));
  ASSERT_NE(outer.Get(), nullptr);
  auto* adapter = static_cast<QORIProjectFlag*>(
      CreateTIEQORIProjectFlagQORCrossmodContProjFlag(outer.Get(), nullptr));
  ASSERT_NE(adapter, nullptr);
  // These texts are taken while the adapter is alive, because self and implAddress are still
  // compared after the last release has destroyed it.
  const std::string self = ArgText(adapter);
  const std::string meta = ArgText(adapter->GetMetaObject());
  const std::string impl = ArgText(adapter->_Impl);
  const std::string implAddress = ArgText(&adapter->_Impl);
  const std::string second = ArgText(adapter->_Outer);
  const std::string count = ArgText(&adapter->_RefCount);
  const long dispatchResult = 0x2345;
  // One result serves all four dispatch operations; getting it back from each shows that the
  // adapter returns the Tie function's result unchanged.
  control::SetTieDispatchResult(dispatchResult);
  control::EnableJournal(true);

  // Starts as a non-null value so that the null seen after the refused query proves that the query
  // wrote it.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(adapter->QueryInterface(IID_QORIAlias, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ArgsOf("Tie_Query").back(),
            (Args{self, impl, second, meta, "1", ArgText(IID_QORIAlias), ArgText(&out)}));
  EXPECT_EQ(adapter->QueryInterface(IID_QORIProjectFlag, &out), S_OK);
  EXPECT_EQ(out, static_cast<void*>(adapter));

  EXPECT_EQ(adapter->AddRef(), 3u);
  EXPECT_EQ(ArgsOf("Tie_AddRef").back(), (Args{impl, "6", count}));

  EXPECT_EQ(adapter->Release(), 2u);
  Args release = ArgsOf("Tie_Release").back();
  EXPECT_NE(release.at(0), "null");  // the adapter's own flag, set to 0 beforehand
  // The flag's address is the adapter's own and cannot be predicted here, so it is only checked
  // for null and then dropped; the remaining four arguments are compared exactly.
  release.erase(release.begin());
  EXPECT_EQ(release, (Args{implAddress, second, "6", count}));
  EXPECT_EQ(adapter->Release(), 1u);

  UINT infoCount = 0;
  EXPECT_EQ(adapter->GetTypeInfoCount(&infoCount), dispatchResult);
  EXPECT_EQ(ArgsOf("Tie_GetTypeInfoCount").back(), (Args{self, meta, ArgText(&infoCount)}));

  ITypeInfo* info = nullptr;
  EXPECT_EQ(adapter->GetTypeInfo(2, 1033, &info), dispatchResult);
  EXPECT_EQ(ArgsOf("Tie_GetTypeInfo").back(), (Args{self, meta, "2", "1033", ArgText(&info)}));

  LPOLESTR names[1] = {nullptr};
  DISPID ids[1] = {0};
  EXPECT_EQ(adapter->GetIDsOfNames(IID_QORIReporter, names, 1, 1031, ids), dispatchResult);
  EXPECT_EQ(ArgsOf("Tie_GetIDsOfNames").back(), (Args{self, meta, ArgText(IID_QORIReporter),
                                                      ArgText(names), "1", "1031", ArgText(ids)}));

  // The dispatch structures are only passed through: distinct addresses stand for them.
  char blocks[3] = {};
  auto* params = reinterpret_cast<DISPPARAMS*>(&blocks[0]);
  auto* result = reinterpret_cast<VARIANT*>(&blocks[1]);
  auto* exception = reinterpret_cast<EXCEPINFO*>(&blocks[2]);
  UINT argError = 0;
  EXPECT_EQ(adapter->Invoke(7, IID_QORIAlias, 1036, 2, params, result, exception, &argError),
            dispatchResult);
  EXPECT_EQ(ArgsOf("Tie_Invoke").back(),
            (Args{self, meta, "7", ArgText(IID_QORIAlias), "1036", "2", ArgText(params),
                  ArgText(result), ArgText(exception), ArgText(&argError)}));

  // The last release destroys the adapter and still gives Tie_Release's count.
  EXPECT_EQ(adapter->Release(), 0u);
  EXPECT_EQ(ArgsOf("Tie_Destruct").back(), (Args{self, implAddress, "6", "0"}));
  EXPECT_EQ(outer->GetRefCount(), 1);
}

TEST_F(ProjectFlag, StackContextIsUsedOnlyWhenSetAndLeftAsFound) {
  for (bool withContext : {false, true}) {
    SCOPED_TRACE(withContext ? "with context" : "without context");
    control::SetTieContextEnabled(withContext);
    QORIProjectFlag* flag = Ask();  // the construction takes the context over
    ASSERT_NE(flag, nullptr);
    int sentinel = 0;
    // The slot gets a known address after construction. Finding it there after each getter shows
    // that the call restored the slot, or never changed it when no context is set.
    control::SetTieContextSlot(&sentinel);
    // Cleared after Ask(), so that only the two getter calls below are counted: one Run each with
    // a context, none without.
    control::ClearJournal();
    control::EnableJournal(true);

    List first(flag->GetProjectFlag());
    EXPECT_EQ(control::TieContextSlot(), &sentinel);
    List second(flag->GetProjectFlagList());
    EXPECT_EQ(control::TieContextSlot(), &sentinel);
    ExpectProjectFlag(first.get());
    ExpectProjectFlag(second.get());

    const auto runs = ArgsOf("Tie_StackCtx::Run");
    ASSERT_EQ(runs.size(), withContext ? 2u : 0u);
    for (const auto& run : runs) {
      EXPECT_NE(run.at(1), "null");
      EXPECT_EQ(run.at(2), ArgText(flag->_Impl));
    }
    control::EnableJournal(false);
    EXPECT_EQ(flag->Release(), 0u);
  }
}

}  // namespace
