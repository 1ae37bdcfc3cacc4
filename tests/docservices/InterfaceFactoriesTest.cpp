// The export and part-service factories against implementations registered for their
// late types: the interfaces handed out, the failures, and the life of the new object.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "HostTest.h"
#include "QORHostControl.h"
#include "QORInterfaces.h"
#include "QORObjectModeler.h"
#include "QORVriIntServices.h"
#include "StalePointer.h"

namespace {

namespace control = qorhost::control;

// Raised and lowered by Implementation's constructor and destructor, so it shows an interface left
// behind separately from the host's own count of objects.
int liveImplementations = 0;

// Declared without a body: an interface that has no specialization below fails to link instead of
// being registered under a wrong IID.
template <class I>
const IID& IidOf();
template <>
const IID& IidOf<QORIProdGenerationInit>() {
  return IID_QORIProdGenerationInit;
}
template <>
const IID& IidOf<QORIExportProductStructure>() {
  return IID_QORIExportProductStructure;
}
template <>
const IID& IidOf<QORIQMXPersistent>() {
  return IID_QORIQMXPersistent;
}
template <>
const IID& IidOf<QORIVrdPartServices>() {
  return IID_QORIVrdPartServices;
}

// The host's implementation of interface I on a late type: it keeps the object it
// extends alive for as long as it lives.
template <class I>
class Implementation : public I {
 public:
  explicit Implementation(QORBaseUnknown* object) : _object(object) {
    // This reference is what keeps the object alive once a factory has dropped its own; the
    // destructor gives it back.
    _object->AddRef();
    ++liveImplementations;
  }
  ~Implementation() override {
    --liveImplementations;
    _object->Release();
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    // The qualified call runs the base's version directly; an unqualified one would dispatch back
    // here and recurse without end.
    if (!IsEqualGUID(iid, IidOf<I>())) return QORBaseUnknown::QueryInterface(iid, out);
    *out = static_cast<I*>(this);
    this->AddRef();
    return S_OK;
  }
  using QORBaseUnknown::QueryInterface;

 private:
  QORBaseUnknown* _object;
};

// Has the signature RegisterFactory takes; the second argument is ignored. The new implementation
// is handed over as a raw pointer, so its life depends on reference counts alone.
template <class I>
QORBaseUnknown* Make(QORBaseUnknown* object, QORBaseUnknown*) {
  return new Implementation<I>(object);
}

template <class I>
void Register(const char* lateType) {
  control::RegisterFactory(lateType, IidOf<I>(), &Make<I>);
}

// One factory under test, seen through two untyped out-pointers (the second unused for
// the part services).
struct FactoryCase {
  const char* name;
  std::function<void()> registerFirst;
  std::function<void()> registerSecond;  // empty: the factory has one interface
  std::function<long(QORBaseUnknown*&, QORBaseUnknown*&)> call;
};

void PrintTo(const FactoryCase& c, std::ostream* os) { *os << c.name; }

// Adapts a typed factory to the untyped call. A reference to A* cannot bind to a QORBaseUnknown*,
// so typed locals carry the values in and out. They are copied back whatever the result, which
// lets the tests see what a failing factory left in its out-pointers.
template <class A, class B>
std::function<long(QORBaseUnknown*&, QORBaseUnknown*&)> TwoOf(long (*f)(A*&, B*&)) {
  return [f](QORBaseUnknown*& first, QORBaseUnknown*& second) {
    A* a = reinterpret_cast<A*>(first);
    B* b = reinterpret_cast<B*>(second);
    const long r = f(a, b);
    first = a;
    second = b;
    return r;
  };
}

// The order counts: PairFactories is instantiated with entries 0 and 1, so those two must stay the
// ones with a second interface.
const FactoryCase kFactories[] = {
    {"ExportProd", [] { Register<QORIProdGenerationInit>("VrdPSGenerator"); },
     [] { Register<QORIExportProductStructure>("VrdPSGenerator"); },
     TwoOf(&QORVriIntServices::GetExportProdInterfaces)},
    {"ExportXML", [] { Register<QORIQMXPersistent>("VrdXMLFactory"); },
     [] { Register<QORIExportProductStructure>("VrdXMLFactory"); },
     TwoOf(&QORVriIntServices::GetExportXMLInterfaces)},
    {"PartServices", [] { Register<QORIVrdPartServices>("VrdPartServices"); }, nullptr,
     [](QORBaseUnknown*& first, QORBaseUnknown*& second) {
       QORIVrdPartServices* p = reinterpret_cast<QORIVrdPartServices*>(first);
       const long r = QORVriIntServices::GetPartServicesInterf(p);
       first = p;
       (void)second;
       return r;
     }},
};

// A non-null starting value: a factory that failed without writing its out-pointer would leave it
// in place and fail the null checks.
QORBaseUnknown* Stale() { return qorvri::test::Stale<QORBaseUnknown>(); }

using FactoryLateTypes = qorvri::test::HostTest;

class InterfaceFactories : public qorvri::test::HostTest,
                           public ::testing::WithParamInterface<FactoryCase> {
 protected:
  // The tests compare absolute counts, such as one live object after a call, so each must start
  // from zero.
  void SetUp() override {
    HostTest::SetUp();
    liveImplementations = 0;
    ASSERT_EQ(control::LiveObjects(), 0);
  }
  bool TwoInterfaces() const { return static_cast<bool>(GetParam().registerSecond); }
};

TEST_P(InterfaceFactories, HandOutInterfacesThatAreTheOnlyHoldOnTheObject) {
  const FactoryCase& c = GetParam();
  c.registerFirst();
  if (TwoInterfaces()) c.registerSecond();
  QORBaseUnknown* first = Stale();
  // The part-services call never writes the second pointer, so it starts null where a test later
  // expects null for every factory.
  QORBaseUnknown* second = TwoInterfaces() ? Stale() : nullptr;

  ASSERT_EQ(c.call(first, second), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetRefCount(), 1);
  if (TwoInterfaces()) {
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetRefCount(), 1);
  }
  // One object even for a pair: both implementations extend the same one, and this count does not
  // include them.
  EXPECT_EQ(control::LiveObjects(), 1);

  first->Release();
  if (TwoInterfaces()) {
    // The second implementation still holds its reference to the object, so releasing the first
    // must not end it.
    EXPECT_EQ(control::LiveObjects(), 1);
    second->Release();
  }
  // The factory dropped its own reference: releasing the interfaces ends the object.
  EXPECT_EQ(control::LiveObjects(), 0);
  EXPECT_EQ(liveImplementations, 0);
}

TEST_P(InterfaceFactories, MissingFirstInterfaceGivesItsFailure) {
  const FactoryCase& c = GetParam();
  // For a pair the second interface is available, so the failure can come only from the first; for
  // the part services nothing is registered.
  if (TwoInterfaces()) c.registerSecond();
  QORBaseUnknown* first = Stale();
  QORBaseUnknown* second = TwoInterfaces() ? Stale() : nullptr;

  EXPECT_EQ(c.call(first, second), E_NOINTERFACE);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(control::LiveObjects(), 0);
  EXPECT_EQ(liveImplementations, 0);
}

// The factories that hand out a pair of interfaces.
class PairFactories : public InterfaceFactories {};

// Success with half a pair is not allowed: the first interface is available, yet it must come back
// null with no implementation left alive.
TEST_P(PairFactories, OnlySecondMissingReleasesTheFirst) {
  const FactoryCase& c = GetParam();
  c.registerFirst();
  QORBaseUnknown* first = Stale();
  QORBaseUnknown* second = Stale();

  EXPECT_EQ(c.call(first, second), E_NOINTERFACE);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(liveImplementations, 0);
  EXPECT_EQ(control::LiveObjects(), 0);
}

TEST_P(InterfaceFactories, AllocationFailureGivesEFailWithStalePointersNulled) {
  const FactoryCase& c = GetParam();
  c.registerFirst();
  if (TwoInterfaces()) c.registerSecond();
  QORBaseUnknown* first = Stale();
  QORBaseUnknown* second = Stale();
  // Armed after the registrations, so that the failure falls in the factory call and not in the
  // setup.
  control::FailNextAllocations(1);

  EXPECT_EQ(c.call(first, second), E_FAIL);
  EXPECT_EQ(first, nullptr);
  // Here the second pointer starts stale for every factory, and the part-services call leaves it
  // so; only a pair must null it.
  if (TwoInterfaces()) {
    EXPECT_EQ(second, nullptr);
  }
  EXPECT_EQ(control::LiveObjects(), 0);
  EXPECT_EQ(liveImplementations, 0);
}

INSTANTIATE_TEST_SUITE_P(Factories, PairFactories, ::testing::Values(kFactories[0], kFactories[1]),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Factories, InterfaceFactories, ::testing::ValuesIn(kFactories),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing is registered here and the results are ignored: only the late type each call asks for
// matters. Comparing the whole list also checks the order and that each call constructs exactly
// one object.
TEST_F(FactoryLateTypes, FactoriesAskForTheirLateTypes) {
  control::EnableJournal(true);
  QORIProdGenerationInit* init = nullptr;
  QORIExportProductStructure* structure = nullptr;
  QORIQMXPersistent* persistent = nullptr;
  QORIVrdPartServices* services = nullptr;
  QORVriIntServices::GetExportProdInterfaces(init, structure);
  QORVriIntServices::GetExportXMLInterfaces(persistent, structure);
  QORVriIntServices::GetPartServicesInterf(services);
  std::vector<std::string> lateTypes;
  for (const auto& e : control::Journal())
    if (e.call == "QORObject::QORObject") lateTypes.push_back(e.args.at(0));
  EXPECT_EQ(lateTypes,
            (std::vector<std::string>{"VrdPSGenerator", "VrdXMLFactory", "VrdPartServices"}));
  EXPECT_EQ(control::LiveObjects(), 0);
}

}  // namespace
