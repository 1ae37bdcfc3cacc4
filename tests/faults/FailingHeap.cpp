// The counting, failing replacement of the global operator new.
#include "FailingHeap.h"

#include <cstdlib>
#include <new>

#include "QORUnicodeString.h"

namespace {

// Plain data, usable before any constructor runs and by every thread.
long failAt = -1;
bool counting = false;
long made = 0;
bool fired = false;

// True when this allocation is the one to fail (unused where nothing is replaced).
[[maybe_unused]] bool TakeFailure() noexcept {
  if (!counting) return false;
  if (made++ != failAt) return false;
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
  if (TakeFailure()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  if (TakeFailure()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  if (TakeFailure()) {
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
  if (TakeFailure()) return nullptr;
  return RawAllocate(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  if (TakeFailure()) return nullptr;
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

#endif

namespace qorvri::test::heap {

void SetFailAt(long n) { failAt = n; }

void Begin() {
  made = 0;
  fired = false;
  counting = true;
}

void End() { counting = false; }

long Made() { return made; }
bool Fired() { return fired; }

bool ReachesLibraries() {
  const long armed = failAt;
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
  return made > 0;
}

}  // namespace qorvri::test::heap
