// Internal state of the stand-in host: settings, overrides, counters and the journal.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QORHostControl.h"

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
inline int32_t CountUp(int32_t* count) { return __atomic_add_fetch(count, 1, __ATOMIC_ACQ_REL); }
inline int32_t CountDown(int32_t* count) { return __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL); }

// An environment variable as an integer; 0 when unset, empty or not a number.
long EnvInteger(const char* name);

// True when the next class allocation is to fail (and counts the allocation).
bool TakeAllocationFailure();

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
