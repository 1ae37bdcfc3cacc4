// Reading narrow text as UTF-8.
#include "Utf8.h"

#include "Utf8CodePoint.h"

namespace qorvri::tool {

// Divides narrow text into UTF-8 sequences and stray bytes, and makes valid or readable text of
// both. Utf8SequenceLength gives 0 where no valid sequence starts; the other two functions then
// move on by one byte, so their loops end on any input.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
  return qorvri::platform::DecodeUtf8(text, i).length;
}

std::string ToValidUtf8(const std::string& text) {
  // Text that is ASCII throughout (most of a report) is valid as it is.
  bool ascii = true;
  for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length > 0) {
      out.append(text, i, length);
      i += length;
    } else {
      // A stray byte becomes the character of that value: 0xE9 alone is written as the two bytes
      // C3 A9.
      qorvri::platform::AppendUtf8(static_cast<unsigned char>(text[i++]), out);
    }
  }
  return out;
}

std::string ShownName(const std::string& name) {
  bool plain = !name.empty() && name.front() != '"';
  for (size_t i = 0; i < name.size() && plain;) {
    const auto u = static_cast<unsigned char>(name[i]);
    const size_t length = Utf8SequenceLength(name, i);
    plain = length > 0 && u >= 0x20 && u != 0x7F;
    i += length > 0 ? length : 1;
  }
  // A backslash alone does not call for quotes, so a\b is returned bare; it is doubled only inside
  // a quoted name.
  if (plain) return name;
  std::string shown = "\"";
  for (size_t i = 0; i < name.size();) {
    const char c = name[i];
    const auto u = static_cast<unsigned char>(c);
    const size_t length = Utf8SequenceLength(name, i);
    // Longer sequences are copied whole first, so the tests below see only ASCII and stray bytes.
    if (length > 1) {
      shown.append(name, i, length);
      i += length;
      continue;
    }
    ++i;
    if (c == '\\' || c == '"') {
      shown += '\\';
      shown += c;
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (length == 0 || u < 0x20 || u == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[u >> 4];
      shown += kHex[u & 0xF];
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

}  // namespace qorvri::tool
