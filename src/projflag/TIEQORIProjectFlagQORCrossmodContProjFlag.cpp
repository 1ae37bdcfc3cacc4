// The project-flag adapter: each operation goes to the host's Tie function for it, with
// the arguments in the order the host expects, and its result comes back unchanged.
#include "TIEQORIProjectFlagQORCrossmodContProjFlag.h"

#include <mutex>
#include <new>

// No exception leaves an operation: when a host function throws, the operation gives
// E_FAIL (the forwarders with a result code), the reference count as it stands (AddRef
// and Release, which then destroy nothing) or null (the flag operations).

#include "MetaClassOnce.h"
#include "NoThrow.h"
#include "QORCrossmodContProjFlag.h"
#include "QORVriToolsExport.h"

QORMetaClass* TIEQORIProjectFlagQORCrossmodContProjFlag::meta_object = nullptr;
QORTieContext* TIEQORIProjectFlagQORCrossmodContProjFlag::_TieContext = nullptr;

QORMetaClass* TIEQORIProjectFlagQORCrossmodContProjFlag::MetaObject() {
  static std::mutex lock;
  return qorvri::MetaClassOnce(meta_object, lock, [] {
    // The class allocation comes first; the implementation's meta class is made sure of
    // among the constructor's arguments, and nothing is built when allocation fails.
    // Should an argument or the constructor throw, the memory goes back.
    return new QORMetaClass(&IID_QORIProjectFlag, "QORIProjectFlag", QORIProjectFlag::MetaObject(),
                            QORCrossmodContProjFlag::MetaObject(), TypeOfClassTieAdapter);
  });
}

int TIEQORIProjectFlagQORCrossmodContProjFlag::InterfaceTypeOfClass() {
  QORMetaClass* meta = MetaObject();
  if (meta == nullptr) return 0;
  return qorvri::NoThrow(0, [&] { return meta->GetTypeOfClass(); });
}

TIEQORIProjectFlagQORCrossmodContProjFlag::TIEQORIProjectFlagQORCrossmodContProjFlag(
    QORBaseUnknown* first, QORBaseUnknown* second) {
  QORMetaClass* interfaceMeta = MetaObject();
  QORMetaClass* implementationMeta = QORCrossmodContProjFlag::MetaObject();
  _TieContext =
      Tie_Construct(static_cast<IUnknown*>(this), interfaceMeta, &_Impl, 1, first,
                    implementationMeta->GetClassId(), implementationMeta->GetTypeOfClass(),
                    _TieContext, &QORCrossmodContProjFlag::CreateItself, second, &_Outer);
}

TIEQORIProjectFlagQORCrossmodContProjFlag::~TIEQORIProjectFlagQORCrossmodContProjFlag() {
  try {
    Tie_Destruct(static_cast<IUnknown*>(this), &_Impl, InterfaceTypeOfClass(), _RefCount);
  } catch (...) {
  }
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::QueryInterface(const GUID& iid, void** out) {
  try {
    return Tie_Query(static_cast<IUnknown*>(this), _Impl, _Outer, MetaObject(), 1, iid, out);
  } catch (...) {
    if (out != nullptr) *out = nullptr;
    return E_FAIL;
  }
}

ULONG TIEQORIProjectFlagQORCrossmodContProjFlag::AddRef() {
  try {
    return Tie_AddRef(_Impl, InterfaceTypeOfClass(), &_RefCount);
  } catch (...) {
    return static_cast<ULONG>(_RefCount);
  }
}

ULONG TIEQORIProjectFlagQORCrossmodContProjFlag::Release() {
  int destroy = 0;
  ULONG count = 0;
  try {
    count = Tie_Release(&destroy, &_Impl, _Outer, InterfaceTypeOfClass(), &_RefCount);
  } catch (...) {
    // Whether the last reference went is unknown: the adapter stays.
    return static_cast<ULONG>(_RefCount);
  }
  // The memory goes back through the class release of QORBaseUnknown.
  if (destroy != 0) delete this;
  return count;
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::GetTypeInfoCount(UINT* count) {
  return qorvri::NoThrow(E_FAIL, [&] { return Tie_GetTypeInfoCount(this, meta_object, count); });
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::GetTypeInfo(UINT index, LCID locale,
                                                               ITypeInfo** info) {
  return qorvri::NoThrow(E_FAIL,
                         [&] { return Tie_GetTypeInfo(this, meta_object, index, locale, info); });
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::GetIDsOfNames(const GUID& iid, LPOLESTR* names,
                                                                 UINT count, LCID locale,
                                                                 DISPID* ids) {
  return qorvri::NoThrow(
      E_FAIL, [&] { return Tie_GetIDsOfNames(this, meta_object, iid, names, count, locale, ids); });
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::Invoke(DISPID id, const GUID& iid, LCID locale,
                                                          WORD flags, DISPPARAMS* params,
                                                          VARIANT* result, EXCEPINFO* exception,
                                                          UINT* argError) {
  return qorvri::NoThrow(E_FAIL, [&] {
    return Tie_Invoke(this, meta_object, id, iid, locale, flags, params, result, exception,
                      argError);
  });
}

QORMetaClass* TIEQORIProjectFlagQORCrossmodContProjFlag::GetMetaObject() const {
  return MetaObject();
}

QORListValQORUnicodeString* TIEQORIProjectFlagQORCrossmodContProjFlag::GetProjectFlag() {
  return Forward(&QORCrossmodContProjFlag::GetProjectFlag);
}

QORListValQORUnicodeString* TIEQORIProjectFlagQORCrossmodContProjFlag::GetProjectFlagList() {
  return Forward(&QORCrossmodContProjFlag::GetProjectFlagList);
}

QORListValQORUnicodeString* TIEQORIProjectFlagQORCrossmodContProjFlag::Forward(
    Operation operation) {
  // The implementation's operations give null rather than throw.
  if (_TieContext == nullptr) {
    auto* implementation = static_cast<QORCrossmodContProjFlag*>(_Impl);
    return implementation != nullptr ? (implementation->*operation)() : nullptr;
  }
  // Value-initialised, so that a Run that points it nowhere leaves nothing to restore.
  Tie_StackCtx context{};
  QORCrossmodContProjFlag* implementation = nullptr;
  try {
    implementation = static_cast<QORCrossmodContProjFlag*>(context.Run(_TieContext, _Impl));
  } catch (...) {
    implementation = nullptr;
  }
  QORListValQORUnicodeString* result =
      implementation != nullptr ? (implementation->*operation)() : nullptr;
  if (context._Location != nullptr) *context._Location = context._Saved;
  return result;
}

extern "C" QORVRITOOLS_API QORBaseUnknown* CreateTIEQORIProjectFlagQORCrossmodContProjFlag(
    QORBaseUnknown* first, QORBaseUnknown* second) {
  using Adapter = TIEQORIProjectFlagQORCrossmodContProjFlag;
  // The class allocation gives null instead of throwing; nothing else happens then.
  void* memory = Adapter::operator new(sizeof(Adapter));
  if (memory == nullptr) return nullptr;
  // An adapter is never built without its interface meta class (nor without the
  // implementation's, which that one is made with): when either cannot be had, the
  // memory goes back and no static state has changed.
  if (Adapter::MetaObject() == nullptr || QORCrossmodContProjFlag::MetaObject() == nullptr) {
    Adapter::operator delete(memory);
    return nullptr;
  }
  try {
    return ::new (memory) Adapter(first, second);
  } catch (...) {
    // Tie_Construct threw: _TieContext keeps its former value.
    Adapter::operator delete(memory);
    return nullptr;
  }
}
