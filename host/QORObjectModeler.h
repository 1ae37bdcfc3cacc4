/// @file
/// The host object modeler: late-type objects, documents, the session and its reporter,
/// and the interfaces through which the library protects documents and reports errors.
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
#include "QORInterfaces.h"
#include "QORUnicodeString.h"

/// The host's record of one reported error. The library only passes it on.
class QORError;

/// A component of a late type. It holds one reference for its creator; its
/// QueryInterface reaches the interfaces the host implements for that late type.
class QORHOST_API QORObject : public QORBaseUnknown {
 public:
  /// A new object of lateType, with one reference for its creator; reserved is the
  /// host's own.
  QORObject(const char* lateType, QORBaseUnknown* reserved);
  ~QORObject() override;
  QORObject(const QORObject&) = delete;
  QORObject& operator=(const QORObject&) = delete;

  /// The interface iid names, from the factory registered for the late type and iid;
  /// E_NOINTERFACE when there is none.
  HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** out) override;
  using QORBaseUnknown::QueryInterface;

  /// The late type the object was made with.
  const char* GetLateType() const;

 private:
  char* _lateType = nullptr;
};

/// A document of the host; the library only asks it for interfaces.
class QORHOST_API QORDocument : public QORBaseUnknown {
 public:
  ~QORDocument() override;
};

/// The current session of the process.
class QORHOST_API QORSession : public QORBaseUnknown {
 public:
  ~QORSession() override;
  /// The current session, or null. Never released by its callers.
  static QORSession* GetPtrSession();
};

/// Protection of a document against modification: 1 protected, 0 not.
class QORHOST_API QORIObjectProtection : public QORBaseUnknown {
 public:
  ~QORIObjectProtection() override;
  /// Sets the protection under an application name; further is the host's own value.
  virtual HRESULT SetProtection(const QORUnicodeString& application, const int32_t* protection,
                                const int32_t* further) = 0;
  /// The current protection, and a detail value of the host's.
  virtual HRESULT GetProtection(int32_t* protection, intptr_t* detail) = 0;
};

/// The interface of one reported error.
class QORHOST_API QORIError : public QORBaseUnknown {
 public:
  ~QORIError() override;
  /// The host's record of the error; no reference is added to it.
  virtual HRESULT GetError(QORError** error) = 0;
};

/// The session's error reporter.
class QORHOST_API QORIReporter : public QORBaseUnknown {
 public:
  ~QORIReporter() override;
  /// The number of errors reported so far.
  virtual HRESULT GetErrorCount(int* count) = 0;
  /// Adds an error for the object named alias; the new error's interface, with one
  /// reference for the caller, goes into *error.
  virtual HRESULT AddError(QORIError** error, const QORUnicodeString& alias, int code,
                           const char* text, const char* secondText) = 0;
};

/// The alias of an object: the name people know it by.
class QORHOST_API QORIAlias : public QORBaseUnknown {
 public:
  ~QORIAlias() override;
  /// Gives the object the alias.
  virtual HRESULT SetAlias(const QORUnicodeString& alias) = 0;
  /// The alias as a new string.
  virtual QORUnicodeString GetAlias() = 0;
};
