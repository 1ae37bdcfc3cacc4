// The program's non-throwing array new: the standard behaviour (the throwing form, with
// null instead of the exception), plus failures on request.
#include "NothrowArrayNew.h"

#include <new>

namespace {

// Plain data, so that it is usable before any constructor runs.
std::size_t failSize = 0;
int failAfter = -1;  // negative: no failure armed
bool reached = false;

}  // namespace

#if defined(_WIN32)
// A DLL binds operator new for itself, so the program's definition serves the program
// alone. With MinGW the library imports it from the C++ runtime DLL: that import, in
// every module of the program's folder, is pointed at the program's definition. (With
// Visual C++ each module has its own copy, and no import leads to it.)
#  include "ImportRedirect.h"

namespace {
bool Redirected() {
#  if defined(__MINGW32__) && defined(_WIN64)
  static const bool done = [] {
    void* (*const arrayNew)(std::size_t, const std::nothrow_t&) noexcept = &::operator new[];
    void* original = nullptr;
    const qorvri::test::imports::Redirect redirect{"_ZnayRKSt9nothrow_t",
                                                   reinterpret_cast<void*>(arrayNew), &original};
    return qorvri::test::imports::RedirectImports(&redirect, 1, "libstdc++-6.dll").empty();
  }();
  return done;
#  else
  return false;
#  endif
}
}  // namespace
#endif

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  reached = true;
  if (failAfter >= 0 && size == failSize && failAfter-- == 0) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace qorvri::test {

void FailNothrowArrayNewAfter(std::size_t size, int succeeding) {
#if defined(_WIN32)
  Redirected();
#endif
  failSize = size;
  failAfter = succeeding;
}

void StopFailingNothrowArrayNew() { failAfter = -1; }

bool NothrowArrayNewIsReplaced() {
#if defined(_WIN32)
  return Redirected();
#else
  reached = false;
  // A direct call of the allocation function, which the compiler may not leave out as
  // it may a new-expression.
  void* probe = ::operator new[](3, std::nothrow);
  ::operator delete[](probe);
  return reached;
#endif
}

}  // namespace qorvri::test
