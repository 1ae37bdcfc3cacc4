/// @file
/// The host's data interfaces handed out by the export and part-service factories, the
/// project-flag interface, and the identifiers of every host interface the library uses.
///
/// These are the host's types as the stand-in has them: a library built against them fits
/// only a host whose classes have exactly these members and layouts. For the real host,
/// build against its own headers and import libraries (QORVRI_HOST_INCLUDE_DIR and
/// QORVRI_HOST_LIBRARIES, see the README).
#pragma once

#include "QORBaseUnknown.h"
#include "QORHostExport.h"
#include "QORHostTypes.h"

class QORListValQORUnicodeString;

///@{
/// Interface identifiers, defined by the host's interface library.
extern QORHOST_API const IID IID_QORIObjectProtection;
extern QORHOST_API const IID IID_QORIReporter;
extern QORHOST_API const IID IID_QORIAlias;
extern QORHOST_API const IID IID_QORIProjectFlag;
extern QORHOST_API const IID IID_QORIProdGenerationInit;
extern QORHOST_API const IID IID_QORIExportProductStructure;
extern QORHOST_API const IID IID_QORIQMXPersistent;
extern QORHOST_API const IID IID_QORIVrdPartServices;
///@}

/// Interfaces of the host's export and part-service objects. The library only hands
/// them out; what they offer is the host's affair. Every host interface has its
/// destructor in the host, so that its virtual table and type information live there.
///@{
class QORHOST_API QORIProdGenerationInit : public QORBaseUnknown {
 public:
  ~QORIProdGenerationInit() override;
};
/// The export product structure interface: handed out, never called by the library.
class QORHOST_API QORIExportProductStructure : public QORBaseUnknown {
 public:
  ~QORIExportProductStructure() override;
};
/// The persistence interface of an export object: handed out, never called by the
/// library.
class QORHOST_API QORIQMXPersistent : public QORBaseUnknown {
 public:
  ~QORIQMXPersistent() override;
};
/// The part services interface: handed out, never called by the library.
class QORHOST_API QORIVrdPartServices : public QORBaseUnknown {
 public:
  ~QORIVrdPartServices() override;
};
///@}

/// The project flags of an object. Both operations hand the caller a new list, which the
/// caller deletes.
class QORHOST_API QORIProjectFlag : public QORBaseUnknown {
 public:
  ~QORIProjectFlag() override;
  ///@{
  /// The object's project flag, and the list of project flags it offers.
  virtual QORListValQORUnicodeString* GetProjectFlag() = 0;
  virtual QORListValQORUnicodeString* GetProjectFlagList() = 0;
  ///@}

  /// The host's meta object of the interface; its class identifier is IID_QORIProjectFlag.
  static QORMetaClass* MetaObject();
};
