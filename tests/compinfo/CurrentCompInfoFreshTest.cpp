// What a process sees before and at the first use of the store: both statics null
// after load, and the meta class retrieved by whichever class member comes first.
// Each scenario runs in a child process of its own, started afresh from this program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PrivateAccess.h"
#include "QORHostControl.h"
#include "QORStoreCurrentCompInfo.h"
#include "StoreTestSupport.h"

QORVRI_PRIVATE_STATIC(StoreMetaObject, QORStoreCurrentCompInfo, meta_object, QORMetaClass**);

namespace {

namespace control = qorhost::control;
using qorvri::test::Private;
using qorvri::test::StorePeek;

QORMetaClass* MetaObjectHeld() { return *Private<StoreMetaObject>::get(); }

// Collects what went wrong in a child; the child's exit code is the verdict.
class Verdict {
 public:
  void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "failed: %s\n", what);
    ++_failures;
  }
  [[noreturn]] void Exit() { std::exit(_failures == 0 ? 0 : 1); }

 private:
  int _failures = 0;
};

// The journal entries that retrieved the store's meta class.
std::vector<control::JournalEntry> StoreMetaRetrievals() {
  std::vector<control::JournalEntry> found;
  for (const auto& e : control::Journal())
    if (e.call == "fct_RetrieveMetaObject" && !e.args.empty() &&
        e.args[0] == "QORStoreCurrentCompInfo")
      found.push_back(e);
  return found;
}

// The child is a new run of this program: nothing of the parent's state carries over.
void RunInFreshProcess(const std::function<void(Verdict&)>& scenario) {
#if GTEST_HAS_DEATH_TEST
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Verdict verdict;
        scenario(verdict);
        verdict.Exit();
      },
      ::testing::ExitedWithCode(0), "");
#else
  (void)scenario;
  GTEST_SKIP() << "child processes need GoogleTest death tests, not available here";
#endif
}

TEST(StoreAfterLoad, InstanceAndMetaClassAreNull) {
  RunInFreshProcess([](Verdict& v) {
    v.Check(StorePeek::Unique() == nullptr, "_unique is null after load");
    v.Check(MetaObjectHeld() == nullptr, "meta_object is null after load");
  });
}

TEST(StoreAfterLoad, NeitherConstructionNorGetInstanceRetrievesTheMetaClass) {
  RunInFreshProcess([](Verdict& v) {
    control::EnableJournal(true);
    { QORStoreCurrentCompInfo direct; }
    QORStoreCurrentCompInfo* instance = QORStoreCurrentCompInfo::GetInstance();
    v.Check(instance != nullptr && StorePeek::Unique() == instance, "the instance is created");
    v.Check(MetaObjectHeld() == nullptr, "meta_object is still null");
    v.Check(StoreMetaRetrievals().empty(), "no meta class retrieval was journalled");
    if (instance != nullptr) instance->Release();
    v.Check(StorePeek::Unique() == nullptr, "_unique is null again");
  });
}

struct FirstUse {
  const char* member;
  std::function<void()> call;
};
void PrintTo(const FirstUse& use, std::ostream* os) { *os << use.member; }

class StoreMetaClassOnFirstUse : public ::testing::TestWithParam<FirstUse> {};

TEST_P(StoreMetaClassOnFirstUse, RetrievesItOnceWithTheStoresDescription) {
  RunInFreshProcess([](Verdict& v) {
    control::EnableJournal(true);
    v.Check(MetaObjectHeld() == nullptr, "meta_object is null before the first call");
    GetParam().call();
    QORMetaClass* held = MetaObjectHeld();
    v.Check(held != nullptr, "meta_object is set by the first call");

    const auto retrievals = StoreMetaRetrievals();
    v.Check(retrievals.size() == 1, "exactly one retrieval");
    if (!retrievals.empty()) {
      const std::vector<std::string> expected = {
          "QORStoreCurrentCompInfo", "1",
          "QORBaseUnknown",          "QORNull",
          "VireonInterfaces",        std::to_string(sizeof(QORStoreCurrentCompInfo))};
      v.Check(retrievals[0].args == expected, "the six arguments of the retrieval");
    }
    v.Check(held != nullptr && held->GetBaseMeta() == QORBaseUnknown::MetaObject(),
            "the base is the component base's meta class");

    // Every later use, by any of the members, takes the kept meta class.
    QORStoreCurrentCompInfo store;
    v.Check(QORStoreCurrentCompInfo::MetaObject() == held, "MetaObject gives the kept one");
    v.Check(store.GetMetaObject() == held, "GetMetaObject gives the kept one");
    v.Check(store.IsA() == QORStoreCurrentCompInfo::ClassName(), "IsA and ClassName agree");
    v.Check(store.IsAKindOf("QORBaseUnknown") != 0, "IsAKindOf answers");
    v.Check(&QORStoreCurrentCompInfo::ClassId() == &held->GetClassId(), "ClassId answers");
    v.Check(StoreMetaRetrievals().size() == 1, "no further retrieval");
  });
}

const QORStoreCurrentCompInfo& AStore() {
  static QORStoreCurrentCompInfo* store = new QORStoreCurrentCompInfo();
  return *store;
}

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
