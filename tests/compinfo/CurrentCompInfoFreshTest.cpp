// What a process sees before and at the first use of the store: both statics null
// after load, and the meta class retrieved by whichever class member comes first.
// Each test runs in a process of its own (see FreshProcess.h).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "PrivateAccess.h"
#include "QORHostControl.h"
#include "QORStoreCurrentCompInfo.h"
#include "StoreTestSupport.h"

// Checks when QORStoreCurrentCompInfo retrieves its meta class, by reading its private statics and
// the host's journal. Loading, constructing and GetInstance must leave meta_object null; the first
// class member called must fill it with exactly one retrieval, and later calls must reuse that
// pointer. Since the static stays set once filled, the checks hold only in a process where no
// earlier test has used the class.
QORVRI_PRIVATE_STATIC(StoreMetaObject, QORStoreCurrentCompInfo, meta_object, QORMetaClass**);

namespace {

namespace control = qorhost::control;
using qorvri::test::Private;
using qorvri::test::StorePeek;

QORMetaClass* MetaObjectHeld() { return *Private<StoreMetaObject>::get(); }

// The journal entries that retrieved the store's meta class.
std::vector<control::JournalEntry> StoreMetaRetrievals() {
  // Keeps only entries whose first argument is the store's name, so retrievals for other classes,
  // such as its base, do not disturb the counts.
  std::vector<control::JournalEntry> found;
  for (const auto& e : control::Journal())
    if (e.call == "fct_RetrieveMetaObject" && !e.args.empty() &&
        e.args[0] == "QORStoreCurrentCompInfo")
      found.push_back(e);
  return found;
}

using StoreAfterLoad = qorvri::test::FreshProcessTest;

TEST_F(StoreAfterLoad, InstanceAndMetaClassAreNull) {
  EXPECT_TRUE(StorePeek::Unique() == nullptr) << "_unique is null after load";
  EXPECT_TRUE(MetaObjectHeld() == nullptr) << "meta_object is null after load";
}

TEST_F(StoreAfterLoad, NeitherConstructionNorGetInstanceRetrievesTheMetaClass) {
  // The journal is off until enabled, so it must be on before the first construction, or the empty
  // list checked below would prove nothing.
  control::EnableJournal(true);
  { QORStoreCurrentCompInfo direct; }
  QORStoreCurrentCompInfo* instance = QORStoreCurrentCompInfo::GetInstance();
  EXPECT_TRUE(instance != nullptr && StorePeek::Unique() == instance) << "the instance is created";
  EXPECT_TRUE(MetaObjectHeld() == nullptr) << "meta_object is still null";
  EXPECT_TRUE(StoreMetaRetrievals().empty()) << "no meta class retrieval was journalled";
  // Gives back the reference from GetInstance; with that gone, _unique must return to null.
  if (instance != nullptr) instance->Release();
  EXPECT_TRUE(StorePeek::Unique() == nullptr) << "_unique is null again";
}

struct FirstUse {
  const char* member;
  std::function<void()> call;
};
// GoogleTest finds this by argument-dependent lookup and shows the member's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const FirstUse& use, std::ostream* os) { *os << use.member; }

// Joins the separate process with the parameter, so that each member gets its turn as the very
// first call.
class StoreMetaClassOnFirstUse : public qorvri::test::FreshProcessTest,
                                 public ::testing::WithParamInterface<FirstUse> {};

TEST_P(StoreMetaClassOnFirstUse, RetrievesItOnceWithTheStoresDescription) {
  control::EnableJournal(true);
  EXPECT_TRUE(MetaObjectHeld() == nullptr) << "meta_object is null before the first call";
  GetParam().call();
  QORMetaClass* held = MetaObjectHeld();
  EXPECT_TRUE(held != nullptr) << "meta_object is set by the first call";

  const auto retrievals = StoreMetaRetrievals();
  EXPECT_TRUE(retrievals.size() == 1) << "exactly one retrieval";
  // An EXPECT does not stop the test, so this guard keeps retrievals[0] from being read in an
  // empty list.
  if (!retrievals.empty()) {
    // Compared as a whole, so number, order and text must all match. The last argument follows the
    // size of the class and changes when a data member is added.
    const std::vector<std::string> expected = {
        "QORStoreCurrentCompInfo", "1",
        "QORBaseUnknown",          "QORNull",
        "VireonInterfaces",        std::to_string(sizeof(QORStoreCurrentCompInfo))};
    EXPECT_TRUE(retrievals[0].args == expected) << "the six arguments of the retrieval";
  }
  EXPECT_TRUE(held != nullptr && held->GetBaseMeta() == QORBaseUnknown::MetaObject())
      << "the base is the component base's meta class";

  // Every later use, by any of the members, takes the kept meta class.
  QORStoreCurrentCompInfo store;
  EXPECT_TRUE(QORStoreCurrentCompInfo::MetaObject() == held) << "MetaObject gives the kept one";
  EXPECT_TRUE(store.GetMetaObject() == held) << "GetMetaObject gives the kept one";
  EXPECT_TRUE(store.IsA() == QORStoreCurrentCompInfo::ClassName()) << "IsA and ClassName agree";
  EXPECT_TRUE(store.IsAKindOf("QORBaseUnknown") != 0) << "IsAKindOf answers";
  EXPECT_TRUE(&QORStoreCurrentCompInfo::ClassId() == &held->GetClassId()) << "ClassId answers";
  // The count is still 1 after all six members have run, the one under test included.
  EXPECT_TRUE(StoreMetaRetrievals().size() == 1) << "no further retrieval";
}

// Creates the object at the first call and never deletes it. Construction retrieves no meta class,
// as the test above checks, so the member called on it is still the first use.
const QORStoreCurrentCompInfo& AStore() {
  static QORStoreCurrentCompInfo* store = new QORStoreCurrentCompInfo();
  return *store;
}

// The last argument names each test after its member, so these names must be unique and valid in a
// test name.
INSTANTIATE_TEST_SUITE_P(
    EachClassMember, StoreMetaClassOnFirstUse,
    ::testing::Values(FirstUse{"MetaObject", [] { QORStoreCurrentCompInfo::MetaObject(); }},
                      FirstUse{"ClassName", [] { QORStoreCurrentCompInfo::ClassName(); }},
                      FirstUse{"ClassId", [] { QORStoreCurrentCompInfo::ClassId(); }},
                      FirstUse{"GetMetaObject", [] { AStore().GetMetaObject(); }},
                      FirstUse{"IsA", [] { AStore().IsA(); }},
                      FirstUse{"IsAKindOf", [] { AStore().IsAKindOf("QORBaseUnknown"); }}),
    [](const ::testing::TestParamInfo<FirstUse>& info) { return info.param.member; });

}  // namespace
