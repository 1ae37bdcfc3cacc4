// Internal state of the stand-in host: settings, overrides, counters and the journal.
#pragma once

#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QORHostControl.h"

#if defined(_MSC_VER)
#  include <intrin.h>
#endif

namespace qorhost {

struct StandinState {
  std::optional<short> supportDLName;
  std::optional<short> lockPart;
  std::optional<int> translatorMode;
  bool settingsPresent = true;
  bool tempDirectorySet = false;  // false: read QORHOST_TEMP_DIRECTORY
  std::string tempDirectory;
  std::vector<std::pair<std::string, std::string>> dlNames;
  int failAllocations = 0;
  int allocationsBeforeFailing = 0;  // succeed this many before failAllocations apply
  long allocations = 0;
  std::optional<bool> traceActive;
  bool traceObjectPresent = true;
  bool captureTrace = false;
  std::string traceBuffer;
  bool journalOn = false;
  std::vector<control::JournalEntry> journal;
};

// The one state of the process; built on first use and never destroyed, so that calls
// made while libraries unload still find it.
StandinState& State();

// Guards what host calls change in the state (the allocation counters, the journal, the
// trace capture), so that the stand-in is as safe to call from several threads at once
// as the host is. Settings are changed by the control surface, from one thread, while
// no host call runs.
std::mutex& StateLock();

// Steps of a component's 32-bit reference count, atomic as the host's are; the new count.
// The count is a plain int32_t because its place and size in the component are the
// host's; Visual C++ steps it with the interlocked functions (long is 32 bits there).
#if defined(_MSC_VER)
static_assert(sizeof(long) == sizeof(int32_t), "the interlocked functions take a 32-bit long");
inline int32_t CountUp(int32_t* count) {
  return static_cast<int32_t>(_InterlockedIncrement(reinterpret_cast<volatile long*>(count)));
}
inline int32_t CountDown(int32_t* count) {
  return static_cast<int32_t>(_InterlockedDecrement(reinterpret_cast<volatile long*>(count)));
}
#elif defined(__GNUC__)
inline int32_t CountUp(int32_t* count) { return __atomic_add_fetch(count, 1, __ATOMIC_ACQ_REL); }
inline int32_t CountDown(int32_t* count) { return __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL); }
#else
#  error "the stand-in needs an atomic step of a 32-bit count for this compiler"
#endif

// A process-wide object of the stand-in, built on first use in storage of its own and
// never destroyed. T's default constructor allocates nothing, so that the first call of
// a host function cannot fail where the real host's could not.
template <class T>
T& Eternal() noexcept {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* object = ::new (static_cast<void*>(storage)) T();
  return *object;
}

// Records a journal entry when the journal is on. The arguments are rendered only then,
// and an entry that cannot be kept for want of memory is dropped: the journal never
// makes a host call fail.
template <class MakeArgs>
void RecordCall(const char* call, MakeArgs&& makeArgs) noexcept {
  if (!control::JournalEnabled()) return;
  try {
    control::Record(call, makeArgs());
  } catch (...) {
  }
}

// The value of an environment variable as UTF-8, or null when unset. On Windows it is
// read from the process's UTF-16 environment, which the C runtime's getenv would give
// in the ANSI code page; the text stays valid until the next read of the same name
// (on Windows longer: each value read is kept, unchanged, to the end of the process,
// so another thread's read never changes a text one thread holds).
const char* Environment(const char* name) noexcept;

// An environment variable as an integer; 0 when unset, empty or not a number.
long EnvInteger(const char* name);

// True when the next class allocation is to fail (and counts the allocation). Also true
// when the count cannot be kept (its lock cannot be taken): the allocation then fails
// as it would for want of memory, never by an exception.
bool TakeAllocationFailure() noexcept;

// The platform's path separator; both separators count when a path is taken apart.
#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif
inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Renders a pointer or a string argument for the journal.
std::string PointerText(const void* p);
std::string TextOrNull(const char* text);

// Each area of the stand-in puts its own state back to its load state (called by Reset).
void ResetFileFunctions();
void ResetObjectModeler();
void ResetAdapters();

}  // namespace qorhost

// QORHOST_RECORD(call, arg...): RecordCall with the arguments as a list of texts.
#define QORHOST_RECORD(call, ...) \
  ::qorhost::RecordCall(call, [&]() { return std::vector<std::string>{__VA_ARGS__}; })
