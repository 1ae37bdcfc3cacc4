// A stale out-pointer: what a test puts in an output that a call must set (null it
// first, or hand out something), so that a call that leaves it, or touches it, shows.
#pragma once

#include <cstdint>

namespace qorvri::test {

template <class T>
T* Stale() noexcept {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a pointer to nothing, on purpose
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(0x5a5a5a50));
}

}  // namespace qorvri::test
