// The current component information store as a component: its life (construction,
// copy, destruction), the process-wide instance and its meta class.
#include <mutex>

#include "QORStoreCurrentCompInfo.h"
#include "ScopedLock.h"

// Both start null in the library's data and are filled on first use.
QORStoreCurrentCompInfo* QORStoreCurrentCompInfo::_unique = nullptr;
QORMetaClass* QORStoreCurrentCompInfo::meta_object = nullptr;

namespace {

// Serialises GetInstance with the destructor's clearing of _unique, so that there is
// only ever one process-wide store.
std::mutex& InstanceLock() {
  static std::mutex lock;
  return lock;
}

// Serialises the creation of the meta class.
std::mutex& MetaLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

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
  {
    const qorvri::ScopedLock hold(InstanceLock());
    if (_unique == this) _unique = nullptr;
  }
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
  const qorvri::ScopedLock hold(InstanceLock());
  if (_unique != nullptr) {
    // A count that comes back as 1 was 0: another thread's last Release is destroying
    // this store (its destructor waits for the lock held here), so it is not handed
    // out again; a new one takes its place.
    if (_unique->AddRef() > 1) return _unique;
    _unique = nullptr;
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
  const qorvri::ScopedLock hold(MetaLock());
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
