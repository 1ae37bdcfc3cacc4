// Narrow text is UTF-8 everywhere (the library, the stand-in host and the tool); on
// Windows a file name reaches the system as UTF-16. These conversions, on the code
// points of Utf8CodePoint.h, are the one place that turns the one into the other. Header only, so
// that each party compiles its own copy and none of them includes another's internals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Utf8CodePoint.h"

namespace qorvri::platform {

// Appends the UTF-16 form of utf8 to out (a string of 16-bit units: std::u16string, or
// std::wstring on Windows). False, out unchanged, when utf8 is not valid UTF-8 (a
// stray or missing continuation byte, an over-long form, a surrogate, a value past
// U+10FFFF) or holds a NUL byte: no file has such a name. May throw std::bad_alloc.
template <class Wide>
bool AppendUtf16(std::string_view utf8, Wide& out) {
  using Unit = typename Wide::value_type;
  static_assert(sizeof(Unit) == 2, "UTF-16 wants 16-bit units");
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < utf8.size();) {
    const CodePoint code = DecodeUtf8(utf8, i);
    if (code.length == 0 || code.value == 0) {
      out.resize(start);
      return false;
    }
    if (code.value < 0x10000) {
      out.push_back(static_cast<Unit>(code.value));
    } else {
      const char32_t above = code.value - 0x10000;
      out.push_back(static_cast<Unit>(0xD800 + (above >> 10)));
      out.push_back(static_cast<Unit>(0xDC00 + (above & 0x3FFu)));
    }
    i += code.length;
  }
  return true;
}

// The UTF-16 form of utf8 in out; false as above.
template <class Wide>
bool ToUtf16(std::string_view utf8, Wide& out) {
  out.clear();
  return AppendUtf16(utf8, out);
}

// Appends the UTF-8 form of UTF-16 text to out (a std::string, or any text with
// push_back of a char). A lone surrogate, which no UTF-8 can hold, becomes U+FFFD.
// May throw std::bad_alloc (a std::string).
template <class Unit, class Out>
void AppendUtf8Of(std::basic_string_view<Unit> utf16, Out& out) {
  static_assert(sizeof(Unit) == 2, "UTF-16 wants 16-bit units");
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t value = static_cast<char16_t>(utf16[i]);
    if (value >= 0xD800 && value <= 0xDBFF && i + 1 < utf16.size()) {
      const char32_t low = static_cast<char16_t>(utf16[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (value >= 0xD800 && value <= 0xDFFF) value = 0xFFFD;
    AppendUtf8(value, out);
  }
}

// The UTF-8 form of UTF-16 text, as AppendUtf8Of gives it. May throw std::bad_alloc.
template <class Unit>
std::string ToUtf8(std::basic_string_view<Unit> utf16) {
  std::string out;
  out.reserve(utf16.size());
  AppendUtf8Of(utf16, out);
  return out;
}

#if defined(_WIN32)
// A UTF-8 file name as the wide name the system's functions take; false when it is not
// valid UTF-8. Never throws: a name that cannot be converted for want of memory fails
// like one that cannot be opened.
inline bool WideName(const char* utf8, std::wstring& wide) noexcept {
  if (utf8 == nullptr) return false;
  try {
    return ToUtf16(std::string_view(utf8), wide);
  } catch (...) {
    return false;
  }
}

inline std::string Utf8Of(const wchar_t* wide) {
  return wide != nullptr ? ToUtf8(std::wstring_view(wide)) : std::string();
}
#endif

}  // namespace qorvri::platform
