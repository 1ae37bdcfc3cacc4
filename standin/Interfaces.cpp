// The stand-in's interface identifiers and the meta object of the project-flag interface.
#include "QORInterfaces.h"
#include "QORObjectModeler.h"

const IID IID_QORIObjectProtection = {0x6a1f0c01, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 1}};
const IID IID_QORIReporter = {0x6a1f0c02, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 2}};
const IID IID_QORIAlias = {0x6a1f0c03, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 3}};
const IID IID_QORIProjectFlag = {0x6a1f0c04, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 4}};
const IID IID_QORIProdGenerationInit = {0x6a1f0c05, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 5}};
const IID IID_QORIExportProductStructure = {
    0x6a1f0c06, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 6}};
const IID IID_QORIQMXPersistent = {0x6a1f0c07, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 7}};
const IID IID_QORIVrdPartServices = {0x6a1f0c08, 0x51d2, 0x4e07, {0x9b, 0x11, 1, 2, 3, 4, 5, 8}};

QORMetaClass* QORIProjectFlag::MetaObject() {
  // The host's own meta object of the interface: built once, never released, and not
  // subject to the class allocation's failure switch (it is not the library's).
  static QORMetaClass* meta =
      ::new QORMetaClass(&IID_QORIProjectFlag, "QORIProjectFlag", QORBaseUnknown::MetaObject(),
                         nullptr, TypeOfClassComponent);
  return meta;
}

// The host interfaces keep their tables here.
QORIProdGenerationInit::~QORIProdGenerationInit() = default;
QORIExportProductStructure::~QORIExportProductStructure() = default;
QORIQMXPersistent::~QORIQMXPersistent() = default;
QORIVrdPartServices::~QORIVrdPartServices() = default;
QORIProjectFlag::~QORIProjectFlag() = default;
QORDocument::~QORDocument() = default;
QORSession::~QORSession() = default;
QORIObjectProtection::~QORIObjectProtection() = default;
QORIError::~QORIError() = default;
QORIReporter::~QORIReporter() = default;
QORIAlias::~QORIAlias() = default;
