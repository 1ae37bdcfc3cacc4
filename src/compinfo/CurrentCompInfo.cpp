// The current component information store as a component: its life (construction,
// copy, destruction), the process-wide instance and its meta class.
#include <mutex>
#include <utility>

#include "MetaClassOnce.h"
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
    : QORBaseUnknown(other), _InfoFlags(0) {
  // The members start empty, which cannot fail, and take the copies from the assignment,
  // which holds every exception back: out of memory, the copy is an empty store.
  *this = other;
}

QORStoreCurrentCompInfo::~QORStoreCurrentCompInfo() {
  // Only the process-wide instance may clear the pointer: a copy or a directly built
  // store going away must not orphan the live instance.
  {
    // Where the lock cannot be had the pointer is cleared all the same: a pointer to a
    // destroyed store handed out by the next GetInstance would be far worse than the
    // race it risks.
    const qorvri::ScopedLock hold(InstanceLock());
    if (_unique == this) _unique = nullptr;
  }
  try {
    _ExternalLinks.RemoveAll(QORCollec::ReleaseMemory);
    _GenerationParams.RemoveAll(QORCollec::ReleaseMemory);
  } catch (...) {
    // The members' own destructors free what is left.
  }
  _InfoFlags = 0;
}

QORStoreCurrentCompInfo& QORStoreCurrentCompInfo::operator=(const QORStoreCurrentCompInfo& other) {
  if (&other == this) return *this;
  try {
    // Every copy is made before anything changes and taken over by moves, which cannot
    // fail: out of memory, the store keeps all it held.
    QORUnicodeString path(other._CurrentPath);
    QORUnicodeString partNumber(other._CurrentPartNumber);
    QORListValQORUnicodeString links(other._ExternalLinks);
    QORListValQORUnicodeString params(other._GenerationParams);
    // The component part (reference count, adapters) stays this object's own.
    _CurrentPath = std::move(path);
    _CurrentPartNumber = std::move(partNumber);
    _ExternalLinks = std::move(links);
    _GenerationParams = std::move(params);
    _InfoFlags = other._InfoFlags;
  } catch (...) {
  }
  return *this;
}

QORStoreCurrentCompInfo* QORStoreCurrentCompInfo::GetInstance() {
  const qorvri::ScopedLock hold(InstanceLock());
  if (!hold.Held()) return nullptr;  // as when no store can be made
  if (_unique != nullptr) {
    // A count that comes back as 1 was 0: another thread's last Release is destroying
    // this store (its destructor waits for the lock held here), so it is not handed
    // out again; a new one takes its place.
    if (_unique->AddRef() > 1) return _unique;
    _unique = nullptr;
  }
  QORStoreCurrentCompInfo* created = nullptr;
  try {
    // The class allocation is non-throwing: on exhaustion the new-expression gives null
    // without running the constructor. A constructor that throws gives its memory back.
    created = new QORStoreCurrentCompInfo();
  } catch (...) {
    created = nullptr;
  }
  // Either way the next call tries again.
  if (created == nullptr) return nullptr;
  // The caller gets the reference the new component starts with.
  _unique = created;
  return created;
}

QORBaseUnknown* QORStoreCurrentCompInfo::CreateItself() { return nullptr; }

QORMetaClass* QORStoreCurrentCompInfo::MetaObject() {
  return qorvri::MetaClassOnce(meta_object, MetaLock(), [] {
    return fct_RetrieveMetaObject("QORStoreCurrentCompInfo", TypeOfClassComponent,
                                  QORBaseUnknown::MetaObject(), "QORNull", "VireonInterfaces",
                                  sizeof(QORStoreCurrentCompInfo));
  });
}

const GUID& QORStoreCurrentCompInfo::ClassId() {
  // Without a meta class there is no identifier: the null one stands in.
  static const GUID kNoClassId{};
  QORMetaClass* meta = MetaObject();
  return meta != nullptr ? meta->GetClassId() : kNoClassId;
}

const char* QORStoreCurrentCompInfo::ClassName() { return qorvri::MetaClassName(MetaObject()); }

QORMetaClass* QORStoreCurrentCompInfo::GetMetaObject() const { return MetaObject(); }

const char* QORStoreCurrentCompInfo::IsA() const { return ClassName(); }

int QORStoreCurrentCompInfo::IsAKindOf(const char* className) const {
  return qorvri::MetaClassIsAKindOf(MetaObject(), className);
}
