// Opening files shared with other readers and writers.
#include "SharedFile.h"

#include <cerrno>

#include "PrivateFile.h"

#if defined(_WIN32)
#  include <io.h>
#  include <share.h>
#  include <stdlib.h>

#  include <string>
#  include <string_view>

#  include "Utf8Wide.h"
#  include "WindowsApi.h"
#endif

namespace qorvri {

FilePtr OpenShared(const char* path, const char* mode) noexcept {
  if (path == nullptr || mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
#if defined(_WIN32)
  // The name is UTF-8; the narrow _fsopen would read it in the ANSI code page. A name
  // that is not UTF-8 names no file.
  std::wstring widePath;
  try {
    if (!qorvri::platform::ToUtf16(std::string_view(path), widePath)) {
      errno = ENOENT;
      return nullptr;
    }
  } catch (...) {
    errno = ENOMEM;
    return nullptr;
  }
  FilePtr file(qorvri::platform::OpenPrivate(widePath.c_str(), mode, _SH_DENYNO));
  if (!file) errno = BusyOrError(errno);
  return file;
#else
  return FilePtr(qorvri::platform::OpenPrivate(path, mode));
#endif
}

FilePtr OpenSharedForReading(const char* path) noexcept {
  FilePtr file = OpenShared(path, "r");
#if defined(_WIN32)
  if (file) {
    // Asked of the open handle, so that what was opened is what is tested; nothing has
    // been read yet.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
      file.reset();
      errno = EACCES;
    }
  }
#endif
  return file;
}

int BusyOrError(int error) noexcept {
#if defined(_WIN32)
  const unsigned long reason = _doserrno;
  if (error == EACCES && (reason == ERROR_SHARING_VIOLATION || reason == ERROR_LOCK_VIOLATION))
    return EBUSY;
#endif
  return error;
}

}  // namespace qorvri
