/// @file
/// The host's adapter (Tie) machinery: adapters forward every call of an interface to an
/// implementation object through these functions, and the interface dictionary tells
/// which factory builds the adapter of an interface on a late type.
///
/// These are the host's types as the stand-in has them: a library built against them fits
/// only a host whose classes have exactly these members and layouts. For the real host,
/// build against its own headers and import libraries (QORVRI_HOST_INCLUDE_DIR and
/// QORVRI_HOST_LIBRARIES, see the README).
#pragma once

#include <cstdint>

#include "QORBaseUnknown.h"
#include "QORHostExport.h"
#include "QORHostTypes.h"

/// The context the host keeps for the adapters of one class; opaque to them.
class QORTieContext;

/// Creates the implementation of an adapter's interface.
typedef QORBaseUnknown* (*QORTieCreateFunction)();
/// Creates an adapter for the first and second object the dictionary hands over.
typedef QORBaseUnknown* (*QORTieFactory)(QORBaseUnknown* first, QORBaseUnknown* second);

/// Sets up a new adapter: fills *impl and *secondObject and gives the new adapter context.
QORHOST_API QORTieContext* Tie_Construct(IUnknown* adapter, QORMetaClass* interfaceMeta,
                                         QORBaseUnknown** impl, int mode, QORBaseUnknown* first,
                                         const GUID& classId, int typeOfClass,
                                         QORTieContext* context, QORTieCreateFunction create,
                                         QORBaseUnknown* second, QORBaseUnknown** secondObject);
/// An adapter's QueryInterface: the adapter itself (one reference added) for its own
/// interface, IUnknown and IDispatch; otherwise what the second object answers.
QORHOST_API HRESULT Tie_Query(IUnknown* adapter, QORBaseUnknown* impl, QORBaseUnknown* secondObject,
                              QORMetaClass* interfaceMeta, int mode, const GUID& iid, void** out);
/// Adds one reference to the adapter's count; gives the new count.
QORHOST_API ULONG Tie_AddRef(QORBaseUnknown* impl, int typeOfClass, int32_t* refCount);
/// Drops one reference; sets *destroy non-zero when the adapter must destroy itself.
QORHOST_API ULONG Tie_Release(int* destroy, QORBaseUnknown** impl, QORBaseUnknown* secondObject,
                              int typeOfClass, int32_t* refCount);
/// Releases the adapter's implementation (and sets *impl null) and the object it was
/// built on.
QORHOST_API void Tie_Destruct(IUnknown* adapter, QORBaseUnknown** impl, int typeOfClass,
                              int32_t refCount);
///@{
/// The four dispatch operations of an adapter, forwarded to the host.
QORHOST_API HRESULT Tie_GetTypeInfoCount(IDispatch* adapter, QORMetaClass* interfaceMeta,
                                         UINT* count);
QORHOST_API HRESULT Tie_GetTypeInfo(IDispatch* adapter, QORMetaClass* interfaceMeta, UINT index,
                                    LCID locale, ITypeInfo** info);
QORHOST_API HRESULT Tie_GetIDsOfNames(IDispatch* adapter, QORMetaClass* interfaceMeta,
                                      const GUID& iid, LPOLESTR* names, UINT count, LCID locale,
                                      DISPID* ids);
QORHOST_API HRESULT Tie_Invoke(IDispatch* adapter, QORMetaClass* interfaceMeta, DISPID id,
                               const GUID& iid, LCID locale, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* exception, UINT* argError);
///@}

/// The stack context of one forwarded call. Run gives the object the call is to work
/// on and may point _Location somewhere; the caller writes _Saved back there at the end.
struct QORHOST_API Tie_StackCtx {
  /// The object the call is to work on; with a context, it may point _Location at the
  /// context's slot and keep the slot's value in _Saved.
  QORBaseUnknown* Run(QORTieContext* context, QORBaseUnknown* impl);

  /// Where _Saved is written back when the call ends (when Run set it).
  QORBaseUnknown** _Location;
  /// The value to write back there.
  QORBaseUnknown* _Saved;
};

/// Building one registers a factory for an interface on the late type of an
/// implementation meta class. The registration stays for the life of the process.
class QORHOST_API QORFillDictionary {
 public:
  /// Registers factory for interfaceMeta's interface on implementationMeta's late type.
  QORFillDictionary(QORMetaClass* implementationMeta, QORMetaClass* interfaceMeta,
                    QORTieFactory factory, void* reserved, int mode);
};
