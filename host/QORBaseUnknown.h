/// @file
/// The host's component model: the reference-counted component base and meta classes.
///
/// These are the host's types as the stand-in has them: a library built against them fits
/// only a host whose classes have exactly these members and layouts. For the real host,
/// build against its own headers and import libraries (QORVRI_HOST_INCLUDE_DIR and
/// QORVRI_HOST_LIBRARIES, see the README).
#pragma once

#include <cstddef>
#include <cstdint>

#include "QORHostExport.h"
#include "QORHostTypes.h"

class QORMetaClass;
class QORSysChangeComponentStateContext;

/// States passed to ChangeComponentState.
enum ComponentState { ComponentStateNone = 0, ComponentStateLive = 1, ComponentStateDying = 2 };

/// Kinds of class a meta class describes (the type-of-class value).
enum ENUMTypeOfClass {
  TypeOfClassComponent = 1,
  TypeOfClassCodeExtension = 2,
  TypeOfClassDataExtension = 3,
  TypeOfClassCacheExtension = 4,
  TypeOfClassTransientExtension = 5,
  TypeOfClassTieAdapter = 6
};

/// The host's component base. A new component holds one reference, for its creator;
/// releasing the last reference destroys it. Its class allocation gives null when
/// memory is exhausted instead of throwing. AddRef and Release change the count
/// atomically (any thread may hold a reference) and give the new count.
class QORHOST_API QORBaseUnknown : public IDispatch {
 public:
  /// A new component with one reference, for its creator.
  QORBaseUnknown();
  /// A copy is a new component with one reference of its own.
  QORBaseUnknown(const QORBaseUnknown& other);
  /// Assigning copies nothing: each side keeps its own reference count.
  QORBaseUnknown& operator=(const QORBaseUnknown&) {  // NOLINT(bugprone-unhandled-self-assignment)
    return *this;
  }

  ///@{
  /// The seventeen operations of the component base, in table order.
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(const GUID& iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, const GUID& iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argError) override;
  virtual QORBaseUnknown* QueryInterface(const char* interfaceName) const;
  virtual ~QORBaseUnknown();
  virtual QORMetaClass* GetMetaObject() const;
  virtual const char* IsA() const;
  virtual int IsAKindOf(const char* className) const;
  virtual QORBaseUnknown* GetImpl(int level = 0) const;
  virtual QORBaseUnknown* SetImpl(QORBaseUnknown* impl);
  virtual int IsNull() const;
  virtual int IsEqual(const QORBaseUnknown* other) const;
  virtual HRESULT ChangeComponentState(ComponentState from, ComponentState to,
                                       const QORSysChangeComponentStateContext* context);
  ///@}

  /// The meta class of the component base itself.
  static QORMetaClass* MetaObject();

  ///@{
  /// Class allocation: null on exhaustion (or when the stand-in is told to fail).
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;
  ///@}

  /// The reference count, as the host keeps it.
  int32_t GetRefCount() const { return _RefCount; }

  ///@{
  /// Worked on by the host's adapter functions: the object calls are forwarded to,
  /// the reference count and a second object pointer.
  QORBaseUnknown* _Impl = nullptr;
  int32_t _RefCount = 1;
  QORBaseUnknown* _Outer = nullptr;
  ///@}
};

/// A meta class: class identifier, class name, type-of-class value and base class.
class QORHOST_API QORMetaClass {
 public:
  /// An interface meta class: the identifier's address, the interface name, the
  /// interface's own meta object, the implementation meta class, the type of class.
  QORMetaClass(const IID* iid, const char* name, QORMetaClass* interfaceMeta,
               QORMetaClass* implementationMeta, int typeOfClass);
  ~QORMetaClass();
  QORMetaClass(const QORMetaClass&) = delete;
  QORMetaClass& operator=(const QORMetaClass&) = delete;

  ///@{
  /// Class allocation: null on exhaustion (or when the stand-in is told to fail).
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;
  ///@}

  ///@{
  /// What the meta class was built with: class name, class identifier, type-of-class
  /// value and base class.
  const char* GetName() const;
  const GUID& GetClassId() const;
  int GetTypeOfClass() const;
  QORMetaClass* GetBaseMeta() const;
  ///@}
  ///@{
  /// The interface's own meta object and the implementation (interface meta classes only).
  QORMetaClass* GetInterfaceMeta() const;
  QORMetaClass* GetImplementationMeta() const;
  ///@}
  ///@{
  /// What a component class's meta class was built with: its late type, framework and
  /// instance size.
  const char* GetLateType() const;
  const char* GetFramework() const;
  size_t GetInstanceSize() const;
  ///@}
  /// Non-zero when this class, or one of its bases, is named className.
  int IsAKindOf(const char* className) const;

 private:
  friend QORHOST_API QORMetaClass* fct_RetrieveMetaObject(const char*, ENUMTypeOfClass,
                                                          QORMetaClass*, const char*, const char*,
                                                          size_t);
  QORMetaClass() = default;

  char* _name = nullptr;
  char* _lateType = nullptr;
  char* _framework = nullptr;
  GUID _classId{};
  int _typeOfClass = 0;
  QORMetaClass* _base = nullptr;
  QORMetaClass* _interfaceMeta = nullptr;
  QORMetaClass* _implementationMeta = nullptr;
  size_t _instanceSize = 0;
};

/// The meta class of a component class: created on the first call for a class name and
/// handed back by every later call for it.
QORHOST_API QORMetaClass* fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass type,
                                                 QORMetaClass* baseMeta, const char* lateType,
                                                 const char* framework, size_t instanceSize);
