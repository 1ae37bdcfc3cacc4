// The replaceable allocation functions, one per object: this file is compiled once for
// each QOR_* name below (make-sysroot.py does it), so that a program that replaces one
// of them (a test that counts or fails allocations) takes only that one from itself and
// the others from here, which call it as the standard says they do.
#include <new>

extern "C" {
__declspec(dllimport) void* __cdecl malloc(size_t size);
__declspec(dllimport) void __cdecl free(void* block);
__declspec(dllimport) void* __cdecl _aligned_malloc(size_t size, size_t alignment);
__declspec(dllimport) void __cdecl _aligned_free(void* block);
__declspec(dllimport) int __cdecl _callnewh(size_t size);
}

#if defined(QOR_NEW_SCALAR)
// Tries again while the new handler frees memory; bad_alloc when it cannot.
void* __cdecl operator new(size_t size) {
  for (;;) {
    // A request for 0 bytes asks malloc for 1, because malloc may answer 0 with null, which this
    // loop would take for exhausted memory, while new must return a non-null pointer.
    if (void* block = malloc(size != 0 ? size : 1)) return block;
    // _callnewh returns 0 when no new handler is installed or it gives up; any other result goes
    // round to malloc again. An exception thrown by the handler itself passes straight to the
    // caller.
    if (_callnewh(size) == 0) throw std::bad_alloc();
  }
}
#elif defined(QOR_NEW_SCALAR_NOTHROW)
void* __cdecl operator new(size_t size, std::nothrow_t const&) noexcept {
  try {
    // Going through the throwing form, not malloc, lets a program's own operator new(size_t) serve
    // this one too.
    return operator new(size);
  } catch (...) {
    // Whatever was thrown, bad_alloc or a handler's own exception, becomes null here; leaving a
    // noexcept function it would end the program.
    return nullptr;
  }
}
#elif defined(QOR_NEW_ARRAY)
void* __cdecl operator new[](size_t size) { return operator new(size); }
#elif defined(QOR_NEW_ARRAY_NOTHROW)
void* __cdecl operator new[](size_t size, std::nothrow_t const&) noexcept {
  try {
    return operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
#elif defined(QOR_DELETE_SCALAR)
// Must stay paired with the malloc in the scalar new; a null block is ignored by free.
void __cdecl operator delete(void* block) noexcept { free(block); }
#elif defined(QOR_DELETE_SCALAR_SIZE)
void __cdecl operator delete(void* block, size_t) noexcept { operator delete(block); }
#elif defined(QOR_DELETE_SCALAR_NOTHROW)
void __cdecl operator delete(void* block, std::nothrow_t const&) noexcept {
  operator delete(block);
}
#elif defined(QOR_DELETE_ARRAY)
void __cdecl operator delete[](void* block) noexcept { operator delete(block); }
#elif defined(QOR_DELETE_ARRAY_SIZE)
// The size is dropped and the call goes down one form at a time: delete[](p, 24) calls
// delete[](p), then delete(p), so a replacement at either step sees the block.
void __cdecl operator delete[](void* block, size_t) noexcept { operator delete[](block); }
#elif defined(QOR_DELETE_ARRAY_NOTHROW)
void __cdecl operator delete[](void* block, std::nothrow_t const&) noexcept {
  operator delete[](block);
}
#elif defined(QOR_NEW_SCALAR_ALIGN)
void* __cdecl operator new(size_t size, std::align_val_t alignment) {
  for (;;) {
    // Blocks from here may be released only by _aligned_free, so the aligned forms keep a chain of
    // their own, apart from malloc and free.
    if (void* block = _aligned_malloc(size != 0 ? size : 1, static_cast<size_t>(alignment)))
      return block;
    if (_callnewh(size) == 0) throw std::bad_alloc();
  }
}
#elif defined(QOR_NEW_SCALAR_ALIGN_NOTHROW)
void* __cdecl operator new(size_t size, std::align_val_t alignment,
                           std::nothrow_t const&) noexcept {
  try {
    return operator new(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
#elif defined(QOR_NEW_ARRAY_ALIGN)
void* __cdecl operator new[](size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
#elif defined(QOR_NEW_ARRAY_ALIGN_NOTHROW)
void* __cdecl operator new[](size_t size, std::align_val_t alignment,
                             std::nothrow_t const&) noexcept {
  try {
    return operator new[](size, alignment);
  } catch (...) {
    return nullptr;
  }
}
#elif defined(QOR_DELETE_SCALAR_ALIGN)
// The alignment is not needed to release the block, but its type selects this overload; free must
// not be given such a pointer.
void __cdecl operator delete(void* block, std::align_val_t) noexcept { _aligned_free(block); }
#elif defined(QOR_DELETE_SCALAR_SIZE_ALIGN)
void __cdecl operator delete(void* block, size_t, std::align_val_t alignment) noexcept {
  operator delete(block, alignment);
}
#elif defined(QOR_DELETE_SCALAR_ALIGN_NOTHROW)
void __cdecl operator delete(void* block, std::align_val_t alignment,
                             std::nothrow_t const&) noexcept {
  operator delete(block, alignment);
}
#elif defined(QOR_DELETE_ARRAY_ALIGN)
void __cdecl operator delete[](void* block, std::align_val_t alignment) noexcept {
  // Passing the alignment on matters: without it the call would pick the unaligned delete and end
  // in free.
  operator delete(block, alignment);
}
#elif defined(QOR_DELETE_ARRAY_SIZE_ALIGN)
void __cdecl operator delete[](void* block, size_t, std::align_val_t alignment) noexcept {
  operator delete[](block, alignment);
}
#elif defined(QOR_DELETE_ARRAY_ALIGN_NOTHROW)
void __cdecl operator delete[](void* block, std::align_val_t alignment,
                               std::nothrow_t const&) noexcept {
  operator delete[](block, alignment);
}
#else
#  error "compile this file with one QOR_NEW_* or QOR_DELETE_* name defined"
#endif
