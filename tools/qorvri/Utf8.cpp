// Reading narrow text as UTF-8.
#include "Utf8.h"

#include "Utf8CodePoint.h"

namespace qorvri::tool {

// Makes any bytes valid UTF-8 by copying well-formed sequences whole and re-encoding each other
// byte as a Latin-1 character.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
  return qorplatform::DecodeUtf8(text, i).length;
}

std::string ToValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length > 0) {
      out.append(text, i, length);
      i += length;
    } else {
      // A stray 0xE9 becomes the two bytes 0xC3 0xA9, and the loop moves on by one.
      qorplatform::AppendUtf8(static_cast<unsigned char>(text[i++]), out);
    }
  }
  return out;
}

}  // namespace qorvri::tool
