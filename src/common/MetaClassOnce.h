// A class's meta class, built on first use: the one way the library's classes make
// theirs (the store, the project-flag implementation and its adapter).
#pragma once

#include <mutex>

#include "ScopedLock.h"

class QORMetaClass;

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

}  // namespace qorvri
