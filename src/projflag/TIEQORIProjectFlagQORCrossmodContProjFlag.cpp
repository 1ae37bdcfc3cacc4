// The project-flag adapter: each operation goes to the host's Tie function for it, with
// the arguments in the order the host expects, and its result comes back unchanged.
#include "TIEQORIProjectFlagQORCrossmodContProjFlag.h"

#include <new>

#include "QORCrossmodContProjFlag.h"
#include "QORVriToolsExport.h"

QORMetaClass* TIEQORIProjectFlagQORCrossmodContProjFlag::meta_object = nullptr;
QORTieContext* TIEQORIProjectFlagQORCrossmodContProjFlag::_TieContext = nullptr;

QORMetaClass* TIEQORIProjectFlagQORCrossmodContProjFlag::MetaObject() {
  if (meta_object == nullptr) {
    // The class allocation comes first; the implementation's meta class is made sure of
    // among the constructor's arguments, and nothing is built when allocation fails.
    meta_object =
        new QORMetaClass(&IID_QORIProjectFlag, "QORIProjectFlag", QORIProjectFlag::MetaObject(),
                         QORCrossmodContProjFlag::MetaObject(), TypeOfClassTieAdapter);
  }
  return meta_object;
}

int TIEQORIProjectFlagQORCrossmodContProjFlag::InterfaceTypeOfClass() {
  QORMetaClass* meta = MetaObject();
  return meta != nullptr ? meta->GetTypeOfClass() : 0;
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
  Tie_Destruct(static_cast<IUnknown*>(this), &_Impl, InterfaceTypeOfClass(), _RefCount);
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::QueryInterface(const GUID& iid, void** out) {
  return Tie_Query(static_cast<IUnknown*>(this), _Impl, _Outer, MetaObject(), 1, iid, out);
}

ULONG TIEQORIProjectFlagQORCrossmodContProjFlag::AddRef() {
  return Tie_AddRef(_Impl, InterfaceTypeOfClass(), &_RefCount);
}

ULONG TIEQORIProjectFlagQORCrossmodContProjFlag::Release() {
  int destroy = 0;
  const ULONG count = Tie_Release(&destroy, &_Impl, _Outer, InterfaceTypeOfClass(), &_RefCount);
  // The memory goes back through the class release of QORBaseUnknown.
  if (destroy != 0) delete this;
  return count;
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::GetTypeInfoCount(UINT* count) {
  return Tie_GetTypeInfoCount(this, meta_object, count);
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::GetTypeInfo(UINT index, LCID locale,
                                                               ITypeInfo** info) {
  return Tie_GetTypeInfo(this, meta_object, index, locale, info);
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::GetIDsOfNames(const GUID& iid, LPOLESTR* names,
                                                                 UINT count, LCID locale,
                                                                 DISPID* ids) {
  return Tie_GetIDsOfNames(this, meta_object, iid, names, count, locale, ids);
}

HRESULT TIEQORIProjectFlagQORCrossmodContProjFlag::Invoke(DISPID id, const GUID& iid, LCID locale,
                                                          WORD flags, DISPPARAMS* params,
                                                          VARIANT* result, EXCEPINFO* exception,
                                                          UINT* argError) {
  return Tie_Invoke(this, meta_object, id, iid, locale, flags, params, result, exception, argError);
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
  if (_TieContext == nullptr) {
    auto* implementation = static_cast<QORCrossmodContProjFlag*>(_Impl);
    return implementation != nullptr ? (implementation->*operation)() : nullptr;
  }
  // Value-initialised, so that a Run that points it nowhere leaves nothing to restore.
  Tie_StackCtx context{};
  auto* implementation = static_cast<QORCrossmodContProjFlag*>(context.Run(_TieContext, _Impl));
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
  // An adapter is never built without its interface meta class: when that cannot be
  // had, the memory goes back and no static state has changed.
  if (Adapter::MetaObject() == nullptr) {
    Adapter::operator delete(memory);
    return nullptr;
  }
  return ::new (memory) Adapter(first, second);
}
