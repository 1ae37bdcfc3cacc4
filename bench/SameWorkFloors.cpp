// The same-work floors of the benchmarks.
#include "SameWorkFloors.h"

#include <sys/uio.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

#include "QORHostSettings.h"

namespace qorvri::bench {
namespace {

// unique_ptr calls this only for a non-null pointer, so a failed fopen needs no cleanup, while
// each early return of the readers below closes the stream.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A line of 127 characters is accepted and one of 128 stops the reading. Inside BlockLines the
// template parameter of the same name hides this constant.
constexpr size_t kMaxLine = 127;
// Lines of numbers may be longer: twelve numbers of up to 31 characters on one line.
constexpr size_t kMaxNumbersLine = size_t{12} * 32;

// Lines of a stream read in 8 KiB blocks. A line that lies inside the block is handed
// out in place (its line end overwritten by the zero); only a line across a block end
// is gathered in a buffer of its own.
template <size_t kMaxLine>
class BlockLines {
 public:
  // The stream is borrowed: it must stay open as long as this object reads, and the caller closes
  // it.
  explicit BlockLines(std::FILE* file) : _file(file) {}

  // The next line without its line end, zero-terminated and writable; false at the end
  // of the file, or on a line longer than kMaxLine characters.
  bool Next(char*& line, size_t& length) {
    // Refill only when the block is used up; bytes still left may be the start of a line, which
    // Gather has to copy before they are overwritten.
    if (_next == _filled && !Fill()) return false;
    char* begin = _block + _next;
    auto* feed = static_cast<char*>(std::memchr(begin, '\n', _filled - _next));
    if (feed != nullptr) {
      size_t n = static_cast<size_t>(feed - begin);
      // Step past the line feed before n shrinks for a carriage return. For "ab\r\n" at the start
      // of the block, n is 3 and _next becomes 4; then n drops to 2 and the zero lands on the
      // '\r'.
      _next += n + 1;
      if (n > 0 && begin[n - 1] == '\r') --n;
      begin[n] = '\0';
      line = begin;
      length = n;
      return n <= kMaxLine;
    }
    return Gather(line, length);
  }

 private:
  // Replaces the whole block, so earlier in-place lines are lost and unread bytes must have been
  // taken out first. A count of zero, at the end or on a read error, leaves both positions at 0,
  // and a later Next tries again.
  bool Fill() {
    _next = 0;
    _filled = std::fread(_block, 1, sizeof _block, _file);
    return _filled > 0;
  }

  // Joins the pieces of a line that runs past the block. Next calls it with at least one unread
  // byte, so a file that ends in a line feed yields no extra empty line.
  bool Gather(char*& line, size_t& length) {
    size_t n = 0;
    for (;;) {
      const char* begin = _block + _next;
      const size_t available = _filled - _next;
      const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', available));
      const size_t run = feed != nullptr ? static_cast<size_t>(feed - begin) : available;
      // One character beyond the limit is let through because it may be the '\r' of the line end:
      // 127 characters and a '\r' make 128. If it turns out to be text, the check after the loop
      // refuses the line.
      if (n + run > kMaxLine + 1) return false;
      std::memcpy(_line + n, begin, run);
      n += run;
      _next += run;
      if (feed != nullptr) {
        ++_next;
        break;
      }
      if (!Fill()) break;  // a last line without a line feed
    }
    if (n > 0 && _line[n - 1] == '\r') --n;
    if (n > kMaxLine) return false;
    _line[n] = '\0';
    line = _line;
    length = n;
    return true;
  }

  std::FILE* _file;
  size_t _next = 0;
  size_t _filled = 0;
  char _block[8192];
  char _line[kMaxLine + 2];
};

// N counts the literal's closing zero, so "**axis" has N = 7 and six characters are compared.
// Testing the length first makes this a match of the whole line, not of a prefix.
template <size_t N>
bool Is(const char* line, size_t length, const char (&marker)[N]) {
  return length == N - 1 && std::memcmp(line, marker, N - 1) == 0;
}

// No line feed here, since BlockLines has removed it; a '\r' inside a line can still occur, as
// only one before the line end is dropped.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Appends to the lists without emptying them. The result is ok only when the end marker follows a
// start marker; otherwise the pairs read so far stay in the lists.
FloorResult ReadAttributesHostDirect(const char* path, QORListValQORUnicodeString& names,
                                     QORListValQORUnicodeString& values) {
  FloorResult result;
  File f(std::fopen(path, "r"));
  if (!f) return result;
  BlockLines<kMaxLine> lines(f.get());
  char* line = nullptr;
  size_t length = 0;
  bool inBlock = false;
  while (lines.Next(line, length)) {
    if (Is(line, length, "**attributes")) {
      inBlock = true;
    } else if (Is(line, length, "**endattributes")) {
      result.ok = inBlock;
      break;
    } else if (inBlock) {
      // Splits at the last tab, so "a\tb\tc" gives the name "a\tb" and the value "c". Lines
      // without a tab are skipped.
      auto* tab = static_cast<char*>(memrchr(line, '\t', length));
      if (tab == nullptr) continue;
      *tab = '\0';
      names.Append(QORUnicodeString(line));
      values.Append(QORUnicodeString(tab + 1));
      ++result.records;
    }
  }
  return result;
}

FloorResult ReadAxisHost(const char* path, QORRawCollPV& axes, QORListValQORUnicodeString& names) {
  FloorResult result;
  names.RemoveAll(QORCollec::ReleaseMemory);
  axes.RemoveAll(QORCollec::ReleaseMemory);
  File f(std::fopen(path, "r"));
  if (!f) return result;
  BlockLines<kMaxNumbersLine> lines(f.get());
  char* line = nullptr;
  size_t length = 0;
  bool inAxis = false;
  while (lines.Next(line, length)) {
    if (Is(line, length, "**axis")) {
      // A second start marker before the end marker fails the read. Axes already appended stay in
      // the list for the caller to release.
      if (inAxis) return result;
      std::unique_ptr<double[]> record(new double[12]);
      int numbers = 0;
      // The twelve numbers may be spread over several lines, with blank lines between them.
      while (numbers < 12) {
        if (!lines.Next(line, length)) return result;
        const char* p = line;
        const char* end = line + length;
        for (;;) {
          while (p < end && IsBlank(*p)) ++p;
          if (p == end) break;
          if (numbers == 12) return result;  // text after the twelfth number
          if (*p == '+') ++p;
          // from_chars leaves the value untouched when it cannot convert, so "abc" is stored as
          // NaN and still counts as a number. For "1.5x" the 1.5 is kept and the rest of the token
          // skipped.
          double value = std::numeric_limits<double>::quiet_NaN();
          p = std::from_chars(p, end, value).ptr;
          record[numbers++] = value;
          while (p < end && !IsBlank(*p)) ++p;
        }
      }
      for (int k = 0; k < 12; ++k) result.checksum += record[k];
      // Until here the unique_ptr frees a half-read record on an early return; from now on the raw
      // pointer in the list is its only owner.
      axes.Append(record.release());
      ++result.records;
      inAxis = true;
    } else if (Is(line, length, "**endaxis")) {
      if (!inAxis) return result;
      inAxis = false;
    } else if (length >= 5 && std::memcmp(line, "name\t", 5) == 0) {
      // Takes the text after the last tab; the matched prefix contains one, so strrchr finds it.
      names.Append(QORUnicodeString(std::strrchr(line, '\t') + 1));
    } else if (inAxis) {
      return result;
    }
  }
  // A file that ends inside an axis fails, while one without axes succeeds with no records.
  result.ok = !inAxis;
  return result;
}

bool WriteHostFloor(const char* path, const QORListValQORUnicodeString& names,
                    const QORListValQORUnicodeString& values) {
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) return false;
  bool ok = true;
  int traced = 0;
  // The host lists count from 1. The size of names drives the loop, so values needs at least as
  // many entries.
  for (int i = 1, n = names.Size(); ok && i <= n; ++i) {
    const char* name = names[i].ConvertToChar();
    const char* value = values[i].ConvertToChar();
    // One writev of the line's four pieces, as the writer makes it.
    iovec line[] = {{const_cast<char*>(name), std::strlen(name)},
                    {const_cast<char*>("\t"), 1},
                    {const_cast<char*>(value), std::strlen(value)},
                    {const_cast<char*>("\n"), 1}};
    // The 2 is for the tab and the line feed: "ab" and "xyz" make 7 bytes. A shorter count from
    // writev ends the loop as a failure.
    const ssize_t size = static_cast<ssize_t>(line[0].iov_len + line[2].iov_len + 2);
    ok = ::writev(fileno(f), line, 4) == size;
    for (int test = 0; test < 2; ++test) {
      const QORTrace* trace = DebugTrace;
      if (trace != nullptr && trace->_State != nullptr && *trace->_State != 0) ++traced;
    }
  }
  // fclose comes first in the condition so that the stream is closed even when a write has failed.
  return std::fclose(f) == 0 && ok && traced == 0;
}

void ReplaceSlashesFloor(QORUnicodeString& path) {
  std::string text = path.ConvertToChar();
  // One character for one, so the length stays the same and "a//b" gets two backslashes.
  for (char& c : text)
    if (c == '/') c = '\\';
  path = text.c_str();
}

}  // namespace qorvri::bench
