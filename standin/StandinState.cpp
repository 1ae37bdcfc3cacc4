// The stand-in's state and its control surface.
#include "StandinState.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(_WIN32)
#  include <cstddef>
#  include <cstring>
#  include <mutex>
#  include <set>
#  include <string>
#  include <string_view>
#  include <utility>

#  include "ProcessEnvironment.h"
#endif

namespace qorhost {

#if defined(_WIN32)
namespace {

// Text in a room of fixed size: what does not fit is marked as lost, never written past.
template <class Unit, std::size_t kRoom>
struct FixedText {
  using value_type = Unit;
  Unit units[kRoom];
  std::size_t count;
  bool overflow;
  std::size_t size() const { return count; }
  void push_back(Unit unit) {
    if (count < kRoom)
      units[count++] = unit;
    else
      overflow = true;
  }
  void resize(std::size_t n) {  // only ever shortens: how a failed append is undone
    if (n < count) count = n;
  }
  void clear() {
    count = 0;
    overflow = false;
  }
};

// The texts handed out, kept as "name\0value\0" records one after another, each never
// changed or freed. All of it static, under a lock that needs no system object: reading
// a variable takes no memory from the heap, so a set variable never reads as unset for
// want of memory. Only what does not fit goes to the heap.
SRWLOCK keptLock = SRWLOCK_INIT;
FixedText<wchar_t, 1024> wideName;
wchar_t wideValue[32767];                // the longest value Windows holds, its terminator included
FixedText<char, 3 * 32767> narrowValue;  // at most three UTF-8 bytes a UTF-16 unit
FixedText<char, 1024 * 1024> kept;

struct KeptLock {
  KeptLock() { AcquireSRWLockExclusive(&keptLock); }
  ~KeptLock() { ReleaseSRWLockExclusive(&keptLock); }
  KeptLock(const KeptLock&) = delete;
  KeptLock& operator=(const KeptLock&) = delete;
};

// The kept text of name's value, read from the heap: the same rule for what does not fit
// the static rooms. Null when unset, or when memory runs out.
const char* KeptOnTheHeap(const char* name) noexcept {
  try {
    std::optional<std::string> value = qorvri::platform::EnvironmentValue(name);
    if (!value) return nullptr;
    struct Kept {
      std::mutex lock;
      std::set<std::pair<std::string, std::string>> texts;
    };
    static auto* texts = new Kept();  // never destroyed: callers may hold a text until exit
    const std::lock_guard<std::mutex> hold(texts->lock);
    return texts->texts.emplace(name, std::move(*value)).first->second.c_str();
  } catch (...) {
    return nullptr;
  }
}

enum class Found { kText, kUnset, kNoRoom };

// name's value in the static store (found there, or added); kNoRoom when a room is too small.
Found KeptStatically(const char* name, const char*& text) noexcept {
  const KeptLock hold;
  wideName.clear();
  if (!qorvri::platform::AppendUtf16(std::string_view(name), wideName))
    return wideName.overflow ? Found::kNoRoom : Found::kUnset;  // no variable has such a name
  wideName.push_back(L'\0');
  if (wideName.overflow) return Found::kNoRoom;
  SetLastError(ERROR_SUCCESS);
  const DWORD length = GetEnvironmentVariableW(wideName.units, wideValue, 32767);
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return Found::kUnset;
  if (length >= 32767) return Found::kNoRoom;
  narrowValue.clear();
  qorvri::platform::AppendUtf8Of(std::wstring_view(wideValue, length), narrowValue);
  if (narrowValue.overflow) return Found::kNoRoom;
  const std::string_view value(narrowValue.units, narrowValue.count);
  const std::string_view wanted(name);
  for (std::size_t at = 0; at < kept.count;) {
    const char* keptName = kept.units + at;
    const std::size_t nameLength = std::strlen(keptName);
    const char* keptValue = keptName + nameLength + 1;
    const std::size_t valueLength = std::strlen(keptValue);
    if (std::string_view(keptName, nameLength) == wanted &&
        std::string_view(keptValue, valueLength) == value) {
      text = keptValue;
      return Found::kText;
    }
    at += nameLength + valueLength + 2;
  }
  const std::size_t need = wanted.size() + value.size() + 2;
  if (sizeof kept.units - kept.count < need) return Found::kNoRoom;
  char* record = kept.units + kept.count;
  std::memcpy(record, wanted.data(), wanted.size());
  record[wanted.size()] = '\0';
  std::memcpy(record + wanted.size() + 1, value.data(), value.size());
  record[need - 1] = '\0';
  kept.count += need;
  text = record + wanted.size() + 1;
  return Found::kText;
}

}  // namespace
#endif

const char* Environment(const char* name) noexcept {
  if (name == nullptr) return nullptr;
#if defined(_WIN32)
  // The host hands out a narrow string it keeps. Each value of each name is kept once and
  // never changed or freed, so a text one thread holds stays as it was read whatever
  // other threads read meanwhile, and a variable read again with the value it had gives
  // the same text.
  const char* text = nullptr;
  switch (KeptStatically(name, text)) {
    case Found::kText:
      return text;
    case Found::kUnset:
      return nullptr;
    case Found::kNoRoom:
      break;
  }
  return KeptOnTheHeap(name);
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
