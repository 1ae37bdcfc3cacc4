// Byte columns as character columns.
#include "Columns.h"

#include <cstdio>
#include <string_view>

#include "Utf8CodePoint.h"

namespace qorvri::tool {

ColumnMap::ColumnMap(const std::string& path) : _path(path) {}

bool ColumnMap::Peek(char& c) {
  if (_at == _size) {
    if (_file == nullptr) return false;
    _size = std::fread(_buffer, 1, sizeof _buffer, _file.get());
    _at = 0;
    if (_size == 0) return false;
  }
  c = _buffer[_at];
  return true;
}

bool ColumnMap::Next(char& c) {
  if (!Peek(c)) return false;
  ++_at;
  return true;
}

long ColumnMap::CharacterColumn(long line, long column) {
  if (line <= 0 || column <= 1) return column;
  // Opened when a column first needs it: most problems are at column 1, most files have
  // none.
  if (!_opened) {
    _opened = true;
    _file = OpenFile(_path, "rb");
  }
  if (_file == nullptr) return column;
  char c = 0;
  // To the start of the line.
  while (_line < line) {
    if (!Next(c)) return column;  // past the end: nothing to count
    if (c == '\n') {
      ++_line;
      _prefix.clear();
      _atEnd = false;
    }
  }
  const auto wanted = static_cast<std::size_t>(column - 1);
  while (_prefix.size() < wanted && !_atEnd && Peek(c)) {
    if (c == '\n') {
      _atEnd = true;
      break;
    }
    _prefix += c;
    ++_at;
  }
  // The characters of the bytes before the column; any past the line's end count one
  // each.
  const std::string_view bytes(_prefix.data(), _prefix.size() < wanted ? _prefix.size() : wanted);
  long characters = 0;
  for (std::size_t i = 0; i < bytes.size(); ++characters) {
    const std::size_t length = qorvri::platform::DecodeUtf8(bytes, i).length;
    i += length > 0 ? length : 1;
  }
  return characters + static_cast<long>(wanted - bytes.size()) + 1;
}

}  // namespace qorvri::tool
