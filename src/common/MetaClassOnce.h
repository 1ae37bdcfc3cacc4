// A class's meta class, built on first use, and what a class answers from it: the one
// way the library's classes make and read theirs (the store, the project-flag
// implementation and its adapter).
#pragma once

#include <mutex>

#include "NoThrow.h"
#include "QORBaseUnknown.h"
#include "ScopedLock.h"

namespace qorvri {

// The meta class in slot (the class's static meta_object), built by build() when slot
// is still null. Calls are serialised on lock, one per class, so that threads asking at
// once see one meta class built once. When build() throws (the host cannot build it
// now) slot stays null and the next call asks again; nothing leaves here. Where the
// lock cannot be had, null, as for a meta class the host cannot build now: the slot is
// neither read nor written unguarded.
template <typename Build>
QORMetaClass* MetaClassOnce(QORMetaClass*& slot, std::mutex& lock, Build build) noexcept {
  const ScopedLock hold(lock);
  if (!hold.Held()) return nullptr;
  if (slot == nullptr) {
    try {
      slot = build();
    } catch (...) {
      slot = nullptr;
    }
  }
  return slot;
}

// The class name its meta class gives (IsA, ClassName); "" while there is none.
inline const char* MetaClassName(QORMetaClass* meta) noexcept {
  return meta != nullptr ? meta->GetName() : "";
}

// Whether meta's class is className or derives from it (IsAKindOf): 0 while there is
// no meta class, and 0 when the host cannot tell.
inline int MetaClassIsAKindOf(QORMetaClass* meta, const char* className) noexcept {
  if (meta == nullptr) return 0;
  return NoThrow(0, [&] { return meta->IsAKindOf(className); });
}

}  // namespace qorvri
