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
  failSize = size;
  failAfter = succeeding;
}

void StopFailingNothrowArrayNew() { failAfter = -1; }

bool NothrowArrayNewIsReplaced() {
#if defined(_WIN32)
  return false;  // a DLL's operator new is its own: the program cannot replace it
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
