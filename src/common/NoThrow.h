// The library's exception boundary for the members whose failure form is a plain value
// (E_FAIL, null, 0): no exception leaves an exported member, and this is the one place
// that says so for them. A member whose failure also empties the caller's outputs keeps
// its own catch block, which says what it empties.
#pragma once

#include <type_traits>

namespace qorvri {

// What body() returns, or failure when it throws (out of memory, a failing host):
//
//   return qorvri::NoThrow(E_FAIL, [&] { ...; return S_OK; });
//
// The result has the type of body's; failure is converted to it.
template <typename Failure, typename Body>
auto NoThrow(Failure failure, Body&& body) noexcept -> decltype(body()) {
  using Result = decltype(body());
  static_assert(std::is_nothrow_copy_constructible_v<Result> &&
                    std::is_nothrow_constructible_v<Result, Failure>,
                "a failure form that cannot be made without throwing is none");
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace qorvri
