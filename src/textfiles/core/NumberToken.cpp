// Axis number tokens: the decimal prefix is cut out by hand and converted with
// std::from_chars, which knows no locale and no hexadecimal or "inf" forms.
#include "NumberToken.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace qorvri::text {

namespace {

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Where a value that from_chars cannot represent lies: above the largest double
// (true) or below the smallest (false). The two limits are more than 600 decimal orders
// of magnitude apart, so the order of the first significant digit decides.
bool Overflows(const char* digits, const char* point, const char* mantissaEnd,
               const char* exponent) noexcept {
  long magnitude = 0;
  for (const char* p = digits; p < mantissaEnd; ++p) {
    if (*p == '.' || *p == '0') continue;
    magnitude = p < point ? static_cast<long>(point - p) : -static_cast<long>(p - point - 1);
    break;
  }
  long power = 0;
  bool negative = false;
  if (exponent != nullptr) {
    const char* p = exponent;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    for (; IsDigit(*p) && power < 100000; ++p) power = power * 10 + (*p - '0');
  }
  return magnitude + (negative ? -power : power) > 0;
}

}  // namespace

double LeadingDecimal(const char* token, std::size_t* used) noexcept {
  const char* p = token;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* digits = p;
  while (IsDigit(*p)) ++p;
  const char* point = p;
  bool any = p != digits;
  if (*p == '.') {
    ++p;
    const char* fraction = p;
    while (IsDigit(*p)) ++p;
    any = any || p != fraction;
  }
  if (!any) {
    if (used != nullptr) *used = 0;
    return std::numeric_limits<double>::quiet_NaN();
  }
  const char* mantissaEnd = p;
  const char* exponent = nullptr;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      exponent = p + 1;
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  if (used != nullptr) *used = static_cast<std::size_t>(p - token);
  double value = 0.0;
  const auto result = std::from_chars(digits, p, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range)
    value = Overflows(digits, point, mantissaEnd, exponent)
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  return negative ? -value : value;
}

}  // namespace qorvri::text
