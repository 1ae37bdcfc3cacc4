// The shared line and token reader.
#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace qorvri::text {

bool LineReader::Fill() noexcept {
  if (_failed || _atEnd) return false;
  _blockOffset += _filled;
  _next = 0;
  _filled = std::fread(_block, 1, sizeof _block, _file);
  if (_filled > 0) return true;
  // Only a failed stream ends with an error; what was read before it has been handed out.
  if (std::ferror(_file) != 0)
    _failed = true;
  else
    _atEnd = true;
  return false;
}

int LineReader::Get() noexcept {
  if (_next == _filled && !Fill()) return EOF;
  const int c = static_cast<unsigned char>(_block[_next++]);
  if (c == '\n') {
    ++_current;
    _lineStart = _blockOffset + _next;
  }
  return c;
}

void LineReader::Unget(int c) noexcept {
  if (c == EOF || _next == 0) return;
  --_next;
  if (c == '\n') --_current;
}

LineReader::Line LineReader::ReadLine() noexcept {
  // Most lines lie whole in the block: they are handed out where they are, the zero
  // written over their line end (which is consumed, so never read again).
  if (_next < _filled) {
    char* begin = _block + _next;
    auto* feed = static_cast<char*>(std::memchr(begin, '\n', _filled - _next));
    if (feed != nullptr) {
      std::size_t length = static_cast<std::size_t>(feed - begin);
      _lineNumber = _current;
      _next += length + 1;
      ++_current;
      _lineStart = _blockOffset + _next;
      if (!kTextModeDropsCarriageReturn && length > 0 && begin[length - 1] == '\r') --length;
      if (length > kMaxLineLength) {
        _line = _text;
        _text[0] = '\0';
        _length = 0;
        return Line::kTooLong;
      }
      begin[length] = '\0';
      _line = begin;
      _length = length;
      return Line::kText;
    }
  }
  // A line across the end of the block is gathered in a buffer of its own.
  _line = _text;
  _length = 0;
  _text[0] = '\0';
  const long start = _current;
  std::size_t length = 0;
  char last = 0;
  bool any = false;
  bool lineFeed = false;
  for (;;) {
    if (_next == _filled && !Fill()) {
      if (_failed) return Line::kReadError;
      if (!any) return Line::kEnd;
      break;
    }
    if (!any) _lineNumber = start;
    any = true;
    // The rest of the line within this block, up to its line feed.
    const char* begin = _block + _next;
    const std::size_t available = _filled - _next;
    const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', available));
    const std::size_t run = feed != nullptr ? static_cast<std::size_t>(feed - begin) : available;
    // Keep one character more than a line may hold: a 128th character that is the
    // carriage return of "\r\n" still leaves a line of 127.
    if (length < sizeof _text - 1)
      std::memcpy(_text + length, begin, std::min(run, sizeof _text - 1 - length));
    if (run > 0) last = begin[run - 1];
    length += run;
    _next += run;
    if (feed != nullptr) {
      ++_next;
      ++_current;
      _lineStart = _blockOffset + _next;
      lineFeed = true;
      break;
    }
  }
  if (!kTextModeDropsCarriageReturn && lineFeed && length > 0 && last == '\r') --length;
  if (length > kMaxLineLength) {
    _text[0] = '\0';
    return Line::kTooLong;
  }
  _text[length] = '\0';
  _length = length;
  return Line::kText;
}

LineReader::Token LineReader::ReadToken() noexcept {
  _token[0] = '\0';
  int c = 0;
  do {
    c = Get();
  } while (c != EOF && IsSpace(c));
  if (c == EOF) return _failed ? Token::kReadError : Token::kEnd;
  _lineNumber = _current;
  _tokenColumn = static_cast<long>(_blockOffset + _next - _lineStart);  // _next is past c
  std::size_t length = 0;
  while (c != EOF && !IsSpace(c)) {
    if (length == kMaxTokenLength) return Token::kTooLong;
    _token[length++] = static_cast<char>(c);
    c = Get();
  }
  _token[length] = '\0';
  if (c == EOF) {
    if (_failed) return Token::kReadError;
  } else {
    Unget(c);
  }
  return Token::kText;
}

}  // namespace qorvri::text
