// The counting heap: a replacement of the global operator new (Linux), or of the C
// runtime imports of the program's modules (Windows).
#include "FailingHeap.h"

#include <cstdlib>
#include <new>

#include "QORUnicodeString.h"

namespace {

// Plain data, usable before any constructor runs and by every thread.
long failAt = -1;
bool persistent = false;
bool counting = false;
long made = 0;
bool fired = false;
long streamsOpened = 0;
std::size_t largestAllowed = 0;

// The bytes of count elements of size, the largest size where that overflows.
[[maybe_unused]] std::size_t Product(std::size_t count, std::size_t size) noexcept {
  return size != 0 && count > static_cast<std::size_t>(-1) / size ? static_cast<std::size_t>(-1)
                                                                  : count * size;
}

// True when this allocation is to fail (unused where nothing is replaced): the counted
// one chosen (and, persistent, every counted one after it), or one larger than a
// shortage allows.
[[maybe_unused]] bool TakeFailure(std::size_t size) noexcept {
  if (largestAllowed != 0 && size > largestAllowed) return true;
  if (!counting) return false;
  const long n = made++;
  if (failAt < 0 || n < failAt || (!persistent && n != failAt)) return false;
  fired = true;
  return true;
}

}  // namespace

#if !defined(_WIN32)

// The C allocation functions are replaced too where the C library allows it (glibc,
// whose own functions stay callable under other names) and no sanitizer has taken them
// over: then the class allocations of the host, its C strings and the C library's own
// allocations (streams, locales) fail in turn as well.
#  if defined(__has_feature)
#    if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
        __has_feature(thread_sanitizer)
#      define QORVRI_SANITIZED 1
#    endif
#  endif
#  if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#    define QORVRI_SANITIZED 1
#  endif
#  if defined(__GLIBC__) && !defined(QORVRI_SANITIZED)
#    define QORVRI_REPLACES_MALLOC 1
#  endif

#  include <cerrno>

#  if defined(QORVRI_REPLACES_MALLOC)
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void __libc_free(void* block) noexcept;

void* malloc(std::size_t size) noexcept {
  if (TakeFailure(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  if (TakeFailure(Product(count, size))) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  if (TakeFailure(size)) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(block, size);
}

void free(void* block) noexcept { __libc_free(block); }
}
#  endif

namespace {

// The C library's allocation, not counted a second time.
void* RawAllocate(std::size_t size) noexcept {
#  if defined(QORVRI_REPLACES_MALLOC)
  return __libc_malloc(size);
#  else
  return std::malloc(size);
#  endif
}

void* Allocate(std::size_t size) noexcept {
  if (TakeFailure(size)) return nullptr;
  return RawAllocate(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  if (TakeFailure(size)) return nullptr;
  std::size_t align = static_cast<std::size_t>(alignment);
  if (align < sizeof(void*)) align = sizeof(void*);
  void* block = nullptr;
  return posix_memalign(&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

void* OrThrow(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return OrThrow(AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(block);
}

#else

// Windows: every DLL binds operator new for itself (to the compiler's runtime DLL, or
// a copy of its own), so a definition in the program serves nothing but the program.
// What all of them end in is the C runtime's malloc, calloc and realloc, imported by
// each module: those imports, in every module of the program's folder (the compiler's
// runtime DLLs included, whose operator new the library and the stand-in call), are
// pointed at the counting functions below. The opening of a stream and the setting of
// a locale allocate inside the C runtime, where no import leads; each counts as one
// allocation, and failing it gives what the runtime gives when its allocation fails.
#  include <cerrno>
#  include <cstdio>
#  include <string>

#  include "ImportRedirect.h"

namespace {

using Malloc = void*(__cdecl*)(std::size_t);
using Calloc = void*(__cdecl*)(std::size_t, std::size_t);
using Realloc = void*(__cdecl*)(void*, std::size_t);
using AlignedMalloc = void*(__cdecl*)(std::size_t, std::size_t);
using StrDup = char*(__cdecl*)(const char*);
using WcsDup = wchar_t*(__cdecl*)(const wchar_t*);
using FOpen = std::FILE*(__cdecl*)(const char*, const char*);
using WFOpen = std::FILE*(__cdecl*)(const wchar_t*, const wchar_t*);
using WFsOpen = std::FILE*(__cdecl*)(const wchar_t*, const wchar_t*, int);
using FdOpen = std::FILE*(__cdecl*)(int, const char*);
using SetLocale = char*(__cdecl*)(int, const char*);

// The C runtime's own functions, set when the imports are redirected.
void* realMalloc = nullptr;
void* realCalloc = nullptr;
void* realRealloc = nullptr;
void* realAlignedMalloc = nullptr;
void* realStrDup = nullptr;
void* realWcsDup = nullptr;
void* realFOpen = nullptr;
void* realWFOpen = nullptr;
void* realWFsOpen = nullptr;
void* realFdOpen = nullptr;
void* realSetLocale = nullptr;

template <class F>
F Real(void* f) {
  return reinterpret_cast<F>(f);
}

template <class T>
T* NoMemory() {
  errno = ENOMEM;
  return nullptr;
}

void* __cdecl CountedMalloc(std::size_t size) {
  return TakeFailure(size) ? NoMemory<void>() : Real<Malloc>(realMalloc)(size);
}
void* __cdecl CountedCalloc(std::size_t count, std::size_t size) {
  return TakeFailure(Product(count, size)) ? NoMemory<void>()
                                           : Real<Calloc>(realCalloc)(count, size);
}
void* __cdecl CountedRealloc(void* block, std::size_t size) {
  // A realloc to size 0 frees the block: nothing to fail.
  if (size != 0 && TakeFailure(size)) return NoMemory<void>();
  return Real<Realloc>(realRealloc)(block, size);
}
void* __cdecl CountedAlignedMalloc(std::size_t size, std::size_t alignment) {
  return TakeFailure(size) ? NoMemory<void>()
                           : Real<AlignedMalloc>(realAlignedMalloc)(size, alignment);
}
char* __cdecl CountedStrDup(const char* text) {
  return TakeFailure(0) ? NoMemory<char>() : Real<StrDup>(realStrDup)(text);
}
wchar_t* __cdecl CountedWcsDup(const wchar_t* text) {
  return TakeFailure(0) ? NoMemory<wchar_t>() : Real<WcsDup>(realWcsDup)(text);
}
std::FILE* Opened(std::FILE* stream) {
  if (counting) ++streamsOpened;
  return stream;
}
std::FILE* __cdecl CountedFOpen(const char* name, const char* mode) {
  return Opened(TakeFailure(0) ? NoMemory<std::FILE>() : Real<FOpen>(realFOpen)(name, mode));
}
std::FILE* __cdecl CountedWFOpen(const wchar_t* name, const wchar_t* mode) {
  return Opened(TakeFailure(0) ? NoMemory<std::FILE>() : Real<WFOpen>(realWFOpen)(name, mode));
}
std::FILE* __cdecl CountedWFsOpen(const wchar_t* name, const wchar_t* mode, int share) {
  return Opened(TakeFailure(0) ? NoMemory<std::FILE>()
                               : Real<WFsOpen>(realWFsOpen)(name, mode, share));
}
std::FILE* __cdecl CountedFdOpen(int fd, const char* mode) {
  return Opened(TakeFailure(0) ? NoMemory<std::FILE>() : Real<FdOpen>(realFdOpen)(fd, mode));
}
char* __cdecl CountedSetLocale(int category, const char* locale) {
  // A query allocates nothing; a change that fails leaves the locale as it was.
  if (locale != nullptr && TakeFailure(0)) return nullptr;
  return Real<SetLocale>(realSetLocale)(category, locale);
}

template <class F>
void* Address(F f) {
  return reinterpret_cast<void*>(f);
}

// Done once, at the first counted call: the DLLs the program links are loaded by then.
const std::string& Redirected() {
  static const std::string problem = [] {
    const qorvri::test::imports::Redirect redirects[] = {
        {"malloc", Address(CountedMalloc), &realMalloc},
        {"calloc", Address(CountedCalloc), &realCalloc},
        {"realloc", Address(CountedRealloc), &realRealloc},
        {"_aligned_malloc", Address(CountedAlignedMalloc), &realAlignedMalloc},
        {"_strdup", Address(CountedStrDup), &realStrDup},
        {"_wcsdup", Address(CountedWcsDup), &realWcsDup},
        {"fopen", Address(CountedFOpen), &realFOpen},
        {"_wfopen", Address(CountedWFOpen), &realWFOpen},
        {"_wfsopen", Address(CountedWFsOpen), &realWFsOpen},
        {"_fdopen", Address(CountedFdOpen), &realFdOpen},
        {"setlocale", Address(CountedSetLocale), &realSetLocale},
    };
    return qorvri::test::imports::RedirectImports(redirects, sizeof redirects / sizeof *redirects);
  }();
  return problem;
}

}  // namespace

#endif

namespace qorvri::test::heap {

void SetFailAt(long n) {
  failAt = n;
  persistent = false;
}

void SetFailFrom(long n) {
  failAt = n;
  persistent = true;
}

void SetLargestAllowed(std::size_t size) { largestAllowed = size; }

void PrepareTheRuntimeForAShortage() {
#if defined(_WIN32) && defined(__GNUC__)
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  const long armed = failAt;
  const bool armedPersistent = persistent;
  SetFailAt(0);
  Begin();
  try {
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  End();
  failAt = armed;
  persistent = armedPersistent;
#endif
}

void Begin() {
#if defined(_WIN32)
  (void)Redirected();
#endif
  made = 0;
  fired = false;
  streamsOpened = 0;
  counting = true;
}

void End() { counting = false; }

long Made() { return made; }
bool Fired() { return fired; }
long StreamsOpened() { return streamsOpened; }

bool ReachesLibraries() {
#if defined(_WIN32)
  if (!Redirected().empty()) return false;
#endif
  const long armed = failAt;
  const bool armedPersistent = persistent;
  failAt = -1;
  Begin();
  {
    // Longer than any small-string buffer: its text is on the heap, allocated inside
    // the stand-in host library.
    const QORUnicodeString probe("a text too long for the small-string buffer of a string");
    (void)probe;
  }
  End();
  failAt = armed;
  persistent = armedPersistent;
  return made > 0;
}

std::string RedirectionProblem() {
#if defined(_WIN32)
  return Redirected();
#else
  return {};
#endif
}

}  // namespace qorvri::test::heap
