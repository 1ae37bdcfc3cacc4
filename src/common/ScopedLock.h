// Holding a process-wide lock of the library for a scope, without ever throwing.
#pragma once

#include <mutex>

namespace qorvri {

// Locks mutex for the scope. Locking a standard mutex fails only on a broken system;
// the scope then goes on unguarded rather than let an exception out of the library.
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

 private:
  std::mutex& _mutex;
  bool _locked = false;
};

}  // namespace qorvri
