// The allocation functions and their tags as Visual C++ declares them: the replaceable
// operator new and delete (each in an object of its own in this build's runtime, see
// runtime/), nothrow_t, align_val_t and the inline placement forms.
#pragma once
#include <vcruntime.h>

#pragma pack(push, _CRT_PACKING)
extern "C++" {

namespace std {
// Empty, as only its type matters: it selects the overloads that report failure by returning null.
// The explicit constructor stops a bare `{}` from converting to it.
struct nothrow_t {
  explicit nothrow_t() = default;
};
extern nothrow_t const nothrow;
#if _HAS_CXX17 || defined(__cpp_aligned_new)
// A distinct type, not an alias of size_t; otherwise the sized and the aligned operator delete
// would have the same signature.
enum class align_val_t : size_t {};
#endif
}  // namespace std

// Reports failure by throwing, so callers do not test for null.
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size);
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size, std::nothrow_t const&) noexcept;
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size);
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size,
                                                       std::nothrow_t const&) noexcept;
// Accepts null and then does nothing. Memory from new must come here and memory from new[] to the
// array form.
void __cdecl operator delete(void* _Block) noexcept;
void __cdecl operator delete(void* _Block, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block) noexcept;
void __cdecl operator delete[](void* _Block, std::nothrow_t const&) noexcept;
// _Size must be the size that was asked for at allocation.
void __cdecl operator delete(void* _Block, size_t _Size) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size) noexcept;

#ifdef __cpp_aligned_new
// Chosen for types aligned more strictly than the default for new. Its blocks must be released
// through a delete that takes align_val_t, with the same alignment.
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size, std::align_val_t _Al);
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size, std::align_val_t _Al,
                                                     std::nothrow_t const&) noexcept;
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size, std::align_val_t _Al);
_NODISCARD _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size, std::align_val_t _Al,
                                                       std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, size_t _Size, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size, std::align_val_t _Al) noexcept;
#endif

#ifndef __PLACEMENT_NEW_INLINE
#  define __PLACEMENT_NEW_INLINE
// Allocates nothing: the caller supplies storage that is large enough and suitably aligned, and
// still owns it.
_NODISCARD inline void* __cdecl operator new(size_t, void* _Where) noexcept { return _Where; }
// Called when a constructor throws during placement new; it is empty because the storage belongs
// to the caller.
inline void __cdecl operator delete(void*, void*) noexcept {}
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#  define __PLACEMENT_VEC_NEW_INLINE
// Has a guard separate from the single-object form, so either pair can be supplied elsewhere
// without losing the other.
_NODISCARD inline void* __cdecl operator new[](size_t, void* _Where) noexcept { return _Where; }
inline void __cdecl operator delete[](void*, void*) noexcept {}
#endif

}  // extern "C++"
#pragma pack(pop)
