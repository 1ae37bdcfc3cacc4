// Failing the library's locks: pthread_mutex_lock replaced for the library's callers.
#include "FailingLocks.h"

#include <atomic>
#include <cerrno>

#include "QORVriToolsExport.h"

#if defined(_MSC_VER)
#  include <intrin.h>
#  define QORVRI_CALLER() _ReturnAddress()
#else
#  define QORVRI_CALLER() __builtin_return_address(0)
#endif

namespace {

std::atomic<bool> armed{false};
std::atomic<long> refused{0};

}  // namespace

#if defined(_WIN32)

#  include <windows.h>

#  include "ImportRedirect.h"

namespace {

using Lock = int (*)(void*);
void* realLock = nullptr;

HMODULE ModuleOf(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      static_cast<LPCWSTR>(address), &module);
  return module;
}

HMODULE Library() {
  static const HMODULE library =
      ModuleOf(reinterpret_cast<const void*>(&ORVANE_QPL2_INTERNAL_QORVriTools));
  return library;
}

int FailingLock(void* mutex) {
  if (armed.load() && ModuleOf(QORVRI_CALLER()) == Library()) {
    refused.fetch_add(1);
    return ENOMEM;
  }
  return reinterpret_cast<Lock>(realLock)(mutex);
}

// Microsoft's std::mutex is a slim reader/writer lock of the system's, taken in the
// standard library's own code, which imports nothing to redirect; and such a lock is
// never refused, so under Visual C++ there is no failure to plant.
#  if defined(_MSC_VER)
constexpr bool kSrwLocks = true;
#  else
constexpr bool kSrwLocks = false;
#  endif

const std::string& Redirected() {
  static const std::string problem = [] {
    if constexpr (kSrwLocks) {
      return std::string("under Visual C++ a std::mutex is an SRW lock, which is never refused");
    } else {
      (void)Library();
      const qorvri::test::imports::Redirect redirect{
          "pthread_mutex_lock", reinterpret_cast<void*>(&FailingLock), &realLock};
      return qorvri::test::imports::RedirectImports(&redirect, 1, "libwinpthread-1.dll");
    }
  }();
  return problem;
}

}  // namespace

namespace qorvri::test::locks {
std::string Problem() { return Redirected(); }
}  // namespace qorvri::test::locks

#else

#  include <dlfcn.h>
#  include <pthread.h>

namespace {

using Lock = int (*)(pthread_mutex_t*);

// The C library's own function, the one this definition hides.
Lock RealLock() {
  static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  return real;
}

const void* LibraryBase() {
  static const void* base = [] {
    Dl_info info{};
    return dladdr(reinterpret_cast<void*>(&ORVANE_QPL2_INTERNAL_QORVriTools), &info) != 0
               ? static_cast<const void*>(info.dli_fbase)
               : nullptr;
  }();
  return base;
}

bool FromLibrary(void* caller) {
  Dl_info info{};
  return dladdr(caller, &info) != 0 && info.dli_fbase == LibraryBase();
}

}  // namespace

// Seen by the libraries, whatever the build's default visibility.
extern "C" __attribute__((visibility("default"))) int pthread_mutex_lock(
    pthread_mutex_t* mutex) noexcept {
  if (armed.load() && FromLibrary(QORVRI_CALLER())) {
    refused.fetch_add(1);
    return EAGAIN;
  }
  return RealLock()(mutex);
}

namespace qorvri::test::locks {
std::string Problem() {
  if (LibraryBase() == nullptr) return "the library's module cannot be found";
  if (RealLock() == nullptr) return "the C library's pthread_mutex_lock cannot be found";
  return {};
}
}  // namespace qorvri::test::locks

#endif

namespace qorvri::test::locks {

FailingLibraryLocks::FailingLibraryLocks() { armed.store(true); }
FailingLibraryLocks::~FailingLibraryLocks() { armed.store(false); }
long Refused() { return refused.load(); }

}  // namespace qorvri::test::locks
