// Conversion of an axis number token to its value, the same on every platform and in
// every locale.
#pragma once

namespace qorvri::text {

// The leading decimal number of token (optional sign, digits, optional "." and fraction
// digits, optional exponent), as strtod reads it where the decimal separator is ".";
// what follows the number is ignored ("1,5" gives 1, "5ex" gives 5). Too large a value
// gives an infinity, too small a zero. A token that does not begin with a number gives
// a quiet NaN.
double LeadingDecimal(const char* token) noexcept;

}  // namespace qorvri::text
