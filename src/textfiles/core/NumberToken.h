// Conversion of an axis number token to its value, the same on every platform and in
// every locale.
#pragma once

#include <cstddef>

namespace qorvri::text {

// The leading decimal number of token (optional sign, digits, optional "." and fraction
// digits, optional exponent), as strtod reads it where the decimal separator is ".";
// what follows the number is ignored ("1,5" gives 1, "5ex" gives 5). Too large a value
// gives an infinity, too small a zero. A token that does not begin with a number gives
// a quiet NaN. With used, the number of characters of token the number took is stored
// there (0 for a NaN), so that a caller can tell "1,5" from "1".
double LeadingDecimal(const char* token, std::size_t* used = nullptr) noexcept;

// The same for a token of length characters (zero-terminated there), without a second
// scan of it where the number is an ordinary one.
double LeadingDecimal(const char* token, std::size_t length, std::size_t* used = nullptr) noexcept;

}  // namespace qorvri::text
