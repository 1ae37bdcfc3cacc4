// The stand-in component base and meta classes.
#include <gtest/gtest.h>

#include "HostTest.h"
#include "QORBaseUnknown.h"
#include "QORHostControl.h"

namespace {

namespace control = qorhost::control;
using StandinComponents = qorvri::test::HostTest;

TEST_F(StandinComponents, ReferenceCountingDestroysOnTheLastRelease) {
  static int destroyed = 0;
  // A local class cannot have static data members, so the counter is a static of the test. It is
  // set to 0 again below because it would keep its value if the test were repeated in one process.
  struct Counted : QORBaseUnknown {
    ~Counted() override { ++destroyed; }
  };
  destroyed = 0;
  auto* object = new Counted();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetRefCount(), 1);
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(StandinComponents, ClassAllocationFailsOnRequestInsteadOfThrowing) {
  // Both classes draw on the same count: the first failure goes to QORBaseUnknown, the second to
  // QORMetaClass, and the third allocation succeeds again. A failed allocation makes the new
  // expression give null without running a constructor.
  control::FailNextAllocations(2);
  EXPECT_EQ(new QORBaseUnknown(), nullptr);
  EXPECT_EQ(new QORMetaClass(nullptr, "x", nullptr, nullptr, 6), nullptr);
  QORBaseUnknown* third = new QORBaseUnknown();
  ASSERT_NE(third, nullptr);
  third->Release();
}

TEST_F(StandinComponents, ClassAllocationFailsAfterTheSucceedingOnes) {
  // Two allocations pass, one fails, and the rest pass again, so only the third object is null.
  control::FailAllocationsAfter(2, 1);
  QORBaseUnknown* first = new QORBaseUnknown();
  QORBaseUnknown* second = new QORBaseUnknown();
  QORBaseUnknown* third = new QORBaseUnknown();
  QORBaseUnknown* fourth = new QORBaseUnknown();
  // EXPECT rather than ASSERT, so that a failure still reaches the loop that releases the objects.
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr);
  for (QORBaseUnknown* o : {first, second, fourth})
    if (o != nullptr) o->Release();
}

// A second request with the same name must give the same object back, while another name gets a
// different class id.
TEST_F(StandinComponents, MetaClassesAreKeptPerClassName) {
  QORMetaClass* base = QORBaseUnknown::MetaObject();
  QORMetaClass* a = fct_RetrieveMetaObject("StandinTestClass", TypeOfClassComponent, base,
                                           "QORNull", "VireonInterfaces", 24);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(fct_RetrieveMetaObject("StandinTestClass", TypeOfClassComponent, base, "QORNull",
                                   "VireonInterfaces", 24),
            a);
  EXPECT_STREQ(a->GetName(), "StandinTestClass");
  EXPECT_EQ(a->GetTypeOfClass(), 1);
  EXPECT_EQ(a->GetBaseMeta(), base);
  EXPECT_STREQ(a->GetLateType(), "QORNull");
  EXPECT_EQ(a->GetInstanceSize(), 24u);
  EXPECT_TRUE(a->IsAKindOf("StandinTestClass"));
  EXPECT_TRUE(a->IsAKindOf("QORBaseUnknown"));
  EXPECT_FALSE(a->IsAKindOf("Other"));
  QORMetaClass* b =
      fct_RetrieveMetaObject("StandinOtherClass", TypeOfClassDataExtension, base, "X", "Y", 8);
  EXPECT_FALSE(IsEqualGUID(a->GetClassId(), b->GetClassId()));
}

TEST_F(StandinComponents, InterfaceMetaClassHoldsWhatItWasBuiltWith) {
  const IID iid = {0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  QORMetaClass* impl = fct_RetrieveMetaObject("StandinImpl", TypeOfClassDataExtension,
                                              QORBaseUnknown::MetaObject(), "L", "F", 8);
  // Built directly with new rather than retrieved by name, so the test owns it and deletes it; the
  // retrieved impl is left alone.
  QORMetaClass* meta = new QORMetaClass(&iid, "QORIStandinThing", nullptr, impl, 6);
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetName(), "QORIStandinThing");
  EXPECT_TRUE(IsEqualGUID(meta->GetClassId(), iid));
  EXPECT_EQ(meta->GetTypeOfClass(), 6);
  EXPECT_EQ(meta->GetImplementationMeta(), impl);
  delete meta;
}

}  // namespace
