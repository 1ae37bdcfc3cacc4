// The bits of a number, for the tests that compare two results to the bit: a NaN with
// itself, -0 apart from 0.
#pragma once

#include <cstdint>
#include <cstring>

namespace qorvri::test {

inline std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace qorvri::test
