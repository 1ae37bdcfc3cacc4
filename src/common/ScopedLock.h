// Holding a process-wide lock of the library for a scope, without ever throwing.
#pragma once

#include <mutex>

namespace qorvri {

// Locks mutex for the scope. Locking a standard mutex can fail (std::system_error): on
// a broken system, or where the threads library builds a statically initialised mutex
// on its first lock and finds no memory for it (winpthreads, under MinGW). The lock is
// then not held, and Held() says so: the guarded work must not run unguarded, so the
// caller gives its failure form, as for an allocation that fails.
class ScopedLock {
 public:
  explicit ScopedLock(std::mutex& mutex) noexcept : _mutex(mutex) {
    try {
      _mutex.lock();
      _locked = true;
    } catch (...) {
    }
  }
  ~ScopedLock() {
    if (_locked) _mutex.unlock();
  }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

  // Whether the lock is held, that is whether the scope may do its guarded work.
  bool Held() const noexcept { return _locked; }

 private:
  std::mutex& _mutex;
  bool _locked = false;
};

}  // namespace qorvri
