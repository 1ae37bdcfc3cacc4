// A UTF-8 file name as a std::filesystem::path and back: the one place that does it for
// the stand-in, the tool and the tests. Elsewhere the bytes are the name as they are;
// on Windows the system's names are UTF-16, so the name goes through Utf8Wide.h.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#if defined(_WIN32)
#  include "Utf8Wide.h"
#endif

namespace qorvri::platform {

// The system's path of a UTF-8 name. On Windows a name that is not valid UTF-8 (or
// holds a NUL byte) gives the empty path, which names no file. May throw
// std::bad_alloc.
inline std::filesystem::path PathOf(std::string_view utf8) {
#if defined(_WIN32)
  std::wstring wide;
  if (!ToUtf16(utf8, wide)) return std::filesystem::path();
  return std::filesystem::path(wide);
#else
  return std::filesystem::path(utf8);
#endif
}

// A system path as UTF-8 (on Windows a lone surrogate becomes U+FFFD). May throw
// std::bad_alloc.
inline std::string Utf8Of(const std::filesystem::path& path) {
#if defined(_WIN32)
  return ToUtf8(std::wstring_view(path.native()));
#else
  return path.native();
#endif
}

}  // namespace qorvri::platform
