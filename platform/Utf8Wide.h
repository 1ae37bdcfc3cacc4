// Narrow text is UTF-8 everywhere (the library, the stand-in host and the tool); on
// Windows a file name reaches the system as UTF-16. These conversions are the one place
// that turns the one into the other. Header only, so that each party compiles its own
// copy and none of them includes another's internals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qorplatform {

// Appends the UTF-16 form of utf8 to out (a string of 16-bit units: std::u16string, or
// std::wstring on Windows). False, out unchanged, when utf8 is not valid UTF-8 (a
// stray or missing continuation byte, an over-long form, a surrogate, a value past
// U+10FFFF) or holds a NUL byte: no file has such a name. May throw std::bad_alloc.
template <class Wide>
bool AppendUtf16(std::string_view utf8, Wide& out) {
  using Unit = typename Wide::value_type;
  static_assert(sizeof(Unit) == 2, "UTF-16 wants 16-bit units");
  const std::size_t start = out.size();
  const auto fail = [&]() {
    out.resize(start);
    return false;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    char32_t value = 0;
    std::size_t length = 0;
    char32_t least = 0;
    if (lead == 0) return fail();
    if (lead < 0x80) {
      value = lead;
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      value = lead & 0x1Fu;
      length = 2;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      value = lead & 0x0Fu;
      length = 3;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      value = lead & 0x07u;
      length = 4;
      least = 0x10000;
    } else {
      return fail();
    }
    if (utf8.size() - i < length) return fail();
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0u) != 0x80u) return fail();
      value = (value << 6) | (next & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return fail();
    if (value < 0x10000) {
      out.push_back(static_cast<Unit>(value));
    } else {
      value -= 0x10000;
      out.push_back(static_cast<Unit>(0xD800 + (value >> 10)));
      out.push_back(static_cast<Unit>(0xDC00 + (value & 0x3FFu)));
    }
    i += length;
  }
  return true;
}

// The UTF-16 form of utf8 in out; false as above.
template <class Wide>
bool ToUtf16(std::string_view utf8, Wide& out) {
  out.clear();
  return AppendUtf16(utf8, out);
}

// The UTF-8 form of UTF-16 text. A lone surrogate, which no UTF-8 can hold, becomes
// U+FFFD. May throw std::bad_alloc.
template <class Unit>
std::string ToUtf8(std::basic_string_view<Unit> utf16) {
  static_assert(sizeof(Unit) == 2, "UTF-16 wants 16-bit units");
  std::string out;
  out.reserve(utf16.size());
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
    if (value < 0x80) {
      out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (value >> 6)));
      out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (value >> 12)));
      out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (value >> 18)));
      out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
  }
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

}  // namespace qorplatform
