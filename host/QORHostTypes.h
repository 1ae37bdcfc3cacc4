/// @file
/// Result codes, identifiers and the COM-style base interfaces the host's component
/// model is built on. On Windows these come from the SDK; elsewhere a minimal
/// equivalent with the same 32-bit meaning and the same operation order.
///
/// These are the host's types as the stand-in has them: a library built against them fits
/// only a host whose classes have exactly these members and layouts. For the real host,
/// build against its own headers and import libraries (QORVRI_HOST_INCLUDE_DIR and
/// QORVRI_HOST_LIBRARIES, see the README).
#pragma once

#include <cstdint>

#if defined(_WIN32)
// The SDK's COM headers bring in <windows.h>, whose min and max macros would break
// std::numeric_limits<T>::max() and std::min in every file that includes this one.
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <oaidl.h>
#  include <objbase.h>
#  include <unknwn.h>
#else

/// HRESULT keeps its 32-bit meaning: the codes are 32-bit signed values carried in
/// a long, so E_FAIL is negative on 64-bit Linux too.
typedef long HRESULT;
///@{
/// The Windows SDK's integer types of the same names and widths.
typedef unsigned long ULONG;
typedef unsigned long LCID;
typedef unsigned short WORD;
typedef unsigned int UINT;
typedef long DISPID;
typedef unsigned short OLECHAR;
typedef OLECHAR* LPOLESTR;
///@}

///@{
/// The result codes of the Windows SDK, with their 32-bit values.
#  define S_OK ((HRESULT)0)
#  define S_FALSE ((HRESULT)1)
#  define E_FAIL ((HRESULT)(int32_t)0x80004005)
#  define E_NOINTERFACE ((HRESULT)(int32_t)0x80004002)
#  define E_NOTIMPL ((HRESULT)(int32_t)0x80004001)
#  define E_OUTOFMEMORY ((HRESULT)(int32_t)0x8007000E)
#  define E_INVALIDARG ((HRESULT)(int32_t)0x80070057)
///@}
///@{
/// A result code is a success when it is not negative, a failure when it is.
#  define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#  define FAILED(hr) (((HRESULT)(hr)) < 0)
///@}
/// The calling convention of the interface operations: the platform's own here.
#  define STDMETHODCALLTYPE

/// A 128-bit class or interface identifier, laid out as the Windows SDK's.
struct GUID {
  ///@{
  /// The identifier's fields, in the SDK's order.
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
  ///@}
};
///@{
/// An interface identifier and a class identifier are GUIDs.
typedef GUID IID;
typedef GUID CLSID;
///@}

///@{
/// Two identifiers are equal when all their fields are.
inline bool IsEqualGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
inline bool operator!=(const GUID& a, const GUID& b) { return !IsEqualGUID(a, b); }
///@}

/// Opaque dispatch types: only passed through, never looked into.
struct ITypeInfo;
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;

/// The root interface: asking for another interface of the object and its reference
/// count, in table order.
struct IUnknown {
  ///@{
  /// QueryInterface gives the interface iid names (S_OK) or E_NOINTERFACE; AddRef and
  /// Release give the new reference count.
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
  ///@}
};

/// The automation interface, after IUnknown's three operations in the table.
struct IDispatch : public IUnknown {
  ///@{
  /// The four automation operations, in table order.
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(const GUID& iid, LPOLESTR* names, UINT count,
                                                  LCID locale, DISPID* ids) = 0;
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, const GUID& iid, LCID locale, WORD flags,
                                           DISPPARAMS* params, VARIANT* result,
                                           EXCEPINFO* exception, UINT* argError) = 0;
  ///@}
};

#endif
