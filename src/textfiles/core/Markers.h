// Exact comparison of a whole line with a marker: case-sensitive, nothing trimmed.
#pragma once

#include <cstddef>
#include <cstring>

namespace qorvri::text {

template <std::size_t N>
bool IsLine(const char* line, std::size_t length, const char (&marker)[N]) noexcept {
  return length == N - 1 && std::memcmp(line, marker, N - 1) == 0;
}

}  // namespace qorvri::text
