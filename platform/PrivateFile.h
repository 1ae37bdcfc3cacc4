// Opening a stream that no program this process starts is given: a host starts other
// programs (a converter, a viewer, a shell) from other threads at any moment, and a
// descriptor or handle of ours that a child inherited keeps the customer's file open,
// or a FIFO's end, for as long as that child runs. POSIX: close-on-exec ("e"); Windows:
// a handle made without inheritance (_O_NOINHERIT), shared as the caller says.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "RetryingIo.h"

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#  include <share.h>
#  include <sys/stat.h>
#endif

namespace qorvri::platform {

#if defined(_WIN32)

// _wfsopen(path, mode, share) without inheritance, for the modes "r", "w" and "a", with
// or without "b" and "+". Null with errno on failure (the C runtime's reasons, EINVAL
// for another mode), _doserrno holding the system's reason when the open failed there.
inline std::FILE* OpenPrivate(const wchar_t* path, const char* mode, int share) noexcept {
  int flags = _O_NOINHERIT;
  switch (mode[0]) {
    case 'r':
      flags |= _O_RDONLY;
      break;
    case 'w':
      flags |= _O_WRONLY | _O_CREAT | _O_TRUNC;
      break;
    case 'a':
      flags |= _O_WRONLY | _O_CREAT | _O_APPEND;
      break;
    default:
      errno = EINVAL;
      return nullptr;
  }
  if (std::strchr(mode, '+') != nullptr) flags = (flags & ~(_O_RDONLY | _O_WRONLY)) | _O_RDWR;
  flags |= std::strchr(mode, 'b') != nullptr ? _O_BINARY : _O_TEXT;
  int fd = -1;
  const errno_t error = _wsopen_s(&fd, path, flags, share, _S_IREAD | _S_IWRITE);
  if (error != 0 || fd == -1) {
    errno = error != 0 ? error : EINVAL;
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, mode);
  if (file == nullptr) {
    const int reason = errno;
    _close(fd);
    errno = reason;
  }
  return file;
}

#else

// fopen(path, mode) with the descriptor closed on exec, for a mode of at most five
// characters; an open that a signal interrupted is tried again.
inline std::FILE* OpenPrivate(const char* path, const char* mode) noexcept {
  char closing[8];
  const std::size_t length = std::strlen(mode);
  if (length + 2 > sizeof closing) {
    errno = EINVAL;
    return nullptr;
  }
  std::memcpy(closing, mode, length);
  closing[length] = 'e';
  closing[length + 1] = '\0';
  return OpenRetrying([&] { return std::fopen(path, closing); });
}

#endif

}  // namespace qorvri::platform
