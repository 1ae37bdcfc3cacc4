// One code point of UTF-8 at a time: the decoding and encoding that every party's text
// rules are built on (the stand-in's escapes of invalid bytes, the tool's Latin-1
// reading, the UTF-16 file names of Windows). Header only, so that each party compiles
// its own copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qorvri::platform {

// A code point and the bytes its UTF-8 form takes; length 0 when no valid sequence
// starts where it was read.
struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};

// The UTF-8 sequence that starts at text[i] (i < text.size()). Invalid: a stray or
// missing continuation byte, a sequence cut off by the end of text, an over-long form,
// a surrogate, a value past U+10FFFF. A NUL byte is a valid one-byte sequence.
constexpr CodePoint DecodeUtf8(std::string_view text, std::size_t i) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    least = 0x10000;
  } else {
    return {};
  }
  if (text.size() - i < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return {};
    value = (value << 6) | (byte(i + k) & 0x3Fu);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

// Appends the UTF-8 form of value (at most U+10FFFF) to out (a std::string, or any text
// with push_back of a char). A surrogate is written in the three-byte form that a
// decoder rejects; callers that must not write one replace it first. May throw
// std::bad_alloc (a std::string).
template <class Out>
void AppendUtf8(char32_t value, Out& out) {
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

}  // namespace qorvri::platform
