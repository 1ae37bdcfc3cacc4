// The numeric locale scope, per thread: POSIX newlocale/uselocale, the C runtime's
// per-thread locale on Windows.
#include "NumericLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace qorvri::text {

#if defined(_WIN32)

NumericLocaleScope::NumericLocaleScope() noexcept {
  const int mode = _configthreadlocale(0);
  if (mode == -1) return;
  // In per-thread mode, setlocale below changes this thread's locale alone.
  if (mode != _ENABLE_PER_THREAD_LOCALE && _configthreadlocale(_ENABLE_PER_THREAD_LOCALE) == -1)
    return;
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::size_t size = current != nullptr ? std::strlen(current) + 1 : 0;
  // Without a copy the setting could not be put back, and then it is better left alone.
  _former = size != 0 ? static_cast<char*>(std::malloc(size)) : nullptr;
  if (_former == nullptr) {
    if (mode != _ENABLE_PER_THREAD_LOCALE) _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
    return;
  }
  std::memcpy(_former, current, size);
  _formerMode = mode;
  if (std::setlocale(LC_NUMERIC, "English") == nullptr) std::setlocale(LC_NUMERIC, "C");
}

NumericLocaleScope::~NumericLocaleScope() {
  if (_former == nullptr) return;
  std::setlocale(LC_NUMERIC, _former);
  std::free(_former);
  if (_formerMode != _ENABLE_PER_THREAD_LOCALE) _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}

#else

NumericLocaleScope::NumericLocaleScope() noexcept {
  // "English" is a Windows name: POSIX systems have no locale of that name, so the
  // thread takes the C locale, whose decimal separator is ".". The whole C locale, not
  // the thread's own with only its numeric part replaced: glibc gives that one without
  // allocating anything, where a partial newlocale would look the locale up on every
  // call (and, with LOCPATH set, lose a copy of the path list each time).
  const locale_t numeric = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return;
  _numeric = numeric;
  _former = uselocale(numeric);
}

NumericLocaleScope::~NumericLocaleScope() {
  if (_numeric == static_cast<locale_t>(0)) return;
  uselocale(_former);
  freelocale(_numeric);
}

#endif

}  // namespace qorvri::text
