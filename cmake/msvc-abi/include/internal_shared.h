// The C runtime's internal helpers that Microsoft's standard library's own sources use
// (not its headers): the runtime's heap under its internal names and an owner of a
// block from it. Only for building those sources (make-sysroot.py).
#pragma once

#include <stdlib.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif
#define _malloc_crt malloc
#define _calloc_crt calloc
#define _realloc_crt realloc
#define _free_crt free
#ifdef __cplusplus
}

#  include <new>

// Holds a block of the runtime's heap and frees it.
template <typename T>
class __crt_unique_heap_ptr {
 public:
  __crt_unique_heap_ptr() noexcept : _p(nullptr) {}
  explicit __crt_unique_heap_ptr(T* p) noexcept : _p(p) {}
  __crt_unique_heap_ptr(__crt_unique_heap_ptr&& other) noexcept : _p(other.release()) {}
  __crt_unique_heap_ptr& operator=(__crt_unique_heap_ptr&& other) noexcept {
    reset(other.release());
    return *this;
  }
  __crt_unique_heap_ptr(__crt_unique_heap_ptr const&) = delete;
  __crt_unique_heap_ptr& operator=(__crt_unique_heap_ptr const&) = delete;
  ~__crt_unique_heap_ptr() noexcept { reset(); }

  T* get() const noexcept { return _p; }
  T* release() noexcept {
    T* p = _p;
    _p = nullptr;
    return p;
  }
  void reset(T* p = nullptr) noexcept {
    if (_p != nullptr) free(_p);
    _p = p;
  }
  explicit operator bool() const noexcept { return _p != nullptr; }

 private:
  T* _p;
};

#  define _malloc_crt_t(t, n) (__crt_unique_heap_ptr<t>(static_cast<t*>(malloc(sizeof(t) * (n)))))
#  define _calloc_crt_t(t, n) (__crt_unique_heap_ptr<t>(static_cast<t*>(calloc((n), sizeof(t)))))
#endif
