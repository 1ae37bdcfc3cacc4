// The one reader of every exchange text file: whole lines of at most 127 characters,
// white-space separated tokens of at most 31, and a line count for messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(_MSC_VER)
#  include <intrin.h>
#endif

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

// White space as the C library's "C" locale has it.
constexpr bool IsSpace(int c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// IsSpace for one byte of a block: every white space character lies at or below the
// space, so most characters are told apart with one comparison, and the rest by their
// bit in a mask of the six.
inline bool IsSpaceByte(char c) noexcept {
  constexpr std::uint64_t kSpaces = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') |
                                    (1ull << '\v') | (1ull << '\f') | (1ull << '\r');
  const auto u = static_cast<unsigned char>(c);
  return u <= ' ' && ((kSpaces >> u) & 1u) != 0;
}

// The number of bytes from p on, at most n, before the first white space. Eight bytes
// are tested at a time for one at or below the space (w - 0x21.. borrows into the top
// bit of exactly such bytes, and of none before the first); only a word that holds
// one is looked at byte by byte.
inline std::size_t NonSpaceRun(const char* p, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    const std::uint64_t low = (w - 0x2121212121212121ull) & ~w & 0x8080808080808080ull;
    if (low == 0) continue;
    std::size_t k = i;
    // The lowest byte marked is the first at or below the space, and mostly white space.
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_ARM64))
    unsigned long bit = 0;
    _BitScanForward64(&bit, low);
    k += bit / 8;
    if (IsSpace(static_cast<unsigned char>(p[k]))) return k;
    ++k;
#elif defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    k += static_cast<std::size_t>(__builtin_ctzll(low)) / 8;
    if (IsSpace(static_cast<unsigned char>(p[k]))) return k;
    ++k;
#endif
    for (; k < i + 8; ++k)
      if (IsSpaceByte(p[k])) return k;
  }
  while (i < n && !IsSpaceByte(p[i])) ++i;
  return i;
}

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

  // The next whole line, or the rest of the current one after a token. Inline, as it
  // runs for every line of every file. ReadLine<false> keeps no positions for a line
  // that lies whole in the block: a caller that reads a file through to its end that
  // way and counts its lines itself saves the bookkeeping; lineNumber() and
  // tokenColumn() then mean nothing.
  template <bool kPositions = true>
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

  // For a caller that reads the tokens of a line where they lie: the rest of the
  // current line up to its line feed (not zero-terminated: the line feed follows it),
  // when that line feed lies in the block; null when the block ends first, or at the
  // end of the file. Nothing is consumed.
  const char* RestOfLineInBlock(std::size_t& length) const noexcept {
    if (_next >= _filled) return nullptr;
    const char* begin = _block + _next;
    const void* feed = std::memchr(begin, '\n', _filled - _next);
    if (feed == nullptr) return nullptr;
    length = static_cast<std::size_t>(static_cast<const char*>(feed) - begin);
    return begin;
  }
  // Consumes that rest and its line feed. With tokensRead (the caller took tokens from
  // it), lineNumber() is then the number of that line, as after ReadToken.
  // SkipRestOfLine<false> keeps no positions, as ReadLine<false>.
  template <bool kPositions = true>
  void SkipRestOfLine(std::size_t length, bool tokensRead) noexcept {
    _next += length + 1;
    if constexpr (kPositions) {
      if (tokensRead) _lineNumber = _current;
      ++_current;
      _lineStart = _blockOffset + _next;
    }
  }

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

template <bool kPositions>
inline LineReader::Line LineReader::ReadLine() noexcept {
  // Most lines lie whole in the block: they are handed out where they are, the zero
  // written over their line end (which is consumed, so never read again).
  if (_next < _filled) {
    char* begin = _block + _next;
    auto* feed = static_cast<char*>(std::memchr(begin, '\n', _filled - _next));
    if (feed != nullptr) {
      std::size_t length = static_cast<std::size_t>(feed - begin);
      _next += length + 1;
      if constexpr (kPositions) {
        _lineNumber = _current;
        ++_current;
        _lineStart = _blockOffset + _next;
      }
      if (!kTextModeDropsCarriageReturn && length > 0 && begin[length - 1] == '\r') --length;
      if (length > kMaxLineLength) {
        _line = _text;
        _text[0] = '\0';
        _length = length;
        return Line::kTooLong;
      }
      begin[length] = '\0';
      _line = begin;
      _length = length;
      return Line::kText;
    }
  }
  return GatherLine();
}

}  // namespace qorvri::text
