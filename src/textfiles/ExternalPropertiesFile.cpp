// The external properties file writer: "ExternalProperties.txt" in the host's
// temporary directory, one name<TAB>value line per pair.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "PathResolution.h"
#include "QORHostFiles.h"
#include "QORHostSettings.h"
#include "QORMisc.h"
#include "QORVriToolsStatus.h"
#include "RetryingIo.h"
#include "ScopedLock.h"
#include "SharedFile.h"

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>

#  include <cstdint>
#  include <string>
#  include <string_view>

#  include "Utf8Wide.h"
#  include "WindowsApi.h"
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace {

using namespace qorvri::text;

constexpr const char kFileName[] = "ExternalProperties.txt";

// Every call writes the same file: one call at a time in this process, so that each
// call's file is whole when it returns.
std::mutex& WriteLock() {
  static std::mutex lock;
  return lock;
}

// Opens the file anew for writing. The name is fixed and on POSIX systems the directory
// may be shared with other users, so what is found at that name is written only when it
// is this user's own plain file: a symbolic link is not followed, a FIFO or device does
// not block the open, and a file of another user, a hard link to another file or
// anything that is not a regular file makes the open fail before a byte of it changes.
// A new file is readable and writable by its owner alone. On Windows what is found
// there is written only when it is a disk file: "CON", "NUL", "COM1" or a pipe is
// closed again untouched.
qorvri::FilePtr CreateForWriting(const char* path) noexcept {
#if defined(_WIN32)
  std::wstring wide;
  try {
    if (!qorvri::platform::ToUtf16(std::string_view(path), wide)) return nullptr;
  } catch (...) {
    return nullptr;
  }
  // Shared as _wfsopen with _SH_DENYNO shares it; emptied only once it is known to be a
  // disk file.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (GetFileType(handle) != FILE_TYPE_DISK || !SetEndOfFile(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
  if (fd == -1) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "w");
  if (file == nullptr) _close(fd);
  return qorvri::FilePtr(file);
#else
  const int fd = qorvri::platform::RetryInterrupted([path] {
    return ::open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  });
  if (fd < 0) return nullptr;
  struct stat found {};
  const int flags = ::fcntl(fd, F_GETFL);
  // Emptied only once it is known to be ours; then written with ordinary blocking writes.
  if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode) || found.st_uid != ::geteuid() ||
      found.st_nlink != 1 || flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      qorvri::platform::RetryInterrupted([fd] { return ::ftruncate(fd, 0); }) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) ::close(fd);
  return qorvri::FilePtr(file);
#endif
}

// A trace the host cannot hand out counts as inactive.
bool TraceActive() noexcept {
  try {
    const QORTrace* trace = DebugTrace;
    return trace != nullptr && trace->_State != nullptr && *trace->_State != 0;
  } catch (...) {
    return false;
  }
}

// One line, written out whole before the next (an interrupted write goes on with the
// rest).
bool WritePair(std::FILE* file, const char* name, const char* value) noexcept {
  const qorvri::platform::Bytes line[] = {
      {name, std::strlen(name)}, {"\t", 1}, {value, std::strlen(value)}, {"\n", 1}};
  return qorvri::platform::WriteAll(file, line, 4);
}

}  // namespace

int QORMisc::CreateExtPropFile(const QORListValQORUnicodeString& names,
                               const QORListValQORUnicodeString& values, QORUnicodeString& path) {
  bool opened = false;
  try {
    path = QORUnicodeString();
    const int count = names.Size();
    if (count == 0 || values.Size() != count) return kExtPropsNothingToWrite;

    const char* directory = QORGetTempDirectory();
    if (directory == nullptr) directory = QORGetEnv("QORTemp");
    char made[QOR_MAX_PATH] = {};
    QORMakePath(directory, kFileName, made);
    const QORUnicodeString madePath(made);

    qorvri::HeapString resolved = qorvri::ResolvePath(madePath);
    if (!resolved) return kExtPropsNothingToWrite;
    const qorvri::ScopedLock hold(WriteLock());  // until the file is closed
    // Without it another call could write the file at the same time: nothing is opened,
    // and the file cannot be written.
    if (!hold.Held()) return kExtPropsCannotWrite;
    qorvri::FilePtr file = CreateForWriting(resolved->ConvertToChar());
    resolved.reset();
    opened = static_cast<bool>(file);

    bool failed = !file;
    for (int i = 1; !failed && i <= count; ++i) {
      const char* name = names[i].ConvertToChar();
      const char* value = values[i].ConvertToChar();
      failed = !WritePair(file.get(), name, value);
      // The texts go in as arguments: a name holding "%s" is traced as it stands.
      if (TraceActive()) DebugTrace->TraPrint(" AttrName  : %s\t", name);
      if (TraceActive()) DebugTrace->TraPrint(" AttrValue : %s\n", value);
    }
    if (file && !qorvri::platform::CloseStream(file.release())) failed = true;
    if (failed) return kExtPropsCannotWrite;
    path = madePath;
    return kExtPropsWritten;
  } catch (...) {
    // Out of memory or a failing host. Before the file was opened that is a path that
    // could not be had; after it, a file that could not be written (it keeps the lines
    // written so far and is closed by its owner).
    path = QORUnicodeString();
    return opened ? kExtPropsCannotWrite : kExtPropsNothingToWrite;
  }
}
