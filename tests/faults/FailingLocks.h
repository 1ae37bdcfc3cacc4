// Locks of the library that cannot be had: while armed, every lock of a std::mutex that
// the library's own code takes fails (std::system_error, as when the threads library
// cannot build the mutex), and nothing else's does. On Linux the program's definition
// of pthread_mutex_lock serves the library too; on Windows (MinGW, whose std::mutex is
// winpthreads') the imports of pthread_mutex_lock are pointed at the test's function.
#pragma once

#include <string>

namespace qorvri::test::locks {

// "" when the library's locks can be made to fail here; otherwise why not.
std::string Problem();

// While it lives, the library's locks fail.
class FailingLibraryLocks {
 public:
  FailingLibraryLocks();
  ~FailingLibraryLocks();
  FailingLibraryLocks(const FailingLibraryLocks&) = delete;
  FailingLibraryLocks& operator=(const FailingLibraryLocks&) = delete;
};

// Locks of the library refused so far.
long Refused();

}  // namespace qorvri::test::locks
