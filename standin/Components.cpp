// The stand-in's component base and meta classes.
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "QORBaseUnknown.h"
#include "QORHostControl.h"
#include "StandinState.h"

namespace {

const GUID kIID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID kIID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Null comes back both for a null text and for a failed malloc, so callers look at the source to
// tell them apart.
char* Duplicate(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

// A class identifier derived from the class name, the same in every run.
GUID IdentifierOf(const char* name) {
  // Each byte is mixed in by xor and then multiply, wrapping modulo 2^64, so the order of the
  // characters counts. Null and "" give the same identifier.
  uint64_t h = 1469598103934665603ull;
  for (const char* p = name; p != nullptr && *p != '\0'; ++p) {
    // A plain char may be signed: without the cast, bytes from 0x80 up would extend their sign on
    // some platforms only.
    h ^= static_cast<unsigned char>(*p);
    h *= 1099511628211ull;
  }
  uint64_t g = h * 0x9E3779B97F4A7C15ull;
  GUID id{};
  // The pieces run from the top down: h = 0x1122334455667788 gives Data1 0x11223344, Data2 0x5566
  // and Data3 0x7788. Data4 comes from g, itself computed from h, so names with equal h get equal
  // identifiers.
  id.Data1 = static_cast<uint32_t>(h >> 32);
  id.Data2 = static_cast<uint16_t>(h >> 16);
  id.Data3 = static_cast<uint16_t>(h);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<uint8_t>(g >> (8 * i));
  return id;
}

// Never deleted, so lookups still work while other statics are destroyed at exit. Callers hold
// MetaRegistryLock while they use the map.
std::map<std::string, QORMetaClass*>& MetaRegistry() {
  static auto* registry = new std::map<std::string, QORMetaClass*>();
  return *registry;
}

// The registry is looked up and filled by whichever thread asks for a meta class.
struct MetaRegistryMutex {
  std::mutex mutex;
};
std::mutex& MetaRegistryLock() { return qorhost::Eternal<MetaRegistryMutex>().mutex; }

// Null means out of memory. A size of 0 asks for one byte, because malloc(0) may itself return
// null and would look like a failure.
void* ClassAllocate(size_t size) {
  if (qorhost::TakeAllocationFailure()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

QORBaseUnknown::QORBaseUnknown() = default;
QORBaseUnknown::QORBaseUnknown(const QORBaseUnknown&) : IDispatch() {}
QORBaseUnknown::~QORBaseUnknown() = default;

HRESULT QORBaseUnknown::QueryInterface(const GUID& iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (IsEqualGUID(iid, kIID_IUnknown) || IsEqualGUID(iid, kIID_IDispatch)) {
    *out = this;
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG QORBaseUnknown::AddRef() { return static_cast<ULONG>(qorhost::CountUp(&_RefCount)); }

ULONG QORBaseUnknown::Release() {
  const int32_t count = qorhost::CountDown(&_RefCount);
  // The return below reads the local count because the object may be gone by then. Only a count of
  // exactly 0 deletes; one below 0 is reported as 0.
  if (count == 0) delete this;
  return static_cast<ULONG>(count < 0 ? 0 : count);
}

HRESULT QORBaseUnknown::GetTypeInfoCount(UINT* count) {
  if (count != nullptr) *count = 0;
  return E_NOTIMPL;
}
HRESULT QORBaseUnknown::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT QORBaseUnknown::GetIDsOfNames(const GUID&, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT QORBaseUnknown::Invoke(DISPID, const GUID&, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*) {
  return E_NOTIMPL;
}

QORBaseUnknown* QORBaseUnknown::QueryInterface(const char*) const { return nullptr; }
QORMetaClass* QORBaseUnknown::GetMetaObject() const { return MetaObject(); }
const char* QORBaseUnknown::IsA() const { return GetMetaObject()->GetName(); }
int QORBaseUnknown::IsAKindOf(const char* className) const {
  return GetMetaObject()->IsAKindOf(className);
}
QORBaseUnknown* QORBaseUnknown::GetImpl(int) const {
  return _Impl != nullptr ? _Impl : const_cast<QORBaseUnknown*>(this);
}
// Reference counts stay untouched on both sides, so the caller looks after the lifetime of the old
// and the new object.
QORBaseUnknown* QORBaseUnknown::SetImpl(QORBaseUnknown* impl) {
  QORBaseUnknown* former = _Impl;
  _Impl = impl;
  return former;
}
int QORBaseUnknown::IsNull() const { return 0; }
// Equal means that GetImpl gives the same pointer. If A has B as its _Impl and B has none, both
// give B and match; only one step is taken, so a longer chain is not followed.
int QORBaseUnknown::IsEqual(const QORBaseUnknown* other) const {
  return other != nullptr && other->GetImpl() == GetImpl();
}
HRESULT QORBaseUnknown::ChangeComponentState(ComponentState, ComponentState,
                                             const QORSysChangeComponentStateContext*) {
  return S_OK;
}

QORMetaClass* QORBaseUnknown::MetaObject() {
  static QORMetaClass* meta = fct_RetrieveMetaObject(
      "QORBaseUnknown", TypeOfClassComponent, nullptr, "QORNull", "System", sizeof(QORBaseUnknown));
  return meta;
}

// Being noexcept, this makes a new-expression test for null and skip the constructor, so callers
// check the pointer instead of catching an exception.
void* QORBaseUnknown::operator new(size_t size) noexcept { return ClassAllocate(size); }
void QORBaseUnknown::operator delete(void* block) noexcept { std::free(block); }

void* QORMetaClass::operator new(size_t size) noexcept { return ClassAllocate(size); }
void QORMetaClass::operator delete(void* block) noexcept { std::free(block); }

// interfaceMeta doubles as the base that IsAKindOf follows. An object built here is not entered in
// the registry, so FindMetaClass does not find it.
QORMetaClass::QORMetaClass(const IID* iid, const char* name, QORMetaClass* interfaceMeta,
                           QORMetaClass* implementationMeta, int typeOfClass)
    : _name(Duplicate(name)),
      _classId(iid != nullptr ? *iid : GUID{}),
      _typeOfClass(typeOfClass),
      _base(interfaceMeta),
      _interfaceMeta(interfaceMeta),
      _implementationMeta(implementationMeta) {
  // A meta class without its name would answer for no class: out of memory, none is
  // built (the new-expression gives the class allocation back).
  if (name != nullptr && _name == nullptr) throw std::bad_alloc();
  if (qorhost::control::JournalEnabled())
    QORHOST_RECORD("QORMetaClass::QORMetaClass", qorhost::PointerText(iid),
                   qorhost::TextOrNull(name), qorhost::PointerText(interfaceMeta),
                   qorhost::PointerText(implementationMeta), std::to_string(typeOfClass));
}

QORMetaClass::~QORMetaClass() {
  std::free(_name);
  std::free(_lateType);
  std::free(_framework);
}

const char* QORMetaClass::GetName() const { return _name != nullptr ? _name : ""; }
const GUID& QORMetaClass::GetClassId() const { return _classId; }
int QORMetaClass::GetTypeOfClass() const { return _typeOfClass; }
QORMetaClass* QORMetaClass::GetBaseMeta() const { return _base; }
QORMetaClass* QORMetaClass::GetInterfaceMeta() const { return _interfaceMeta; }
QORMetaClass* QORMetaClass::GetImplementationMeta() const { return _implementationMeta; }
const char* QORMetaClass::GetLateType() const { return _lateType != nullptr ? _lateType : ""; }
const char* QORMetaClass::GetFramework() const { return _framework != nullptr ? _framework : ""; }
size_t QORMetaClass::GetInstanceSize() const { return _instanceSize; }

// Compares names, not pointers, starting with the class itself. For the QORIProjectFlag meta
// object, "QORBaseUnknown" fails on the first step, matches on its base and gives 1.
int QORMetaClass::IsAKindOf(const char* className) const {
  if (className == nullptr) return 0;
  for (const QORMetaClass* m = this; m != nullptr; m = m->_base)
    if (std::strcmp(m->GetName(), className) == 0) return 1;
  return 0;
}

// The first call for a name fixes the type, base, texts and size; later calls get that same object
// and their other arguments are ignored. The registry keeps the pointer, so the caller must not
// delete it.
QORMetaClass* fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass type,
                                     QORMetaClass* baseMeta, const char* lateType,
                                     const char* framework, size_t instanceSize) {
  if (qorhost::control::JournalEnabled())
    QORHOST_RECORD("fct_RetrieveMetaObject", qorhost::TextOrNull(className),
                   std::to_string(static_cast<int>(type)),
                   baseMeta != nullptr ? baseMeta->GetName() : "null",
                   qorhost::TextOrNull(lateType), qorhost::TextOrNull(framework),
                   std::to_string(instanceSize));
  const std::string key = className != nullptr ? className : "";
  // Held from lookup to insertion, or two threads could each build the same class. The mutex is
  // not recursive, so nothing below may ask for a meta class.
  const std::lock_guard<std::mutex> hold(MetaRegistryLock());
  auto& registry = MetaRegistry();
  auto found = registry.find(key);
  if (found != registry.end()) return found->second;
  // Built whole or not at all: out of memory nothing is registered (and the exception
  // says so), so that the next call builds it afresh.
  struct Unbuild {
    void operator()(QORMetaClass* m) const {
      // The block came from the global new, while a plain delete would pick the class's operator
      // delete and hand it to free.
      m->~QORMetaClass();
      ::operator delete(m);
    }
  };
  // The global new avoids ClassAllocate and its failure switch, and throws instead of returning
  // null.
  std::unique_ptr<QORMetaClass, Unbuild> meta(::new QORMetaClass());
  meta->_name = Duplicate(key.c_str());
  meta->_lateType = Duplicate(lateType);
  meta->_framework = Duplicate(framework);
  if (meta->_name == nullptr || (lateType != nullptr && meta->_lateType == nullptr) ||
      (framework != nullptr && meta->_framework == nullptr))
    throw std::bad_alloc();
  meta->_classId = IdentifierOf(key.c_str());
  meta->_typeOfClass = static_cast<int>(type);
  meta->_base = baseMeta;
  meta->_instanceSize = instanceSize;
  // The insertion may throw, so the pointer is still owned here and is released only once the map
  // holds it.
  registry.emplace(key, meta.get());
  return meta.release();
}

// Never builds a class: an unknown name gives null. A null name is refused rather than looked up
// as "".
QORMetaClass* qorhost::control::FindMetaClass(const char* className) {
  if (className == nullptr) return nullptr;
  const std::lock_guard<std::mutex> hold(MetaRegistryLock());
  auto& registry = MetaRegistry();
  auto found = registry.find(className);
  return found != registry.end() ? found->second : nullptr;
}
