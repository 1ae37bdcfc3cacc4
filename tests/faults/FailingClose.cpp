// The failing fclose: the C library's close, and then a failure when one is armed.
#include "FailingClose.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

std::atomic<bool> failNext{false};

// The failure, taken once; the stream is closed either way. (Unused where fclose is
// left as it is.)
[[maybe_unused]] int Closed(int result) {
  if (!failNext.exchange(false)) return result;
  errno = EIO;
  return EOF;
}

}  // namespace

#if defined(_WIN32)

#  include "ImportRedirect.h"

namespace {

using FClose = int(__cdecl*)(std::FILE*);
void* realFClose = nullptr;

int __cdecl FailingFClose(std::FILE* stream) {
  return Closed(reinterpret_cast<FClose>(realFClose)(stream));
}

const std::string& Redirected() {
  static const std::string problem = [] {
    const qorvri::test::imports::Redirect redirect{
        "fclose", reinterpret_cast<void*>(&FailingFClose), &realFClose};
    return qorvri::test::imports::RedirectImports(&redirect, 1);
  }();
  return problem;
}

}  // namespace

#else

#  include <dlfcn.h>

// A sanitizer's runtime brings an fclose of its own, which is left in place.
#  if defined(__has_feature)
#    if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
        __has_feature(memory_sanitizer)
#      define QORVRI_KEEPS_FCLOSE 1
#    endif
#  endif
#  if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
#    define QORVRI_KEEPS_FCLOSE 1
#  endif

#  if !defined(QORVRI_KEEPS_FCLOSE)
extern "C" {
int _IO_fclose(std::FILE* stream);  // glibc's own, under another name

// Visible to the shared libraries, whatever the build hides.
__attribute__((visibility("default"))) int fclose(std::FILE* stream) {
  return Closed(_IO_fclose(stream));
}
}
#  endif

#endif

namespace qorvri::test {

void FailNextClose() {
#if defined(_WIN32)
  Redirected();
#endif
  failNext = true;
}

void StopFailingClose() { failNext = false; }

std::string WhyCloseCannotFail() {
#if defined(_WIN32)
  if (!Redirected().empty()) return "the C runtime's fclose cannot be redirected: " + Redirected();
#elif defined(QORVRI_KEEPS_FCLOSE)
  return "fclose is not replaced here (a sanitizer's, or not glibc)";
#endif
    // The replacement is the one in force when a close it was told to fail does: on
    // Linux the fclose a shared library finds, which need not be the program's own.
#if defined(_WIN32)
  int (*close)(std::FILE*) = &std::fclose;
#else
  auto close = reinterpret_cast<int (*)(std::FILE*)>(dlsym(RTLD_DEFAULT, "fclose"));
  if (close == nullptr) return "no fclose to be found";
#endif
  std::FILE* probe = std::tmpfile();
  if (probe == nullptr) return "no temporary file to try a close on";
  FailNextClose();
  const bool failed = close(probe) != 0;
  StopFailingClose();
  return failed ? "" : "fclose is not replaced here (a tool that replaces it itself?)";
}

}  // namespace qorvri::test
