// A program that prints the files it holds open, one path a line: what a program started
// by the host was given of the host's descriptors (POSIX) or handles (Windows).
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#  include <string>

#  include "Utf8Wide.h"
#  include "WindowsApi.h"
#else
#  include <dirent.h>
#  include <unistd.h>
#endif

int main() {
#if defined(_WIN32)
  // Inherited handles keep their values; a handle value is a multiple of 4.
  for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
    const auto handle = reinterpret_cast<HANDLE>(value);
    if (GetFileType(handle) != FILE_TYPE_DISK) continue;
    wchar_t path[1024];
    const DWORD length = GetFinalPathNameByHandleW(handle, path, 1024, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 1024) continue;
    std::printf("%s\n", qorvri::platform::ToUtf8(std::wstring_view(path, length)).c_str());
  }
#else
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return 2;
  const int own = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    char link[300];
    std::snprintf(link, sizeof link, "/proc/self/fd/%s", entry->d_name);
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0 || std::atoi(entry->d_name) == own) continue;
    target[length] = '\0';
    std::printf("%s\n", target);
  }
  closedir(folder);
#endif
  return std::fflush(stdout) == 0 ? 0 : 1;
}
