// The one reader of every exchange text file: whole lines of at most 127 characters,
// white-space separated tokens of at most 31, and a line count for messages.
#pragma once

#include <cstddef>
#include <cstdio>

namespace qorvri::text {

// Characters a whole line may hold, its line end not counted.
constexpr std::size_t kMaxLineLength = 127;
// Characters a number token may hold.
constexpr std::size_t kMaxTokenLength = 31;
// The bytes the reader takes from the stream at a time.
constexpr std::size_t kReadBlockSize = 8192;

// Whether the C runtime's text mode already gives each "\r\n" of a file as "\n". It
// does on Windows, so what the reader sees of a carriage return there is the file's
// own and stays; elsewhere text mode changes nothing and the reader drops it.
#if defined(_WIN32)
constexpr bool kTextModeDropsCarriageReturn = true;
#else
constexpr bool kTextModeDropsCarriageReturn = false;
#endif

// Reads one stream opened in text mode; it does not own the stream, but reads it ahead
// in blocks of its own, so the stream is not to be read around it. A line ends at a
// line feed, and the one carriage return right before the line feed is not part of it
// (whether the runtime or the reader drops it, the same bytes give the same lines); a
// last line without a line feed is a line too. A read error is told apart from the end
// of file.
class LineReader {
 public:
  enum class Line {
    kText,      // text() holds the line
    kTooLong,   // the line held more than kMaxLineLength characters; it was consumed whole,
                // text() is empty and length() says how long it was
    kEnd,       // end of file, nothing read
    kReadError  // the stream failed
  };
  enum class Token {
    kText,      // token() holds the token
    kTooLong,   // more than kMaxTokenLength characters (the rest of it is left unread)
    kEnd,       // end of file before any token character
    kReadError  // the stream failed
  };

  explicit LineReader(std::FILE* file) noexcept : _file(file) {}
  // Reads the stream after the first size bytes of it (at most the size of a block),
  // which the caller read already and gives in start.
  LineReader(std::FILE* file, const char* start, std::size_t size) noexcept;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next whole line, or the rest of the current one after a token.
  Line ReadLine() noexcept;
  // Skips white space and line ends, then reads a run of other characters. The
  // character that ended the token stays unread, so ReadLine then gives the rest of
  // the token's line.
  Token ReadToken() noexcept;

  // The line read last, zero-terminated (a NUL byte in the file ends it early); valid
  // until the next read.
  const char* text() const noexcept { return _line; }
  // Its length in characters, NUL bytes included (of a kTooLong line: its whole length).
  std::size_t length() const noexcept { return _length; }
  const char* token() const noexcept { return _token; }
  // The length of the last token read, kText only (a NUL byte in it counts).
  std::size_t tokenLength() const noexcept { return _tokenLength; }
  // The number (from 1) of the line that held the last line or token read; at the end
  // of the file, the number of the last line.
  long lineNumber() const noexcept { return _lineNumber; }
  // The column (from 1, in bytes) of the first character of the last token read.
  long tokenColumn() const noexcept { return _tokenColumn; }
  // After kReadError, the errno of the failed read (an interrupted read is no error).
  int error() const noexcept { return _error; }

 private:
  // Refills the block; false at the end of the file or when the stream failed.
  bool Fill() noexcept;
  // ReadLine for a line that does not lie whole in the block.
  Line GatherLine() noexcept;
  // ReadToken for a token that does not lie whole in the block or is too long.
  Token ReadTokenAcrossBlocks() noexcept;

  std::FILE* _file;
  bool _failed = false;
  bool _atEnd = false;
  int _error = 0;
  std::size_t _next = 0;  // the next unread character of the block
  std::size_t _filled = 0;
  char _block[kReadBlockSize];
  std::size_t _blockOffset = 0;  // the file offset of _block[0]
  std::size_t _lineStart = 0;    // the file offset of the first character of line _current
  long _current = 1;             // the line of the next character
  long _tokenColumn = 0;
  long _lineNumber = 0;
  std::size_t _length = 0;
  const char* _line = _text;            // in the block, or _text
  char _text[kMaxLineLength + 2] = {};  // one more to tell a 128th character from "\r\n"
  std::size_t _tokenLength = 0;
  char _token[kMaxTokenLength + 1] = {};
};

// White space as the C library's "C" locale has it.
constexpr bool IsSpace(int c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace qorvri::text
