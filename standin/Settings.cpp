// The stand-in's development flags, translator settings and trace.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "QORHostSettings.h"
#include "StandinState.h"

using qorhost::EnvInteger;
using qorhost::State;
namespace control = qorhost::control;

short QORVrdDevFlags::SupportDLName() {
  QORHOST_RECORD("QORVrdDevFlags::SupportDLName");
  const auto& v = State().supportDLName;
  return v.has_value() ? *v : static_cast<short>(EnvInteger("QORHOST_SUPPORT_DLNAME"));
}

short QORVrdDevFlags::LockQORPart() {
  QORHOST_RECORD("QORVrdDevFlags::LockQORPart");
  const auto& v = State().lockPart;
  return v.has_value() ? *v : static_cast<short>(EnvInteger("QORHOST_LOCK_PART"));
}

QORCrossmodSettings* QORCrossmodSettings::CreateCrossmodSettings() {
  QORHOST_RECORD("QORCrossmodSettings::CreateCrossmodSettings");
  // Built in storage of its own (its constructor is the class's own to call), so that
  // asking for the settings never fails.
  alignas(QORCrossmodSettings) static unsigned char storage[sizeof(QORCrossmodSettings)];
  static QORCrossmodSettings* settings = ::new (static_cast<void*>(storage)) QORCrossmodSettings();
  return State().settingsPresent ? settings : nullptr;
}

int QORCrossmodSettings::GetTranslatorMode() {
  QORHOST_RECORD("QORCrossmodSettings::GetTranslatorMode");
  const auto& v = State().translatorMode;
  return v.has_value() ? *v : static_cast<int>(EnvInteger("QORHOST_TRANSLATOR_MODE"));
}

int QORTrace::TraPrint(const char* format, ...) {
  if (format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
  va_end(args);
  if (State().captureTrace) {
    const std::lock_guard<std::mutex> hold(qorhost::StateLock());
    State().traceBuffer += text;
  } else {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
  }
  return n;
}

// Two trace objects whose words never change, one active and one not: a call hands out
// the one that fits the setting, and writes nothing that another thread may be reading.
namespace {
const int32_t kTraceOn = 1;
const int32_t kTraceOff = 0;
struct ActiveTrace {
  ActiveTrace() { trace._State = &kTraceOn; }
  QORTrace trace;
};
struct InactiveTrace {
  InactiveTrace() { trace._State = &kTraceOff; }
  QORTrace trace;
};
}  // namespace

QORTrace* QORGetDebugTrace() {
  if (!State().traceObjectPresent) return nullptr;
  const auto& setting = State().traceActive;
  const bool isActive = setting.has_value() ? *setting : EnvInteger("QORHOST_TRACE") != 0;
  return isActive ? &qorhost::Eternal<ActiveTrace>().trace
                  : &qorhost::Eternal<InactiveTrace>().trace;
}
