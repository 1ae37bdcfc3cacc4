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
  // Gives up ownership without releasing.
  T* Detach() {
    T* p = _p;
    _p = nullptr;
    return p;
  }
  void Reset() {
    if (_p != nullptr) {
      T* p = _p;
      _p = nullptr;
      p->Release();
    }
  }

 private:
  T* _p = nullptr;
};

}  // namespace qorvri
