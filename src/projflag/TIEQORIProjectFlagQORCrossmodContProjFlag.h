// The adapter that presents QORIProjectFlag for the data container's extension and
// forwards every call, through the host's Tie functions, to the implementation.
#pragma once

#include "QORInterfaces.h"
#include "QORTie.h"

class QORCrossmodContProjFlag;

// No exception leaves an operation. When a host function throws: E_FAIL from the
// operations with a result code (QueryInterface nulls its out-pointer), the reference
// count as it stands from AddRef and Release (which then destroy nothing), null from
// GetMetaObject and the two flag operations.
class TIEQORIProjectFlagQORCrossmodContProjFlag : public QORIProjectFlag {
 public:
  // Only for an existing interface meta class (MetaObject() not null).
  TIEQORIProjectFlagQORCrossmodContProjFlag(QORBaseUnknown* first, QORBaseUnknown* second);
  ~TIEQORIProjectFlagQORCrossmodContProjFlag() override;
  TIEQORIProjectFlagQORCrossmodContProjFlag(const TIEQORIProjectFlagQORCrossmodContProjFlag&) =
      delete;
  TIEQORIProjectFlagQORCrossmodContProjFlag& operator=(
      const TIEQORIProjectFlagQORCrossmodContProjFlag&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override;
  using QORBaseUnknown::QueryInterface;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(const GUID& iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, const GUID& iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argError) override;
  QORMetaClass* GetMetaObject() const override;

  QORListValQORUnicodeString* GetProjectFlag() override;
  QORListValQORUnicodeString* GetProjectFlagList() override;

  // The adapter's interface meta class, built on first need and kept for the life of
  // the process; null while it cannot be allocated or built.
  static QORMetaClass* MetaObject();

 private:
  using Operation = QORListValQORUnicodeString* (QORCrossmodContProjFlag::*)();
  QORListValQORUnicodeString* Forward(Operation operation);
  static int InterfaceTypeOfClass();

  static QORMetaClass* meta_object;
  static QORTieContext* _TieContext;
};
