// The stand-in's state and its control surface.
#include "StandinState.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(_WIN32)
#  include <mutex>
#  include <set>
#  include <string>
#  include <utility>

#  include "ProcessEnvironment.h"
#endif

namespace qorhost {

const char* Environment(const char* name) noexcept {
  if (name == nullptr) return nullptr;
#if defined(_WIN32)
  try {
    std::optional<std::string> value = qorplatform::EnvironmentValue(name);
    if (!value) return nullptr;
    // The host hands out a narrow string it keeps. Each value of each name is kept once
    // and never changed or freed, so a text one thread holds stays as it was read
    // whatever other threads read meanwhile, and a variable read again with the value
    // it had gives the same text. Never destroyed: callers may hold a text until exit.
    struct Kept {
      std::mutex lock;
      std::set<std::pair<std::string, std::string>> texts;
    };
    static auto* kept = new Kept();
    const std::lock_guard<std::mutex> hold(kept->lock);
    return kept->texts.emplace(name, std::move(*value)).first->second.c_str();
  } catch (...) {
    return nullptr;
  }
#else
  return std::getenv(name);
#endif
}

StandinState& State() { return Eternal<StandinState>(); }

namespace {
struct StateMutex {
  std::mutex mutex;
};
}  // namespace

std::mutex& StateLock() { return Eternal<StateMutex>().mutex; }

long EnvInteger(const char* name) {
  const char* value = Environment(name);
  if (value == nullptr || *value == '\0') return 0;
  return std::strtol(value, nullptr, 10);
}

bool TakeAllocationFailure() noexcept {
  StandinState& s = State();
  // A MinGW mutex allocates its system object at its first lock, which can fail.
  std::unique_lock<std::mutex> hold(StateLock(), std::defer_lock);
  try {
    hold.lock();
  } catch (...) {
    return true;
  }
  ++s.allocations;
  if (s.allocationsBeforeFailing > 0) {
    --s.allocationsBeforeFailing;
    return false;
  }
  if (s.failAllocations > 0) {
    --s.failAllocations;
    return true;
  }
  return false;
}

std::string PointerText(const void* p) {
  if (p == nullptr) return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", p);
  return buffer;
}

std::string TextOrNull(const char* text) { return text == nullptr ? "null" : std::string(text); }

namespace control {

void Reset() {
  StandinState& s = State();
  s.~StandinState();
  new (&s) StandinState();
  ResetFileFunctions();
  ResetObjectModeler();
  ResetAdapters();
}

void SetSupportDLName(std::optional<short> value) { State().supportDLName = value; }
void SetLockQORPart(std::optional<short> value) { State().lockPart = value; }
void SetTranslatorMode(std::optional<int> value) { State().translatorMode = value; }
void SetSettingsPresent(bool present) { State().settingsPresent = present; }
void SetTempDirectory(std::optional<std::string> directory) {
  State().tempDirectorySet = directory.has_value();
  State().tempDirectory = std::move(directory).value_or(std::string());
}
void DefineDLName(const std::string& name, const std::string& directory) {
  State().dlNames.emplace_back(name, directory);
}
void ClearDLNames() { State().dlNames.clear(); }
void FailNextAllocations(int count) {
  State().allocationsBeforeFailing = 0;
  State().failAllocations = count;
}
void FailAllocationsAfter(int succeeding, int failing) {
  State().allocationsBeforeFailing = succeeding;
  State().failAllocations = failing;
}
long AllocationCount() {
  const std::lock_guard<std::mutex> hold(StateLock());
  return State().allocations;
}
void SetTraceActive(std::optional<bool> active) { State().traceActive = active; }
void SetTraceObjectPresent(bool present) { State().traceObjectPresent = present; }
void CaptureTrace(bool capture) { State().captureTrace = capture; }
std::string TakeTrace() {
  const std::lock_guard<std::mutex> hold(StateLock());
  std::string text;
  text.swap(State().traceBuffer);
  return text;
}
void EnableJournal(bool enable) { State().journalOn = enable; }
std::vector<JournalEntry> Journal() {
  const std::lock_guard<std::mutex> hold(StateLock());
  return State().journal;
}
void ClearJournal() {
  const std::lock_guard<std::mutex> hold(StateLock());
  State().journal.clear();
}
bool JournalEnabled() { return State().journalOn; }
void Record(const char* call, std::vector<std::string> args) {
  StandinState& s = State();
  if (!s.journalOn) return;
  const std::lock_guard<std::mutex> hold(StateLock());
  s.journal.push_back(JournalEntry{call, std::move(args)});
}

}  // namespace control
}  // namespace qorhost
