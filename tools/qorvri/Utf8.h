// Reading narrow text as UTF-8: the files people write may hold Latin-1 bytes too.
#pragma once

#include <cstddef>
#include <string>

namespace qorvri::tool {

// Length of the valid UTF-8 sequence that starts at text[i], or 0 when there is none.
size_t Utf8SequenceLength(const std::string& text, size_t i);

// text with every byte that is not part of a valid UTF-8 sequence replaced by the
// Latin-1 character of that byte, so nothing is lost and the result is valid UTF-8.
std::string ToValidUtf8(const std::string& text);

}  // namespace qorvri::tool
