// The same-work floors of the file services.
#include "ContractFloors.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "QORHostFiles.h"
#include "QORHostSettings.h"

namespace qorvri::bench {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t kMaxLine = 127;
constexpr std::size_t kMaxToken = 31;

// The path as the library resolves it (a DL name turned into a directory when the host
// supports them, else a copy) and the file opened for reading: 0, or the status of a
// path that cannot be had (1) or a file that cannot be opened (2).
int OpenForReading(const char* path, File& file) {
  if (path == nullptr) return 1;
  const QORUnicodeString hostPath(path);
  std::unique_ptr<QORUnicodeString> resolved;
  if (QORVrdDevFlags::SupportDLName() != 0) {
    QORUnicodeString* real = nullptr;
    QORGetRealPath(hostPath, &real, 0);
    resolved.reset(real);
  } else {
    resolved.reset(new QORUnicodeString(hostPath));
  }
  if (!resolved) return 1;
  file.reset(std::fopen(resolved->ConvertToChar(), "r"));
  return file ? 0 : 2;
}

// Lines of a stream read in 8 KiB blocks, of any length. A line that lies inside the
// block is handed out in place, its line end overwritten by a zero; one across a block
// end is gathered apart. The carriage return before a line feed is not part of the line.
class Lines {
 public:
  enum Kind { kLine, kEnd, kError };
  explicit Lines(std::FILE* file) : _file(file) {}

  Kind Next(char*& line, std::size_t& length) {
    if (_next < _filled) {
      char* begin = _block + _next;
      auto* feed = static_cast<char*>(std::memchr(begin, '\n', _filled - _next));
      if (feed != nullptr) {
        std::size_t n = static_cast<std::size_t>(feed - begin);
        _next += n + 1;
        if (n > 0 && begin[n - 1] == '\r') --n;
        begin[n] = '\0';
        line = begin;
        length = n;
        return kLine;
      }
    }
    return Gather(line, length);
  }

 private:
  bool Fill() {
    _next = 0;
    _filled = std::fread(_block, 1, sizeof _block, _file);
    if (_filled == 0 && std::ferror(_file) != 0) _failed = true;
    return _filled > 0;
  }

  Kind Gather(char*& line, std::size_t& length) {
    _long.clear();
    bool any = false;
    bool feedFound = false;
    for (;;) {
      if (_next == _filled && !Fill()) {
        if (_failed) return kError;
        if (!any) return kEnd;
        break;
      }
      any = true;
      const char* begin = _block + _next;
      const std::size_t available = _filled - _next;
      const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', available));
      const std::size_t run = feed != nullptr ? static_cast<std::size_t>(feed - begin) : available;
      _long.append(begin, run);
      _next += run;
      if (feed != nullptr) {
        ++_next;
        feedFound = true;
        break;
      }
    }
    if (feedFound && !_long.empty() && _long.back() == '\r') _long.pop_back();
    line = _long.data();
    length = _long.size();
    return kLine;
  }

  std::FILE* _file;
  bool _failed = false;
  std::size_t _next = 0;
  std::size_t _filled = 0;
  char _block[8192];
  std::string _long;
};

template <std::size_t N>
bool Is(const char* line, std::size_t length, const char (&marker)[N]) {
  return length == N - 1 && std::memcmp(line, marker, N - 1) == 0;
}

// White space as the C locale has it: every such byte lies at or below the space.
bool IsSpace(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= ' ' && ((0x100003E00ull >> u) & 1u) != 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number token: one sign, then digits or a point and a digit, read as strtod reads
// its leading decimal number where the point is the separator; anything else is NaN.
// What from_chars cannot represent is an infinity above the largest double and a zero
// below the smallest.
double Number(const char* p, const char* end) {
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || !(IsDigit(*p) || (*p == '.' && p + 1 < end && IsDigit(p[1]))))
    return std::numeric_limits<double>::quiet_NaN();
  double value = 0.0;
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // strtod decides on the same digits, in the C locale the read holds.
    const std::string digits(p, result.ptr);
    value = std::strtod(digits.c_str(), nullptr);
    if (value != std::numeric_limits<double>::infinity()) value = 0.0;
  }
  return negative ? -value : value;
}

std::atomic<int> axisNameMode{-1};  // -1 undecided, 0 off, 1 on

int Decide(int wanted) {
  int mode = axisNameMode.load(std::memory_order_relaxed);
  if (mode == -1 && axisNameMode.compare_exchange_strong(mode, wanted)) return wanted;
  return mode;
}

void ReleaseRecords(int& count, QORRawCollPV& axes) {
  for (int i = 1; i <= count; ++i) delete[] static_cast<double*>(axes[i]);
  count = 0;
  axes.RemoveAll(QORCollec::ReleaseMemory);
}

// The read of GetAxis, in the locale the caller holds.
int ReadAxes(std::FILE* file, int& count, QORRawCollPV& axes, QORListValQORUnicodeString* names) {
  Lines lines(file);
  char* line = nullptr;
  std::size_t length = 0;
  bool inAxis = false;
  for (;;) {
    const Lines::Kind kind = lines.Next(line, length);
    if (kind == Lines::kError) return 2;
    if (kind == Lines::kEnd) return inAxis ? 3 : 0;
    if (length > kMaxLine) {
      if (inAxis) return 3;
      continue;
    }
    if (Is(line, length, "**axis")) {
      if (inAxis) return 3;
      std::unique_ptr<double[]> record(new double[12]);
      int numbers = 0;
      while (numbers < 12) {
        const Lines::Kind more = lines.Next(line, length);
        if (more == Lines::kError) return 2;
        if (more == Lines::kEnd) return 3;
        const char* p = line;
        const char* const end = line + length;
        for (;;) {
          while (p < end && IsSpace(*p)) ++p;
          if (p == end) break;
          // Mostly an ordinary number, read where it lies and then bounded; any other
          // token is measured first.
          const char* token = p;
          const char* digits = *p == '+' || *p == '-' ? p + 1 : p;
          double value = 0.0;
          const char* after = nullptr;
          if (digits < end &&
              (IsDigit(*digits) || (*digits == '.' && digits + 1 < end && IsDigit(digits[1])))) {
            const auto result = std::from_chars(digits, end, value, std::chars_format::general);
            if (result.ec == std::errc() && result.ptr - token <= static_cast<long>(kMaxToken) &&
                (result.ptr == end || IsSpace(*result.ptr))) {
              after = result.ptr;
              if (*token == '-') value = -value;
            }
          }
          if (after == nullptr) {
            while (p < end && !IsSpace(*p)) ++p;
            if (static_cast<std::size_t>(p - token) > kMaxToken) return 3;
            value = Number(token, p);
            after = p;
          }
          p = after;
          record[numbers++] = value;
          if (numbers == 12) {
            if (p != end) return 3;  // the twelfth number ends its line
            break;
          }
        }
      }
      axes.Append(record.release());
      ++count;
      inAxis = true;
    } else if (Is(line, length, "**endaxis")) {
      Decide(0);
      if (!inAxis) return 3;
      inAxis = false;
    } else if (length >= 5 && std::memcmp(line, "name\t", 5) == 0) {
      if (Decide(1) == 1 && names != nullptr)
        names->Append(QORUnicodeString(std::strrchr(line, '\t') + 1));
    } else if (inAxis) {
      return 3;
    }
  }
}

bool SpaceAtAnEnd(const char* text, std::size_t length) {
  return length > 0 && (text[0] == ' ' || text[length - 1] == ' ');
}

}  // namespace

int AttributesFloor(const QORUnicodeString& path, QORListValQORUnicodeString& names,
                    QORListValQORUnicodeString& values) {
  names.RemoveAll(QORCollec::ReleaseMemory);
  values.RemoveAll(QORCollec::ReleaseMemory);
  if (path.GetLengthInChar() == 0) return 1;
  QORRawCollPV copies;
  File f;
  if (const int status = OpenForReading(path.ConvertToChar(), f); status != 0) return status;
  Lines lines(f.get());
  char* line = nullptr;
  std::size_t length = 0;
  bool inBlock = false;
  int status = -1;
  while (status < 0) {
    const Lines::Kind kind = lines.Next(line, length);
    if (kind != Lines::kLine) {
      status = kind == Lines::kError ? 2 : inBlock ? 3 : 0;
    } else if (length > kMaxLine) {
      if (inBlock) status = 3;
    } else if (Is(line, length, "**attributes")) {
      if (inBlock) status = 3;
      inBlock = true;
    } else if (Is(line, length, "**endattributes")) {
      status = inBlock ? 0 : 3;
    } else if (inBlock) {
      auto* copy = static_cast<char*>(std::malloc(length + 1));
      std::memcpy(copy, line, length + 1);
      copies.Append(copy);
    }
  }
  const int count = copies.Size();
  int pairs = 0;
  for (int i = 1; i <= count; ++i) {
    char* copy = static_cast<char*>(copies[i]);
    char* tab = status == 0 ? std::strrchr(copy, '\t') : nullptr;
    if (tab != nullptr) {
      *tab = '\0';
      names.Append(QORUnicodeString(copy));
      values.Append(QORUnicodeString(tab + 1));
      ++pairs;
    }
    std::free(copy);
  }
  if (status != 0) return status;
  return count == 0 || pairs < count ? 1 : 0;
}

int AxisFloor(const QORUnicodeString& path, int& count, QORRawCollPV& axes,
              QORListValQORUnicodeString* names) {
  if (path.GetLengthInChar() == 0) return 1;
  const char* narrow = path.ConvertToChar();
  count = 0;
  if (names != nullptr) names->RemoveAll(QORCollec::ReleaseMemory);
  axes.RemoveAll(QORCollec::ReleaseMemory);
  File f;
  if (const int status = OpenForReading(narrow, f); status != 0) return status;
  const locale_t numeric = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const locale_t former = uselocale(numeric);
  const int status = ReadAxes(f.get(), count, axes, names);
  uselocale(former);
  freelocale(numeric);
  if (status != 0) ReleaseRecords(count, axes);
  if (status == 2 && names != nullptr) names->RemoveAll(QORCollec::ReleaseMemory);
  return status;
}

int WriterFloor(const QORListValQORUnicodeString& names, const QORListValQORUnicodeString& values,
                QORUnicodeString& path) {
  path = QORUnicodeString();
  const int count = names.Size();
  if (count == 0 || values.Size() != count) return 6;
  const char* directory = QORGetTempDirectory();
  if (directory == nullptr) directory = QORGetEnv("QORTemp");
  char made[QOR_MAX_PATH] = {};
  QORMakePath(directory, "ExternalProperties.txt", made);
  const QORUnicodeString madePath(made);
  std::unique_ptr<QORUnicodeString> resolved;
  if (QORVrdDevFlags::SupportDLName() != 0) {
    QORUnicodeString* real = nullptr;
    QORGetRealPath(madePath, &real, 0);
    resolved.reset(real);
  } else {
    resolved.reset(new QORUnicodeString(madePath));
  }
  if (!resolved) return 6;
  static std::mutex lock;
  const std::lock_guard<std::mutex> hold(lock);
  int fd = -1;
  do {
    fd = ::open(resolved->ConvertToChar(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                0600);
  } while (fd < 0 && errno == EINTR);
  resolved.reset();
  if (fd < 0) return 5;
  struct stat found {};
  const int flags = ::fcntl(fd, F_GETFL);
  int truncated = -1;
  if (::fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && found.st_uid == ::geteuid() &&
      found.st_nlink == 1 && flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    do truncated = ::ftruncate(fd, 0);
    while (truncated != 0 && errno == EINTR);
  }
  if (truncated != 0) {
    ::close(fd);
    return 5;
  }
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) {
    ::close(fd);
    return 5;
  }
  bool failed = false;
  for (int i = 1; !failed && i <= count; ++i) {
    const char* name = names[i].ConvertToChar();
    const char* value = values[i].ConvertToChar();
    iovec line[] = {{const_cast<char*>(name), std::strlen(name)},
                    {const_cast<char*>("\t"), 1},
                    {const_cast<char*>(value), std::strlen(value)},
                    {const_cast<char*>("\n"), 1}};
    // The whole line goes out before the next: a short or interrupted write goes on.
    int first = 0;
    while (first < 4 && !failed) {
      if (line[first].iov_len == 0) {
        ++first;
        continue;
      }
      const ssize_t written = ::writev(fd, line + first, 4 - first);
      if (written < 0) {
        failed = errno != EINTR;
        continue;
      }
      auto left = static_cast<std::size_t>(written);
      while (first < 4 && left >= line[first].iov_len) left -= line[first++].iov_len;
      if (first < 4) {
        line[first].iov_base = static_cast<char*>(line[first].iov_base) + left;
        line[first].iov_len -= left;
      }
    }
    for (int test = 0; test < 2; ++test) {
      const QORTrace* trace = DebugTrace;
      if (trace != nullptr && trace->_State != nullptr && *trace->_State != 0)
        DebugTrace->TraPrint(test == 0 ? " AttrName  : %s\t" : " AttrValue : %s\n",
                             test == 0 ? name : value);
    }
  }
  errno = 0;
  if (std::fclose(file) != 0 && errno != EINTR) failed = true;
  if (failed) return 5;
  path = madePath;
  return 0;
}

void CorrespondenceFloor::Add(QORUnicodeString&& key, QORUnicodeString&& target) {
  _keys.Append(std::move(key));
  _targets.Append(std::move(target));
  _index.emplace(_keys[_keys.Size()].ConvertToChar(), _keys.Size());  // the first one wins
}

bool CorrespondenceFloor::Load() {
  const char* variable = QORGetEnv("TALVEXATTRIBUTECORRESPONDENCE");
  if (variable == nullptr) return false;
  File f;
  if (OpenForReading(variable, f) != 0) return false;
  Lines lines(f.get());
  const QORUnicodeChar space(' ');
  const QORUnicodeString tabString(QORUnicodeChar('\t'), 1);
  char* text = nullptr;
  std::size_t length = 0;
  for (;;) {
    const Lines::Kind kind = lines.Next(text, length);
    if (kind != Lines::kLine) return kind == Lines::kEnd;
    if (length > kMaxLine) continue;
    length = std::strlen(text);  // the host string ends at a NUL byte
    if (length == 0) continue;
    QORUnicodeString line(text);
    if (SpaceAtAnEnd(text, length)) {
      line = line.Strip(QORStripBoth, space);
      if (line.GetLengthInChar() == 0) continue;
    }
    const int tab = line.FindPosition(tabString, 0);
    if (tab <= 0) continue;
    QORUnicodeString key = line.SubString(0, tab);
    QORUnicodeString target = line.SubString(tab + 1, line.GetLengthInChar() - tab - 1);
    const char* narrow = target.ConvertToChar();
    if (SpaceAtAnEnd(narrow, std::strlen(narrow))) target = target.Strip(QORStripBoth, space);
    key.ToUpper();
    Add(std::move(key), std::move(target));
  }
}

bool CorrespondenceFloor::LoadObvious(const char* path) {
  File f(std::fopen(path, "r"));
  if (!f) return false;
  const QORUnicodeChar space(' ');
  const QORUnicodeString tabString(QORUnicodeChar('\t'), 1);
  char buffer[128];
  while (std::fgets(buffer, sizeof buffer, f.get()) != nullptr) {
    std::size_t n = std::strlen(buffer);
    if (n > 0 && buffer[n - 1] == '\n') buffer[--n] = '\0';
    if (n > 0 && buffer[n - 1] == '\r') buffer[--n] = '\0';
    const QORUnicodeString line = QORUnicodeString(buffer).Strip(QORStripBoth, space);
    if (line.GetLengthInChar() == 0) continue;
    const int tab = line.FindPosition(tabString, 0);
    if (tab <= 0) continue;
    QORUnicodeString key = line.SubString(0, tab);
    QORUnicodeString target =
        line.SubString(tab + 1, line.GetLengthInChar() - tab - 1).Strip(QORStripBoth, space);
    key.ToUpper();
    Add(std::move(key), std::move(target));
  }
  return true;
}

void CorrespondenceFloor::Lookup(const QORUnicodeString& name, QORUnicodeString& out) const {
  static const QORUnicodeString backslash(QORUnicodeChar('\\'), 1);
  const int at = name.SearchSubString(backslash, 0, QORSearchLast);
  QORUnicodeString base =
      at < 0 ? QORUnicodeString() : name.SubString(at + 1, name.GetLengthInChar() - at - 1);
  QORUnicodeString key(at < 0 ? name : base);
  key.ToUpper();
  const auto found = _index.find(key.ConvertToChar());
  if (found != _index.end())
    out = _targets[found->second];
  else if (at >= 0)
    out = std::move(base);
  else if (&out != &name)
    out = name;
}

}  // namespace qorvri::bench
