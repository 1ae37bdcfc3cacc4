// Conversion of an axis number token to its value, the same on every platform and in
// every locale.
#pragma once

#include <charconv>
#include <cstddef>
#include <system_error>

namespace qorvri::text {

// The leading decimal number of token (optional sign, digits, optional "." and fraction
// digits, optional exponent), as strtod reads it where the decimal separator is ".";
// what follows the number is ignored ("1,5" gives 1, "5ex" gives 5). Too large a value
// gives an infinity, too small a zero. A token that does not begin with a number gives
// a quiet NaN. With used, the number of characters of token the number took is stored
// there (0 for a NaN), so that a caller can tell "1,5" from "1".
double LeadingDecimal(const char* token, std::size_t* used = nullptr) noexcept;

// The same for a token of length characters, followed there by a zero or a white space
// character, without a second scan of it where the number is an ordinary one. Inline,
// as it runs for every number of an axis file.
inline double LeadingDecimal(const char* token, std::size_t length,
                             std::size_t* used = nullptr) noexcept {
  // A number that begins with a digit, or a point and a digit, is one from_chars reads
  // as the scan of the other form would cut it: its pattern is strtod's, and neither
  // "inf" nor "nan" can begin so. Only what it cannot represent needs the scan.
  const char* end = token + length;
  const char* p = token;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (p < end && (digit(*p) || (*p == '.' && p + 1 < end && digit(p[1])))) {
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc()) {
      if (used != nullptr) *used = static_cast<std::size_t>(result.ptr - token);
      return negative ? -value : value;
    }
  }
  return LeadingDecimal(token, used);
}

}  // namespace qorvri::text
