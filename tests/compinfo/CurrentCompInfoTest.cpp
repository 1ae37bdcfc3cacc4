// The store as a component: the process-wide instance and its references, copies,
// destruction, and the class-level members backed by the meta class.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HostTest.h"
#include "QORHostControl.h"
#include "QORStoreCurrentCompInfo.h"
#include "StoreTestSupport.h"

namespace {

namespace control = qorhost::control;
using qorvri::test::ListOf;
using qorvri::test::StorePeek;
using qorvri::test::StoreRef;
using qorvri::test::TextsOf;

// Every test starts and must end without a process-wide instance, so none depends on
// what another left behind.
class StoreInstance : public qorvri::test::HostTest {
 protected:
  // A fatal failure here makes the framework skip the test body, so a leftover instance cannot
  // distort the counts it checks.
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(StorePeek::Unique(), nullptr) << "an earlier test kept a reference";
  }
  void TearDown() override {
    // Runs after the body's local StoreRef objects have released their references. EXPECT rather
    // than ASSERT, so that the base TearDown below still runs.
    EXPECT_EQ(StorePeek::Unique(), nullptr) << "the test kept a reference";
    HostTest::TearDown();
  }
};

void Fill(QORStoreCurrentCompInfo& store) {
  ASSERT_EQ(store.SetCurrentPath("C:\\parts\\bracket.prt"), S_OK);
  ASSERT_EQ(store.SetCurrentPartNumber("PN-100"), S_OK);
  ASSERT_EQ(store.AddExternalLink("link-a"), S_OK);
  ASSERT_EQ(store.AddGenerationParam("unit", "mm"), S_OK);
}

// Every getter reports its item missing.
void ExpectEmpty(QORStoreCurrentCompInfo& store) {
  QORUnicodeString text;
  QORListValQORUnicodeString list;
  EXPECT_EQ(store.GetCurrentPath(text), E_FAIL);
  EXPECT_EQ(store.GetCurrentPartNumber(text), E_FAIL);
  EXPECT_EQ(store.GetExternalLink(list), E_FAIL);
  EXPECT_EQ(store.GetGenerationParam(list), E_FAIL);
}

TEST_F(StoreInstance, LaterCallsShareTheInstanceAndAddOneReferenceEach) {
  // GetInstance returns a pointer that already carries a reference for the caller, so each call
  // needs one matching Release.
  QORStoreCurrentCompInfo* first = QORStoreCurrentCompInfo::GetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_EQ(StorePeek::Unique(), first);

  QORStoreCurrentCompInfo* second = QORStoreCurrentCompInfo::GetInstance();
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->GetRefCount(), 2);
  QORStoreCurrentCompInfo* third = QORStoreCurrentCompInfo::GetInstance();
  EXPECT_EQ(third, first);
  EXPECT_EQ(first->GetRefCount(), 3);

  // Release returns the count that is left. The three pointers name one object, so it does not
  // matter which of them is used.
  EXPECT_EQ(third->Release(), 2u);
  EXPECT_EQ(second->Release(), 1u);
  EXPECT_EQ(StorePeek::Unique(), first);
  // The object is gone after this call; the next check reads only the static pointer, not the
  // store.
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(StorePeek::Unique(), nullptr);
}

TEST_F(StoreInstance, TheLastReleaseDestroysItAndTheNextInstanceStartsEmpty) {
  {
    // The holder takes over the reference from GetInstance without adding one, and gives it up at
    // the end of the scope.
    StoreRef held(QORStoreCurrentCompInfo::GetInstance());
    ASSERT_TRUE(held);
    Fill(*held.Get());
    // Released through the component base: the store's own destructor still runs.
    QORBaseUnknown* asBase = QORStoreCurrentCompInfo::GetInstance();
    // The holder's reference plus this one make 2, so 1 is left. The holder then drops the last
    // one at the closing brace.
    EXPECT_EQ(asBase->Release(), 1u);
  }
  EXPECT_EQ(StorePeek::Unique(), nullptr);

  StoreRef next(QORStoreCurrentCompInfo::GetInstance());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->GetRefCount(), 1);
  EXPECT_EQ(StorePeek::Unique(), next.Get());
  // The new store may land at the old address, so the pointer would prove nothing; missing items
  // show that it is a new object.
  ExpectEmpty(*next.Get());
}

TEST_F(StoreInstance, DestroyingAnotherStoreLeavesTheInstanceInPlace) {
  StoreRef instance(QORStoreCurrentCompInfo::GetInstance());
  ASSERT_TRUE(instance);
  Fill(*instance.Get());

  { QORStoreCurrentCompInfo onTheStack; }
  // A store made with new also starts with one reference, so a single Release destroys it.
  QORStoreCurrentCompInfo* direct = new QORStoreCurrentCompInfo();
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->Release(), 0u);
  QORStoreCurrentCompInfo* copy = new QORStoreCurrentCompInfo(*instance.Get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(StorePeek::Unique(), instance.Get()) << "a copy never becomes the instance";
  EXPECT_EQ(copy->Release(), 0u);

  // Three other stores have been destroyed by now. A destructor that cleared the instance pointer
  // without checking that it was the instance would leave null here.
  EXPECT_EQ(StorePeek::Unique(), instance.Get());
  EXPECT_EQ(instance->GetRefCount(), 1);
  QORUnicodeString path;
  EXPECT_EQ(instance->GetCurrentPath(path), S_OK);
  EXPECT_STREQ(path.ConvertToChar(), "C:\\parts\\bracket.prt");
}

TEST_F(StoreInstance, FailedAllocationGivesNullAndTheNextCallTriesAgain) {
  // The counter runs on across calls, so only differences from this value mean anything.
  const long before = control::AllocationCount();
  // Armed right before the call, so the single failure falls on the store's own allocation.
  control::FailNextAllocations(1);
  EXPECT_EQ(QORStoreCurrentCompInfo::GetInstance(), nullptr);
  // The failed attempt is counted as well, which is why the successful retry below brings the
  // count to before + 2.
  EXPECT_EQ(control::AllocationCount(), before + 1);
  EXPECT_EQ(StorePeek::Unique(), nullptr);

  StoreRef retried(QORStoreCurrentCompInfo::GetInstance());
  ASSERT_TRUE(retried);
  EXPECT_EQ(control::AllocationCount(), before + 2);
  EXPECT_EQ(StorePeek::Unique(), retried.Get());
  EXPECT_EQ(retried->GetRefCount(), 1);
  ExpectEmpty(*retried.Get());
}

TEST_F(StoreInstance, CopyIsANewComponentWithTheSourceItems) {
  StoreRef source(QORStoreCurrentCompInfo::GetInstance());
  ASSERT_TRUE(source);
  // Raises the source's count to 2, so a copy that took over the count would differ from the
  // expected 1.
  StoreRef extra(QORStoreCurrentCompInfo::GetInstance());
  Fill(*source.Get());

  // Lives on the stack and ends with the scope, so nothing may call Release on it.
  QORStoreCurrentCompInfo copy(*source.Get());
  EXPECT_EQ(copy.GetRefCount(), 1);
  EXPECT_EQ(source->GetRefCount(), 2);
  QORUnicodeString text;
  QORListValQORUnicodeString list;
  EXPECT_EQ(copy.GetCurrentPath(text), S_OK);
  EXPECT_STREQ(text.ConvertToChar(), "C:\\parts\\bracket.prt");
  EXPECT_EQ(copy.GetCurrentPartNumber(text), S_OK);
  EXPECT_STREQ(text.ConvertToChar(), "PN-100");
  EXPECT_EQ(copy.GetExternalLink(list), S_OK);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"link-a"}));
  EXPECT_EQ(copy.GetGenerationParam(list), S_OK);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"unit", "mm"}));

  // The copy is separate: adding to it leaves the source as it was.
  EXPECT_EQ(copy.AddExternalLink("link-b"), S_OK);
  EXPECT_EQ(source->GetExternalLink(list), S_OK);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"link-a"}));
}

TEST_F(StoreInstance, AssignmentReplacesItemsAndKeepsTheTargetsReferences) {
  StoreRef target(QORStoreCurrentCompInfo::GetInstance());
  ASSERT_TRUE(target);
  // Makes the target's count 2 against the source's 1, so an assignment that copied the count
  // would show.
  StoreRef extra(QORStoreCurrentCompInfo::GetInstance());
  ASSERT_EQ(target->AddExternalLink(ListOf({"old-1", "old-2"})), S_OK);
  ASSERT_EQ(target->SetCurrentPath("old path"), S_OK);

  QORStoreCurrentCompInfo source;
  ASSERT_EQ(source.AddExternalLink("new"), S_OK);
  // The source holds links and a part number, the target links and a path. With the flags copied,
  // the target's word goes from 1 | 2 to 2 | 8, which makes its path unreadable.
  ASSERT_EQ(source.SetCurrentPartNumber("PN-7"), S_OK);

  EXPECT_EQ(&(*target.Get() = source), target.Get());
  EXPECT_EQ(target->GetRefCount(), 2);
  EXPECT_EQ(source.GetRefCount(), 1);
  QORUnicodeString text;
  QORListValQORUnicodeString list;
  EXPECT_EQ(target->GetExternalLink(list), S_OK);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"new"}));
  EXPECT_EQ(target->GetCurrentPartNumber(text), S_OK);
  EXPECT_STREQ(text.ConvertToChar(), "PN-7");
  EXPECT_EQ(target->GetCurrentPath(text), E_FAIL) << "the source's flags come along";
  EXPECT_EQ(target->GetGenerationParam(list), E_FAIL);

  // Assigns the store to itself through an alias. An assignment that cleared its own list before
  // copying would lose the link "new".
  QORStoreCurrentCompInfo& self = source;
  EXPECT_EQ(&(source = self), &source);
  EXPECT_EQ(source.GetExternalLink(list), S_OK);
  EXPECT_EQ(TextsOf(list), (std::vector<std::string>{"new"}));
}

TEST(StoreClass, CannotBeCreatedThroughTheClassFactory) {
  EXPECT_EQ(QORStoreCurrentCompInfo::CreateItself(), nullptr);
}

TEST(StoreClass, StaticAndVirtualFormsAgreeWithTheMetaClass) {
  QORStoreCurrentCompInfo store;
  // Calls through the base reference show that the virtual forms reach the store's overrides.
  const QORBaseUnknown& asBase = store;
  QORMetaClass* meta = QORStoreCurrentCompInfo::MetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(asBase.GetMetaObject(), meta);
  EXPECT_EQ(store.GetMetaObject(), meta);
  EXPECT_STREQ(QORStoreCurrentCompInfo::ClassName(), "QORStoreCurrentCompInfo");
  // Compares addresses, not characters: the class name must be the very pointer the meta class
  // hands out. The check above compares the text.
  EXPECT_EQ(QORStoreCurrentCompInfo::ClassName(), meta->GetName());
  EXPECT_EQ(asBase.IsA(), QORStoreCurrentCompInfo::ClassName());
  // Both must refer to one id object, not to equal copies; the next check compares values.
  EXPECT_EQ(&QORStoreCurrentCompInfo::ClassId(), &meta->GetClassId());
  EXPECT_NE(QORStoreCurrentCompInfo::ClassId(), QORBaseUnknown::MetaObject()->GetClassId());
}

TEST(StoreClass, MetaClassDescribesTheStore) {
  QORMetaClass* meta = QORStoreCurrentCompInfo::MetaObject();
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetName(), "QORStoreCurrentCompInfo");
  EXPECT_EQ(meta->GetTypeOfClass(), 1);
  // This link to the base is what lets IsAKindOf accept QORBaseUnknown in the test below.
  EXPECT_EQ(meta->GetBaseMeta(), QORBaseUnknown::MetaObject());
  EXPECT_STREQ(meta->GetLateType(), "QORNull");
  EXPECT_STREQ(meta->GetFramework(), "VireonInterfaces");
  // Uses sizeof, so the expected size follows when fields are added.
  EXPECT_EQ(meta->GetInstanceSize(), sizeof(QORStoreCurrentCompInfo));
}

TEST(StoreClass, IsAKindOfFollowsTheMetaClassChain) {
  QORStoreCurrentCompInfo store;
  const QORBaseUnknown& asBase = store;
  // Only the class itself and its base match. The comparison is case-sensitive, and an empty or
  // null name gives false.
  const struct {
    const char* name;
    bool kind;
  } cases[] = {
      {"QORStoreCurrentCompInfo", true},
      {"QORBaseUnknown", true},
      {"QORMisc", false},
      {"qorstorecurrentcompinfo", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    // One of the names is null, so the label substitutes a text for it.
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    EXPECT_EQ(asBase.IsAKindOf(c.name) != 0, c.kind);
  }
}

}  // namespace
