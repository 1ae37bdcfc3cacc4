// Internal state of the stand-in host: settings, overrides, counters and the journal.
#pragma once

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

// The value of an environment variable as UTF-8, or null when unset. On Windows it is
// read from the process's UTF-16 environment, which the C runtime's getenv would give
// in the ANSI code page; the text stays valid until the next read of the same name.
const char* Environment(const char* name) noexcept;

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
