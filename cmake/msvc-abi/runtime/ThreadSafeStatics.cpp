// Thread-safe initialisation of function-local statics, as the compiler calls it: a
// static's guard is 0 before, -1 while one thread builds it, and afterwards the global
// epoch at the time it was done. Each thread keeps the epoch it last saw (in
// thread-local storage, so a module using this gets a TLS directory), which lets the
// compiler skip the call once a thread has seen a static built.
#include <limits.h>

// Its Windows calls are kernel32.dll's, whatever else the module links.
#pragma comment(lib, "kernel32.lib")

extern "C" {
struct SrwLock {
  void* ptr;
};
struct ConditionVariable {
  void* ptr;
};
__declspec(dllimport) void __stdcall AcquireSRWLockExclusive(SrwLock* lock);
__declspec(dllimport) void __stdcall ReleaseSRWLockExclusive(SrwLock* lock);
__declspec(dllimport) int __stdcall SleepConditionVariableSRW(ConditionVariable* condition,
                                                              SrwLock* lock,
                                                              unsigned long milliseconds,
                                                              unsigned long flags);
__declspec(dllimport) void __stdcall WakeAllConditionVariable(ConditionVariable* condition);

int _Init_global_epoch = INT_MIN;
__declspec(thread) int _Init_thread_epoch = INT_MIN;
}

namespace {
SrwLock lock = {nullptr};
ConditionVariable built = {nullptr};
constexpr int kUninitialized = 0;
constexpr int kBeingInitialized = -1;
constexpr unsigned long kInfinite = 0xFFFFFFFFul;
}  // namespace

extern "C" {

// Called when the guard is newer than this thread's epoch: returns with the guard -1
// when this thread is to build the static, or with the static built by another.
void __cdecl _Init_thread_header(int* const guard) {
  AcquireSRWLockExclusive(&lock);
  for (;;) {
    if (*guard == kUninitialized) {
      *guard = kBeingInitialized;
      break;
    }
    if (*guard != kBeingInitialized) {
      _Init_thread_epoch = _Init_global_epoch;
      break;
    }
    SleepConditionVariableSRW(&built, &lock, kInfinite, 0);
  }
  ReleaseSRWLockExclusive(&lock);
}

// The static is built: it gets the next epoch, and the threads waiting for it go on.
void __cdecl _Init_thread_footer(int* const guard) {
  AcquireSRWLockExclusive(&lock);
  ++_Init_global_epoch;
  *guard = _Init_global_epoch;
  _Init_thread_epoch = _Init_global_epoch;
  ReleaseSRWLockExclusive(&lock);
  WakeAllConditionVariable(&built);
}

// Building it threw: the next caller tries again.
void __cdecl _Init_thread_abort(int* const guard) {
  AcquireSRWLockExclusive(&lock);
  *guard = kUninitialized;
  ReleaseSRWLockExclusive(&lock);
  WakeAllConditionVariable(&built);
}
}
