// The shared line and token reader.
#include "LineReader.h"

namespace qorvri::text {

namespace {

#if defined(_WIN32)
inline int GetChar(std::FILE* f) noexcept { return _getc_nolock(f); }
#else
inline int GetChar(std::FILE* f) noexcept { return getc_unlocked(f); }
#endif

}  // namespace

int LineReader::Get() noexcept {
  const int c = GetChar(_file);
  if (c == '\n') ++_current;
  return c;
}

void LineReader::Unget(int c) noexcept {
  if (std::ungetc(c, _file) != EOF && c == '\n') --_current;
}

LineReader::Line LineReader::ReadLine() noexcept {
  _length = 0;
  _text[0] = '\0';
  const long start = _current;
  std::size_t length = 0;
  int last = 0;
  bool any = false;
  bool lineFeed = false;
  for (;;) {
    const int c = Get();
    if (c == EOF) {
      if (std::ferror(_file) != 0) return Line::kReadError;
      if (!any) return Line::kEnd;
      break;
    }
    if (!any) _lineNumber = start;
    any = true;
    if (c == '\n') {
      lineFeed = true;
      break;
    }
    // Keep one character more than a line may hold: a 128th character that is the
    // carriage return of "\r\n" still leaves a line of 127.
    if (length < sizeof _text - 1) _text[length] = static_cast<char>(c);
    ++length;
    last = c;
  }
  if (lineFeed && length > 0 && last == '\r') --length;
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
  if (c == EOF) return std::ferror(_file) != 0 ? Token::kReadError : Token::kEnd;
  _lineNumber = _current;
  std::size_t length = 0;
  while (c != EOF && !IsSpace(c)) {
    if (length == kMaxTokenLength) return Token::kTooLong;
    _token[length++] = static_cast<char>(c);
    c = Get();
  }
  _token[length] = '\0';
  if (c == EOF) {
    if (std::ferror(_file) != 0) return Token::kReadError;
  } else {
    Unget(c);
  }
  return Token::kText;
}

}  // namespace qorvri::text
