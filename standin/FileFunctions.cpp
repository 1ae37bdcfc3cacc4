// The stand-in's stat, identity, copy and document search functions, and the control
// surface's overrides of them. Paths are narrow UTF-8 text; on Windows they reach the
// system as UTF-16 through the wide functions.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "FileOverrides.h"
#include "FileSystemPath.h"
#include "QORHostFiles.h"
#include "RetryingIo.h"
#include "StandinState.h"
#include "Utf8Wide.h"

#if defined(_WIN32)
#  include "WindowsApi.h"
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace qorhost {

FileOverrides& Overrides() { return Eternal<FileOverrides>(); }

void ResetFileFunctions() { Overrides() = FileOverrides(); }

namespace control {

void OverrideGetFileInfo(std::function<int(const std::string&, unsigned&)> f) {
  Overrides().getFileInfo = std::move(f);
}
void OverrideIdenticalFile(std::function<long(const std::string&, const std::string&)> f) {
  Overrides().identicalFile = std::move(f);
}
void OverrideFCopy(std::function<long(const std::string&, const std::string&, int)> f) {
  Overrides().fCopy = std::move(f);
}
void OverrideFindDoc(std::function<long(const std::string&, std::string&, const std::string&)> f) {
  Overrides().findDoc = std::move(f);
}
void OverrideStorageToSearchOrder(
    std::function<long(const std::string&, std::string&, unsigned char&)> f) {
  Overrides().storageToSearchOrder = std::move(f);
}
void OverrideGetRealPath(std::function<std::optional<std::string>(const std::string&)> f) {
  Overrides().getRealPath = std::move(f);
}
void OverrideReversePathToDLName(std::function<std::optional<std::string>(const std::string&)> f) {
  Overrides().reversePathToDLName = std::move(f);
}
void OverrideMakeLogicalPath(
    std::function<std::optional<std::string>(const std::string&, const std::string&)> f) {
  Overrides().makeLogicalPath = std::move(f);
}
void OverrideFileExtensionName(std::function<std::string(const std::string&)> f) {
  Overrides().fileExtensionName = std::move(f);
}

}  // namespace control
}  // namespace qorhost

namespace {

using qorhost::Overrides;
namespace control = qorhost::control;

using qorhost::IsSeparator;
using qorhost::kSeparator;

// The system's name of a UTF-8 path (FileSystemPath.h): a path that is not valid UTF-8
// gives the empty path on Windows, which names no file.
using qorvri::platform::PathOf;

bool IsRegular(const std::string& path) {
  std::error_code ec;
  const fs::path native = PathOf(path);
  return !native.empty() && fs::is_regular_file(native, ec);
}

// The last component of a path, after either separator.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  std::string path = directory;
  if (!IsSeparator(path.back())) path.push_back(kSeparator);
  return path + name;
}

// The first directory of a ';'-separated list that holds the file name of path, joined
// with it; "" when none does. Empty entries are skipped.
std::string SearchDirectories(const std::string& directories, const std::string& path) {
  const std::string name = FileNameOf(path);
  if (name.empty()) return std::string();
  size_t begin = 0;
  while (begin <= directories.size()) {
    size_t end = directories.find(';', begin);
    if (end == std::string::npos) end = directories.size();
    const std::string directory = directories.substr(begin, end - begin);
    if (!directory.empty()) {
      std::string candidate = Join(directory, name);
      if (IsRegular(candidate)) return candidate;
    }
    begin = end + 1;
  }
  return std::string();
}

// A file read to its end, whose descriptor (handle) no program started meanwhile is
// given: opened close-on-exec on POSIX, without inheritance on Windows, which the
// standard library's file streams have no way to ask for. Shared with other readers
// and writers, as the host's files are.
class SourceFile {
 public:
  explicit SourceFile(const fs::path& path) {
#if defined(_WIN32)
    _handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    _fd = qorvri::platform::RetryInterrupted(
        [&path] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
#endif
  }
  ~SourceFile() {
#if defined(_WIN32)
    if (_handle != INVALID_HANDLE_VALUE) CloseHandle(_handle);
#else
    if (_fd >= 0) ::close(_fd);
#endif
  }
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  bool IsOpen() const {
#if defined(_WIN32)
    return _handle != INVALID_HANDLE_VALUE;
#else
    return _fd >= 0;
#endif
  }

  // Fills buffer as far as the file goes: the bytes read (fewer than size only at the
  // end), or -1 on a real error. An interrupted read goes on.
  long long Read(char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
#if defined(_WIN32)
      DWORD got = 0;
      const DWORD piece = size - done > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size - done);
      if (!ReadFile(_handle, buffer + done, piece, &got, nullptr)) return -1;
#else
      const ssize_t got = qorvri::platform::RetryInterrupted(
          [&] { return ::read(_fd, buffer + done, size - done); });
      if (got < 0) return -1;
#endif
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    return static_cast<long long>(done);
  }

 private:
#if defined(_WIN32)
  HANDLE _handle = INVALID_HANDLE_VALUE;
#else
  int _fd = -1;
#endif
};

bool SameBytes(const std::string& first, const std::string& second) {
  std::error_code ec;
  const auto size = fs::file_size(PathOf(first), ec);
  if (ec || fs::file_size(PathOf(second), ec) != size || ec) return false;
  SourceFile a(PathOf(first));
  SourceFile b(PathOf(second));
  if (!a.IsOpen() || !b.IsOpen()) return false;
  char bufferA[8192];
  char bufferB[8192];
  for (;;) {
    const long long gotA = a.Read(bufferA, sizeof bufferA);
    const long long gotB = b.Read(bufferB, sizeof bufferB);
    if (gotA < 0 || gotA != gotB) return false;
    if (std::memcmp(bufferA, bufferB, static_cast<size_t>(gotA)) != 0) return false;
    if (gotA < static_cast<long long>(sizeof bufferA)) return true;
  }
}

// The target of a copy, open for writing only when it is a disk file (or was none and
// has just been created as one). A device (NUL, or "nul.prt" in any folder on Windows;
// /dev/null), a FIFO or a socket cannot hold the bytes, and opening a FIFO that has no
// reader waits for ever: such a target is let go before anything is emptied or written.
class CopyTarget {
 public:
  explicit CopyTarget(const fs::path& path) {
#if defined(_WIN32)
    _handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (_handle == INVALID_HANDLE_VALUE) return;
    if (GetFileType(_handle) != FILE_TYPE_DISK || !SetEndOfFile(_handle)) Drop();
#else
    // Without waiting for a reader: a FIFO then fails to open, or opens and is refused.
    _fd = qorvri::platform::RetryInterrupted([&path] {
      return ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    });
    if (_fd < 0) return;
    struct stat found {};
    const int flags = ::fcntl(_fd, F_GETFL);
    if (::fstat(_fd, &found) != 0 || !S_ISREG(found.st_mode) || flags == -1 ||
        ::fcntl(_fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        qorvri::platform::RetryInterrupted([this] { return ::ftruncate(_fd, 0); }) != 0)
      Drop();
#endif
  }
  ~CopyTarget() { Drop(); }
  CopyTarget(const CopyTarget&) = delete;
  CopyTarget& operator=(const CopyTarget&) = delete;

  bool IsOpen() const {
#if defined(_WIN32)
    return _handle != INVALID_HANDLE_VALUE;
#else
    return _fd >= 0;
#endif
  }

  // Writes all of the bytes; false on a real error (a full disk, a failing device).
  bool Write(const char* data, size_t size) {
    while (size > 0) {
#if defined(_WIN32)
      DWORD written = 0;
      const DWORD piece = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
      if (!WriteFile(_handle, data, piece, &written, nullptr) || written == 0) return false;
#else
      const ssize_t written =
          qorvri::platform::RetryInterrupted([&] { return ::write(_fd, data, size); });
      if (written <= 0) return false;
#endif
      data += written;
      size -= static_cast<size_t>(written);
    }
    return true;
  }

  // Closes the file; false when the system reports that the bytes did not all reach it.
  // An interrupted close counts as done: the descriptor is gone already.
  bool Close() {
#if defined(_WIN32)
    const bool closed = CloseHandle(_handle) != 0;
    _handle = INVALID_HANDLE_VALUE;
    return closed;
#else
    const int result = ::close(_fd);
    _fd = -1;
    return result == 0 || errno == EINTR;
#endif
  }

 private:
  void Drop() {
#if defined(_WIN32)
    if (_handle != INVALID_HANDLE_VALUE) CloseHandle(_handle);
    _handle = INVALID_HANDLE_VALUE;
#else
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
#endif
  }

#if defined(_WIN32)
  HANDLE _handle = INVALID_HANDLE_VALUE;
#else
  int _fd = -1;
#endif
};

const char* TextOf(const QORUnicodeString* s) { return s != nullptr ? s->ConvertToChar() : "null"; }

}  // namespace

int QORGetFileInfo(const char* path, struct stat* info) {
  QORHOST_RECORD("QORGetFileInfo", qorhost::TextOrNull(path));
  if (path == nullptr || info == nullptr) return -1;
  if (const auto& override = Overrides().getFileInfo) {
    *info = {};
    unsigned mode = 0;
    const int result = override(path, mode);
    info->st_mode = static_cast<decltype(info->st_mode)>(mode);
    return result;
  }
#if defined(_WIN32)
  // The narrow stat would read the name in the ANSI code page. The record keeps the
  // C runtime's narrow layout, so the size is cut to what its field holds.
  std::wstring wide;
  if (!qorvri::platform::WideName(path, wide)) {
    *info = {};
    errno = ENOENT;
    return -1;
  }
  struct _stat64 record = {};
  if (_wstat64(wide.c_str(), &record) != 0) return -1;
  *info = {};
  info->st_dev = record.st_dev;
  info->st_ino = record.st_ino;
  info->st_mode = record.st_mode;
  info->st_nlink = record.st_nlink;
  info->st_uid = record.st_uid;
  info->st_gid = record.st_gid;
  info->st_rdev = record.st_rdev;
  using Size = decltype(info->st_size);
  info->st_size = record.st_size > static_cast<__int64>(std::numeric_limits<Size>::max())
                      ? std::numeric_limits<Size>::max()
                      : static_cast<Size>(record.st_size);
  info->st_atime = static_cast<decltype(info->st_atime)>(record.st_atime);
  info->st_mtime = static_cast<decltype(info->st_mtime)>(record.st_mtime);
  info->st_ctime = static_cast<decltype(info->st_ctime)>(record.st_ctime);
  return 0;
#else
  return ::stat(path, info);
#endif
}

HRESULT QORIdenticaleFile(const QORUnicodeString* first, const QORUnicodeString* second) {
  QORHOST_RECORD("QORIdenticaleFile", TextOf(first), TextOf(second));
  if (first == nullptr || second == nullptr) return E_FAIL;
  if (const auto& override = Overrides().identicalFile)
    return override(first->ConvertToChar(), second->ConvertToChar());
  const std::string a = first->ConvertToChar();
  const std::string b = second->ConvertToChar();
  if (!IsRegular(a) || !IsRegular(b)) return E_FAIL;
  std::error_code ec;
  if (fs::equivalent(PathOf(a), PathOf(b), ec)) return S_OK;
  return SameBytes(a, b) ? S_OK : E_FAIL;
}

HRESULT QORFCopy(const QORUnicodeString& source, const QORUnicodeString& target, int flags) {
  QORHOST_RECORD("QORFCopy", source.ConvertToChar(), target.ConvertToChar(), std::to_string(flags));
  if (const auto& override = Overrides().fCopy)
    return override(source.ConvertToChar(), target.ConvertToChar(), flags);
  const std::string from = source.ConvertToChar();
  const std::string to = target.ConvertToChar();
  if (!IsRegular(from) || to.empty()) return E_FAIL;
  std::error_code ec;
  // Two names of one file (the same path, a hard link, two logical names): copying it
  // onto itself would truncate it, and it already holds the bytes.
  if (fs::equivalent(PathOf(from), PathOf(to), ec)) return S_OK;
  // By hand rather than with copy_file, whose replacing of a target differs between
  // standard libraries.
  SourceFile in(PathOf(from));
  if (!in.IsOpen()) return E_FAIL;
  CopyTarget out(PathOf(to));
  if (!out.IsOpen()) return E_FAIL;
  char buffer[8192];
  bool written = true;
  long long got = 0;
  while (written && (got = in.Read(buffer, sizeof buffer)) > 0)
    written = out.Write(buffer, static_cast<size_t>(got));
  const bool closed = out.Close();
  return got == 0 && written && closed ? S_OK : E_FAIL;
}

HRESULT FindDoc(const QORUnicodeString& searchOrder, QORUnicodeString& found,
                const QORUnicodeString& path) {
  QORHOST_RECORD("FindDoc", searchOrder.ConvertToChar(), found.ConvertToChar(),
                 path.ConvertToChar());
  if (const auto& override = Overrides().findDoc) {
    std::string text = found.ConvertToChar();
    const long result = override(searchOrder.ConvertToChar(), text, path.ConvertToChar());
    found = text.c_str();
    return result;
  }
  const std::string file = SearchDirectories(searchOrder.ConvertToChar(), path.ConvertToChar());
  if (file.empty()) return E_FAIL;
  found = file.c_str();
  return S_OK;
}

HRESULT StorageToSearchOrder(const QORUnicodeString& path, QORUnicodeString& found,
                             unsigned char& flag) {
  QORHOST_RECORD("StorageToSearchOrder", path.ConvertToChar(), found.ConvertToChar(),
                 std::to_string(flag));
  if (const auto& override = Overrides().storageToSearchOrder) {
    std::string text = found.ConvertToChar();
    const long result = override(path.ConvertToChar(), text, flag);
    found = text.c_str();
    return result;
  }
  const char* storage = qorhost::Environment("QORHOST_STORAGE");
  if (storage == nullptr) return E_FAIL;
  const std::string file = SearchDirectories(storage, path.ConvertToChar());
  if (file.empty()) return E_FAIL;
  found = file.c_str();
  flag = 1;
  return S_OK;
}
