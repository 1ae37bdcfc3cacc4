// The shared line and token reader.
#include "LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "RetryingIo.h"
#include "SharedFile.h"

namespace qorvri::text {

LineReader::LineReader(std::FILE* file, const char* start, std::size_t size) noexcept
    : _file(file) {
  _filled = std::min(size, sizeof _block);
  std::memcpy(_block, start, _filled);
}

bool LineReader::Fill() noexcept {
  if (_failed || _atEnd) return false;
  _blockOffset += _filled;
  _next = 0;
  // A read that a signal interrupted goes on; it is no error.
  _filled = qorvri::platform::ReadFully(_file, _block, sizeof _block);
  if (_filled > 0) return true;
  // Only a failed stream ends with an error; what was read before it has been handed out.
  if (std::ferror(_file) != 0) {
    _failed = true;
    _error = BusyOrError(errno);  // a locked range of the file may be let go
  } else
    _atEnd = true;
  return false;
}

// Kept apart from ReadLine, so that its inline common case needs no registers saved for
// the loop below.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
LineReader::Line
LineReader::GatherLine() noexcept {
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
    _length = length;
    return Line::kTooLong;
  }
  _text[length] = '\0';
  _length = length;
  return Line::kText;
}

LineReader::Token LineReader::ReadToken() noexcept {
  // Mostly the white space before a token and the token itself lie in the block, and
  // the token is not too long.
  std::size_t next = _next;
  while (next < _filled && IsSpaceByte(_block[next])) {
    if (_block[next++] == '\n') {
      ++_current;
      _lineStart = _blockOffset + next;
    }
  }
  _next = next;
  if (next < _filled) {
    const char* begin = _block + next;
    const std::size_t available = _filled - next;
    const std::size_t run = NonSpaceRun(begin, available);
    if (run < available && run <= kMaxTokenLength) {
      _lineNumber = _current;
      _tokenColumn = static_cast<long>(_blockOffset + next + 1 - _lineStart);
      std::memcpy(_token, begin, run);
      _token[run] = '\0';
      _tokenLength = run;
      _next = next + run;
      return Token::kText;
    }
  }
  return ReadTokenAcrossBlocks();
}

// ReadToken where the block ends before the token does, or the token is too long; apart,
// as GatherLine is.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
LineReader::Token
LineReader::ReadTokenAcrossBlocks() noexcept {
  _token[0] = '\0';
  _tokenLength = 0;
  // White space and line ends, scanned in the block.
  for (;;) {
    if (_next == _filled && !Fill()) return _failed ? Token::kReadError : Token::kEnd;
    while (_next < _filled && IsSpaceByte(_block[_next])) {
      if (_block[_next++] == '\n') {
        ++_current;
        _lineStart = _blockOffset + _next;
      }
    }
    if (_next < _filled) break;
  }
  _lineNumber = _current;
  _tokenColumn = static_cast<long>(_blockOffset + _next + 1 - _lineStart);
  // The token, in runs up to the end of the block; the white space that ends it stays
  // unread.
  std::size_t length = 0;
  for (;;) {
    const char* begin = _block + _next;
    const std::size_t available = _filled - _next;
    const std::size_t run = NonSpaceRun(begin, available);
    if (length + run > kMaxTokenLength) {
      // Consumed up to the first character too many, as a character-wise read stops.
      std::memcpy(_token + length, begin, kMaxTokenLength - length);
      _next += kMaxTokenLength - length + 1;
      return Token::kTooLong;
    }
    std::memcpy(_token + length, begin, run);
    length += run;
    _next += run;
    if (run < available) break;
    if (!Fill()) {
      if (_failed) {
        _token[length] = '\0';
        return Token::kReadError;
      }
      break;
    }
  }
  _token[length] = '\0';
  _tokenLength = length;
  return Token::kText;
}

}  // namespace qorvri::text
