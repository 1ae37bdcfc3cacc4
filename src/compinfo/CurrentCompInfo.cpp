// The current component information store as a component: its life (construction,
// copy, destruction), the process-wide instance and its meta class.
#include "QORStoreCurrentCompInfo.h"

// Both start null in the library's data and are filled on first use.
QORStoreCurrentCompInfo* QORStoreCurrentCompInfo::_unique = nullptr;
QORMetaClass* QORStoreCurrentCompInfo::meta_object = nullptr;

QORStoreCurrentCompInfo::QORStoreCurrentCompInfo() : _InfoFlags(0) {}

QORStoreCurrentCompInfo::QORStoreCurrentCompInfo(const QORStoreCurrentCompInfo& other)
    : QORBaseUnknown(other),
      _InfoFlags(other._InfoFlags),
      _CurrentPath(other._CurrentPath),
      _CurrentPartNumber(other._CurrentPartNumber),
      _ExternalLinks(other._ExternalLinks),
      _GenerationParams(other._GenerationParams) {}

QORStoreCurrentCompInfo::~QORStoreCurrentCompInfo() {
  // Only the process-wide instance may clear the pointer: a copy or a directly built
  // store going away must not orphan the live instance.
  if (_unique == this) _unique = nullptr;
  _ExternalLinks.RemoveAll(QORCollec::ReleaseMemory);
  _GenerationParams.RemoveAll(QORCollec::ReleaseMemory);
  _InfoFlags = 0;
}

QORStoreCurrentCompInfo& QORStoreCurrentCompInfo::operator=(const QORStoreCurrentCompInfo& other) {
  if (&other == this) return *this;
  // The component part (reference count, adapters) stays this object's own.
  _InfoFlags = other._InfoFlags;
  _CurrentPath = other._CurrentPath;
  _CurrentPartNumber = other._CurrentPartNumber;
  _ExternalLinks = other._ExternalLinks;
  _GenerationParams = other._GenerationParams;
  return *this;
}

QORStoreCurrentCompInfo* QORStoreCurrentCompInfo::GetInstance() {
  if (_unique != nullptr) {
    _unique->AddRef();
    return _unique;
  }
  // The class allocation is non-throwing: on exhaustion the new-expression gives null
  // without running the constructor, and the next call tries again.
  QORStoreCurrentCompInfo* created = new QORStoreCurrentCompInfo();
  if (created == nullptr) return nullptr;
  // The caller gets the reference the new component starts with.
  _unique = created;
  return created;
}

QORBaseUnknown* QORStoreCurrentCompInfo::CreateItself() { return nullptr; }

QORMetaClass* QORStoreCurrentCompInfo::MetaObject() {
  if (meta_object == nullptr)
    meta_object = fct_RetrieveMetaObject("QORStoreCurrentCompInfo", TypeOfClassComponent,
                                         QORBaseUnknown::MetaObject(), "QORNull",
                                         "VireonInterfaces", sizeof(QORStoreCurrentCompInfo));
  return meta_object;
}

const GUID& QORStoreCurrentCompInfo::ClassId() { return MetaObject()->GetClassId(); }

const char* QORStoreCurrentCompInfo::ClassName() { return MetaObject()->GetName(); }

QORMetaClass* QORStoreCurrentCompInfo::GetMetaObject() const { return MetaObject(); }

const char* QORStoreCurrentCompInfo::IsA() const { return ClassName(); }

int QORStoreCurrentCompInfo::IsAKindOf(const char* className) const {
  return MetaObject()->IsAKindOf(className);
}
