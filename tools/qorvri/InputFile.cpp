// File arguments and private folders.
#include "InputFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "ErrorText.h"
#include "RetryingIo.h"
#include "SystemText.h"

#if defined(_WIN32)
#  include <direct.h>
#  include <fcntl.h>
#  include <io.h>

#  include "WindowsApi.h"
#else
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace qorvri::tool {

std::string MakePrivateFolder(const std::string& prefix, std::string& error) {
  std::error_code code;
  const std::filesystem::path base = std::filesystem::temp_directory_path(code);
  if (code) {
    error = "no temporary directory: " + qorvri::platform::ErrorMessage(code);
    return "";
  }
#if defined(_WIN32)
  // The user's temporary directory is the user's own; a name nobody can guess, made
  // by this call and no other, is enough there.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const std::filesystem::path folder = base / (prefix + suffix);
    if (std::filesystem::create_directory(folder, code)) return Utf8Of(folder);
    if (code) break;
  }
  error = "cannot make a folder in " + Utf8Of(base) +
          (code ? ": " + qorvri::platform::ErrorMessage(code) : "");
  return "";
#else
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {  // mode 0700
    error = "cannot make a folder in " + Utf8Of(base) + ": " +
            qorvri::platform::ErrorText(errno).c_str();
    return "";
  }
  return pattern;
#endif
}

namespace {

// The private copy is removed also when a signal ends the process before the destructor
// runs: Ctrl-C, a CI job's timeout, or "| head" closing the pipe the report goes to
// (SIGPIPE). Else a copy of the user's data stays in the temporary folder for good. The
// handler makes only calls that are safe in one, on names kept ready in fixed buffers.
#if defined(_WIN32)
using NativeChar = wchar_t;
const int kStopSignals[] = {SIGINT, SIGTERM, SIGBREAK};
#else
using NativeChar = char;
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
#endif
constexpr std::size_t kMostNameLength = 4096;
NativeChar gCopyName[kMostNameLength];
NativeChar gFolderName[kMostNameLength];
volatile std::sig_atomic_t gCopyGuarded = 0;

extern "C" void RemoveCopyAndStop(int signal) {
  if (gCopyGuarded != 0) {
#if defined(_WIN32)
    _wunlink(gCopyName);
    _wrmdir(gFolderName);
#else
    unlink(gCopyName);
    rmdir(gFolderName);
#endif
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

bool KeepName(NativeChar (&buffer)[kMostNameLength], const std::string& utf8) {
  const auto native = PathOf(utf8).native();
  if (native.size() >= kMostNameLength) return false;
  *std::copy(native.begin(), native.end(), buffer) = NativeChar();
  return true;
}

// One copy at a time is guarded; the tool makes one at a time.
void GuardCopy(const std::string& folder, const std::string& copy) {
  if (gCopyGuarded != 0 || !KeepName(gFolderName, folder) || !KeepName(gCopyName, copy)) return;
  gCopyGuarded = 1;
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal : kStopSignals) {
    // A signal the caller ignores (nohup, a SIGPIPE a parent ignores) stays ignored.
    if (std::signal(signal, RemoveCopyAndStop) == SIG_IGN) std::signal(signal, SIG_IGN);
  }
}

}  // namespace

InputFile::~InputFile() {
  if (_folder.empty()) return;
  gCopyGuarded = 0;
  std::error_code ignored;
  std::filesystem::remove_all(PathOf(_folder), ignored);
}

namespace {

constexpr const char* kDeviceRefusal = "cannot open: a device, not a disk file";

enum class Kind { kLibrarys, kCopied, kEmpty, kDevice };

// What a path names: what gives its bytes only once (a pipe, a socket) is copied;
// regular files, folders and paths that name nothing are the library's to open. A
// character device is refused, never read: a serial line (COM1, or AUX and aux.txt in
// any folder on Windows, /dev/ttyS0) can keep a read waiting for an end it may never
// give, and /dev/zero or /dev/urandom give one never (the copy would fill the disk).
// On Windows the library reads disk files only and refuses them too.
Kind KindOf(const std::string& argument) {
  std::error_code error;
  const auto status = std::filesystem::status(PathOf(argument), error);
#if defined(_WIN32)
  if (!error && std::filesystem::is_character_file(status)) return Kind::kDevice;
  if (error || !(std::filesystem::is_fifo(status) || std::filesystem::is_socket(status))) {
    // Not every C runtime's status tells a device (Wine's calls COM1 and NUL nothing),
    // so the name is opened for no access at all, which reads nothing and sets up no
    // line, and the system says what it reaches.
    const HANDLE handle = CreateFileW(PathOf(argument).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return Kind::kLibrarys;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_CHAR ? Kind::kDevice : Kind::kLibrarys;
  }
#endif
  if (error) return Kind::kLibrarys;
  if (std::filesystem::is_character_file(status)) return Kind::kDevice;
  return std::filesystem::is_fifo(status) || std::filesystem::is_socket(status) ? Kind::kCopied
                                                                                : Kind::kLibrarys;
}

// Whether standard input is a device other than the terminal (or console) a user types
// into: "< /dev/zero", "< /dev/ttyS0", "< COM1". A pipe, a file and a terminal are read;
// the null device is an empty input (StdinIsNullDevice).
bool StdinIsDevice() {
#if defined(_WIN32)
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) == 0;
#else
  struct stat found {};
  return fstat(STDIN_FILENO, &found) == 0 && S_ISCHR(found.st_mode) && isatty(STDIN_FILENO) == 0;
#endif
}

// What a file argument names: "-" is standard input, copied unless it is a device; the
// null device is an empty input, which nothing needs to be read from to know.
Kind KindOfArgument(const std::string& argument) {
  if (argument != "-") return KindOf(argument);
  if (!StdinIsDevice()) return Kind::kCopied;
  return StdinIsNullDevice() ? Kind::kEmpty : Kind::kDevice;
}

}  // namespace

bool StdinIsNullDevice() {
#if defined(_WIN32)
  // The system's own word for what the handle reaches: NUL is FILE_DEVICE_NULL, a serial
  // line or a printer something else. The call is ntdll's, found at run time as the
  // SDK declares it in no user-mode header.
  struct IoStatus {
    void* status;
    ULONG_PTR information;
  };
  struct DeviceInformation {
    ULONG deviceType;
    ULONG characteristics;
  };
  using QueryVolume = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
  constexpr int kFileFsDeviceInformation = 4;
  constexpr ULONG kFileDeviceNull = 0x15;
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const FARPROC found =
      ntdll != nullptr ? GetProcAddress(ntdll, "NtQueryVolumeInformationFile") : nullptr;
  if (found == nullptr) return false;
  const auto query = reinterpret_cast<QueryVolume>(reinterpret_cast<void (*)()>(found));
  IoStatus io{};
  DeviceInformation device{};
  return query(GetStdHandle(STD_INPUT_HANDLE), &io, &device, sizeof device,
               kFileFsDeviceInformation) >= 0 &&
         device.deviceType == kFileDeviceNull;
#else
  struct stat in {
  }, null{};
  return fstat(STDIN_FILENO, &in) == 0 && S_ISCHR(in.st_mode) && stat("/dev/null", &null) == 0 &&
         S_ISCHR(null.st_mode) && in.st_rdev == null.st_rdev;
#endif
}

std::string DeviceRefusal(const std::string& argument) {
  return KindOfArgument(argument) == Kind::kDevice ? kDeviceRefusal : "";
}

bool InputFile::Open(const std::string& argument, std::string& error) {
  _name = argument == "-" ? "<stdin>" : argument;
  _refusal.clear();
  const Kind kind = KindOfArgument(argument);
  if (kind == Kind::kEmpty) return Keep(nullptr, "standard input", error);
  if (kind != Kind::kCopied) {
    _path = argument;
    if (kind == Kind::kDevice) _refusal = kDeviceRefusal;
    return true;
  }
  if (argument == "-") {
#if defined(_WIN32)
    // The bytes as they come: the library reads the copy in text mode, as any file.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return Keep(stdin, "standard input", error);
  }
  errno = 0;
  File stream = OpenFile(argument, "rb");
  if (!stream) {
    error = std::string("cannot open: ") + (errno != 0 ? qorvri::platform::ErrorText(errno).c_str()
                                                       : "the system gives no reason");
    return false;
  }
#if defined(_WIN32)
  // What the name turned out to be once open: only a pipe is copied, a device (which
  // the name did not show) is refused before any read, as the library refuses it.
  const DWORD type = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream.get()))));
  if (type != FILE_TYPE_PIPE) {
    stream.reset();
    _path = argument;
    if (type != FILE_TYPE_DISK) _refusal = kDeviceRefusal;
    return true;
  }
#endif
  return Keep(stream.get(), argument, error);
}

bool InputFile::Keep(std::FILE* stream, const std::string& what, std::string& error) {
  _folder = MakePrivateFolder("qorvri-stdin-", error);
  if (_folder.empty()) return false;
  _path = _folder + "/stdin.txt";
  GuardCopy(_folder, _path);
  File copy = OpenFile(_path, "wb");
  if (!copy) {
    error =
        "cannot keep " + what + " in " + _path + ": " + qorvri::platform::ErrorText(errno).c_str();
    return false;
  }
  char block[65536];
  // A read or write that a signal interrupted goes on; a short read is the end. No
  // stream is an empty input.
  while (stream != nullptr) {
    const std::size_t read = qorvri::platform::ReadFully(stream, block, sizeof block);
    const int readError = errno;
    if (read > 0 && !qorvri::platform::WriteAll(copy.get(), block, read)) {
      error = "cannot keep " + what + " in " + _path + ": " +
              qorvri::platform::ErrorText(errno).c_str();
      return false;
    }
    if (read < sizeof block) {
      errno = readError;
      break;
    }
  }
  if (stream != nullptr && std::ferror(stream) != 0) {
    error = "cannot read " + what + ": " + qorvri::platform::ErrorText(errno).c_str();
    return false;
  }
  if (!qorvri::platform::CloseStream(copy.release())) {
    error =
        "cannot keep " + what + " in " + _path + ": " + qorvri::platform::ErrorText(errno).c_str();
    return false;
  }
  return true;
}

}  // namespace qorvri::tool
