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

// A file name as the reports show it, so that it can be opened again: as it is when it is
// valid UTF-8 without control characters, else in double quotes with "\\", "\"", "\t",
// "\n", "\r" and "\xHH" for every other control character and every byte that is not
// UTF-8 (as git quotes such names), never re-encoded as another valid name.
std::string ShownName(const std::string& name);

}  // namespace qorvri::tool
