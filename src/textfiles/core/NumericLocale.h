// Holds the numeric category of the C library's locale at "English" (on POSIX systems,
// which have no locale of that name, the C locale) for a scope, for the calling thread
// only, and puts the thread's former setting back after it. Other threads of the process never see
// a change: the process-wide locale is not touched.
#pragma once

#if !defined(_WIN32)
#  include <locale.h>
#endif

namespace qorvri::text {

// Made and destroyed on the same thread. When the thread's setting cannot be switched
// (no memory for a locale object, or a C runtime without per-thread locales such as
// msvcrt.dll), the scope leaves it alone: the numbers are converted without it.
class NumericLocaleScope {
 public:
  NumericLocaleScope() noexcept;
  ~NumericLocaleScope();
  NumericLocaleScope(const NumericLocaleScope&) = delete;
  NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

 private:
#if defined(_WIN32)
  char* _former = nullptr;  // malloc'ed copy of the thread's former numeric setting
  int _formerMode = 0;      // the thread's _configthreadlocale mode before the scope
#else
  locale_t _numeric = static_cast<locale_t>(0);  // the thread's locale while in scope
  locale_t _former = static_cast<locale_t>(0);   // what uselocale gave back
#endif
};

}  // namespace qorvri::text
