// The stand-in's Tie adapter functions and the interface dictionary.
#include <cstdio>
#include <string>
#include <vector>

#include "Dictionary.h"
#include "QORTie.h"
#include "StandinState.h"

namespace control = qorhost::control;
using control::ArgText;

// The adapter context the stand-in hands out when asked to: one slot that each
// forwarded call points at its implementation while it runs.
class QORTieContext {
 public:
  // A plain pointer that holds no reference: it is set and cleared without AddRef or Release.
  QORBaseUnknown* slot = nullptr;
};

namespace {

const GUID kIID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kIID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Kept apart from the dictionary so that ResetAdapters can drop these and leave the load-time
// entries alone.
struct TestRegistration {
  std::string lateType;
  IID iid;
  QORTieFactory factory;
};

struct AdapterState {
  // Registrations made at load by the libraries stay for the life of the process.
  std::vector<control::DictionaryEntry> dictionary;
  std::vector<TestRegistration> testFactories;
  // While this is false Tie_Construct returns a null context, and Tie_StackCtx::Run given that
  // null leaves the slot alone.
  bool contextEnabled = false;
  // The one result that all four IDispatch functions below return.
  long dispatchResult = E_NOTIMPL;
};

AdapterState& Adapters() { return qorhost::Eternal<AdapterState>(); }

QORTieContext& Context() { return qorhost::Eternal<QORTieContext>(); }

std::string Number(long value) { return std::to_string(value); }

std::string FunctionText(QORTieCreateFunction f) {
  return ArgText(reinterpret_cast<const void*>(f));
}

}  // namespace

// Constructing an object is the registration. A null metaclass leaves its fields of the entry at
// their defaults, and a repeated registration is added again; FindFactory then takes the earliest
// match.
QORFillDictionary::QORFillDictionary(QORMetaClass* implementationMeta, QORMetaClass* interfaceMeta,
                                     QORTieFactory factory, void* reserved, int mode) {
  control::DictionaryEntry entry;
  if (implementationMeta != nullptr) entry.lateType = implementationMeta->GetLateType();
  if (interfaceMeta != nullptr) {
    entry.interfaceName = interfaceMeta->GetName();
    entry.iid = interfaceMeta->GetClassId();
  }
  entry.factory = factory;
  entry.reserved = reserved;
  entry.mode = mode;
  QORHOST_RECORD("QORFillDictionary::QORFillDictionary", ArgText(implementationMeta),
                 ArgText(interfaceMeta), ArgText(reinterpret_cast<const void*>(factory)),
                 ArgText(reserved), Number(mode));
  Adapters().dictionary.push_back(entry);
}

// Fills the adapter's two pointers: *impl with a new implementation, *secondObject with the object
// being extended. The classId and second arguments are only recorded.
QORTieContext* Tie_Construct(IUnknown* adapter, QORMetaClass* interfaceMeta, QORBaseUnknown** impl,
                             int mode, QORBaseUnknown* first, const GUID& classId, int typeOfClass,
                             QORTieContext* context, QORTieCreateFunction create,
                             QORBaseUnknown* second, QORBaseUnknown** secondObject) {
  QORHOST_RECORD("Tie_Construct", ArgText(adapter), ArgText(interfaceMeta), ArgText(impl),
                 Number(mode), ArgText(first), ArgText(classId), Number(typeOfClass),
                 ArgText(context), FunctionText(create), ArgText(second), ArgText(secondObject));
  if (impl != nullptr) *impl = create != nullptr ? create() : nullptr;
  // The adapter keeps the object it extends alive; Tie_Destruct lets it go.
  if (secondObject != nullptr) {
    *secondObject = first;
    // This reference is the adapter's own, separate from any the caller holds on first.
    if (first != nullptr) first->AddRef();
  }
  // Every adapter gets the same context, so they all share one slot.
  return Adapters().contextEnabled ? &Context() : nullptr;
}

// The adapter answers for IUnknown, IDispatch and its own interface; any other id goes to the
// extended object. The implementation is never asked. For a null interfaceMeta only the first two
// ids count as its own.
HRESULT Tie_Query(IUnknown* adapter, QORBaseUnknown* impl, QORBaseUnknown* secondObject,
                  QORMetaClass* interfaceMeta, int mode, const GUID& iid, void** out) {
  QORHOST_RECORD("Tie_Query", ArgText(adapter), ArgText(impl), ArgText(secondObject),
                 ArgText(interfaceMeta), Number(mode), ArgText(iid), ArgText(out));
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  const bool own = IsEqualGUID(iid, kIID_IUnknown) || IsEqualGUID(iid, kIID_IDispatch) ||
                   (interfaceMeta != nullptr && IsEqualGUID(iid, interfaceMeta->GetClassId()));
  if (own && adapter != nullptr) {
    *out = adapter;
    // A pointer handed out by a query carries a reference that the receiver must release.
    adapter->AddRef();
    return S_OK;
  }
  if (secondObject != nullptr) return secondObject->QueryInterface(iid, out);
  return E_NOINTERFACE;
}

ULONG Tie_AddRef(QORBaseUnknown* impl, int typeOfClass, int32_t* refCount) {
  QORHOST_RECORD("Tie_AddRef", ArgText(impl), Number(typeOfClass), ArgText(refCount));
  if (refCount == nullptr) return 0;
  return static_cast<ULONG>(qorhost::CountUp(refCount));
}

// Deletes nothing itself: at a count of zero or less it sets *destroy to 1 and leaves the rest to
// the caller. While the count is positive *destroy is not written, so the caller must set it to 0
// beforehand.
ULONG Tie_Release(int* destroy, QORBaseUnknown** impl, QORBaseUnknown* secondObject,
                  int typeOfClass, int32_t* refCount) {
  QORHOST_RECORD("Tie_Release", ArgText(destroy), ArgText(impl), ArgText(secondObject),
                 Number(typeOfClass), ArgText(refCount));
  if (refCount == nullptr) return 0;
  const int32_t count = qorhost::CountDown(refCount);
  if (count <= 0 && destroy != nullptr) *destroy = 1;
  // ULONG is unsigned, so a count of -1 would come out as a huge number; it is reported as 0.
  return static_cast<ULONG>(count < 0 ? 0 : count);
}

// Lets go of the implementation first, then of the outer object. Each pointer is cleared before
// its Release, so code that runs during the release, or a second call, finds nothing left to
// release.
void Tie_Destruct(IUnknown* adapter, QORBaseUnknown** impl, int typeOfClass, int32_t refCount) {
  QORHOST_RECORD("Tie_Destruct", ArgText(adapter), ArgText(impl), Number(typeOfClass),
                 Number(refCount));
  if (impl != nullptr && *impl != nullptr) {
    QORBaseUnknown* implementation = *impl;
    *impl = nullptr;
    implementation->Release();
  }
  // The adapter arrives as an IUnknown, so its QORBaseUnknown part has to be looked up at run
  // time. A null adapter, or one without that part, gives null and the step is skipped.
  auto* base = dynamic_cast<QORBaseUnknown*>(adapter);
  if (base != nullptr && base->_Outer != nullptr) {
    QORBaseUnknown* outer = base->_Outer;
    base->_Outer = nullptr;
    outer->Release();
  }
}

// Like the three functions after it, this records its arguments and returns the configured result.
// The output parameters are not written, even when that result is a success code.
HRESULT Tie_GetTypeInfoCount(IDispatch* adapter, QORMetaClass* interfaceMeta, UINT* count) {
  QORHOST_RECORD("Tie_GetTypeInfoCount", ArgText(adapter), ArgText(interfaceMeta), ArgText(count));
  return Adapters().dispatchResult;
}

HRESULT Tie_GetTypeInfo(IDispatch* adapter, QORMetaClass* interfaceMeta, UINT index, LCID locale,
                        ITypeInfo** info) {
  QORHOST_RECORD("Tie_GetTypeInfo", ArgText(adapter), ArgText(interfaceMeta), Number(index),
                 Number(static_cast<long>(locale)), ArgText(info));
  return Adapters().dispatchResult;
}

HRESULT Tie_GetIDsOfNames(IDispatch* adapter, QORMetaClass* interfaceMeta, const GUID& iid,
                          LPOLESTR* names, UINT count, LCID locale, DISPID* ids) {
  QORHOST_RECORD("Tie_GetIDsOfNames", ArgText(adapter), ArgText(interfaceMeta), ArgText(iid),
                 ArgText(names), Number(count), Number(static_cast<long>(locale)), ArgText(ids));
  return Adapters().dispatchResult;
}

HRESULT Tie_Invoke(IDispatch* adapter, QORMetaClass* interfaceMeta, DISPID id, const GUID& iid,
                   LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) {
  QORHOST_RECORD("Tie_Invoke", ArgText(adapter), ArgText(interfaceMeta), Number(id), ArgText(iid),
                 Number(static_cast<long>(locale)), Number(flags), ArgText(params), ArgText(result),
                 ArgText(exception), ArgText(argError));
  return Adapters().dispatchResult;
}

// Points the context's slot at impl and remembers the slot's address and former content. With A in
// the slot, a run for B leaves _Saved at A and the slot at B, so _Saved must be read before the
// slot is overwritten. Without a context neither member is assigned. The return value is impl in
// both cases.
QORBaseUnknown* Tie_StackCtx::Run(QORTieContext* context, QORBaseUnknown* impl) {
  QORHOST_RECORD("Tie_StackCtx::Run", ArgText(this), ArgText(context), ArgText(impl));
  if (context == nullptr) return impl;
  _Location = &context->slot;
  _Saved = context->slot;
  context->slot = impl;
  return impl;
}

namespace qorhost {

// Test registrations win over the dictionary. They are searched from the newest back, so
// registering the same type and interface twice makes the second one count, while the dictionary
// is searched from the oldest. Null means no match.
QORTieFactory FindFactory(const char* lateType, const IID& iid) {
  if (lateType == nullptr) return nullptr;
  const AdapterState& s = Adapters();
  for (auto it = s.testFactories.rbegin(); it != s.testFactories.rend(); ++it)
    if (it->lateType == lateType && IsEqualGUID(it->iid, iid)) return it->factory;
  for (const auto& entry : s.dictionary)
    if (entry.lateType == lateType && IsEqualGUID(entry.iid, iid)) return entry.factory;
  return nullptr;
}

// The dictionary is left as it is: its entries are made once at load and would not come back. The
// slot is simply nulled, since it owns no reference.
void ResetAdapters() {
  AdapterState& s = Adapters();
  s.testFactories.clear();
  s.contextEnabled = false;
  s.dispatchResult = E_NOTIMPL;
  Context().slot = nullptr;
}

namespace control {

// Adds without replacing; an older registration for the same pair is hidden until ResetAdapters
// clears them all.
void RegisterFactory(const std::string& lateType, const IID& iid, QORTieFactory factory) {
  Adapters().testFactories.push_back(TestRegistration{lateType, iid, factory});
}

// Returns a copy, so later registrations do not show up in it.
std::vector<DictionaryEntry> DictionaryEntries() { return Adapters().dictionary; }

std::string ArgText(const void* pointer) { return PointerText(pointer); }

// The text takes 38 characters and a terminator, 39 of the 40 bytes. IUnknown's id becomes
// {00000000-0000-0000-c000-000000000046}.
std::string ArgText(const IID& iid) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                static_cast<unsigned>(iid.Data1), iid.Data2, iid.Data3, iid.Data4[0], iid.Data4[1],
                iid.Data4[2], iid.Data4[3], iid.Data4[4], iid.Data4[5], iid.Data4[6], iid.Data4[7]);
  return buffer;
}

void SetTieContextEnabled(bool enabled) { Adapters().contextEnabled = enabled; }
void* TieContextSlot() { return Context().slot; }
// The value must have been a QORBaseUnknown pointer when it was turned into void*. The cast
// adjusts no address, so a pointer to another base of the same object would be misread.
void SetTieContextSlot(void* value) { Context().slot = static_cast<QORBaseUnknown*>(value); }
void SetTieDispatchResult(long result) { Adapters().dispatchResult = result; }

}  // namespace control
}  // namespace qorhost
