// A small owner for host interfaces: releases the interface it holds when it goes.
#pragma once

namespace qorvri {

template <typename T>
class InterfaceHolder {
 public:
  InterfaceHolder() = default;
  explicit InterfaceHolder(T* p) : _p(p) {}
  ~InterfaceHolder() { Reset(); }
  InterfaceHolder(const InterfaceHolder&) = delete;
  InterfaceHolder& operator=(const InterfaceHolder&) = delete;

  T* Get() const { return _p; }
  T* operator->() const { return _p; }
  explicit operator bool() const { return _p != nullptr; }
  // The address of the held pointer, for an out-argument; releases what it held.
  T** Put() {
    Reset();
    return &_p;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }
  // Releases what it holds and holds nothing. A host whose Release throws has still
  // been given the reference back as far as the library can: nothing leaves here.
  void Reset() noexcept {
    if (_p != nullptr) {
      T* p = _p;
      _p = nullptr;
      try {
        p->Release();
      } catch (...) {
      }
    }
  }

 private:
  T* _p = nullptr;
};

// Takes back an interface handed out to a caller before a failure: releases it as the
// holder does and nulls the caller's pointer.
template <typename T>
void TakeBack(T*& handedOut) noexcept {
  InterfaceHolder<T> held(handedOut);
  handedOut = nullptr;
}

}  // namespace qorvri
