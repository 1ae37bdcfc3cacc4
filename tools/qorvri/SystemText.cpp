// The tool's arguments, environment, console and files, as UTF-8.
#include "SystemText.h"

#include <cstdlib>
#include <system_error>

#include "FileSystemPath.h"
#include "PrivateFile.h"
#include "RetryingIo.h"

#if defined(_WIN32)
#  include <io.h>
#  include <share.h>

#  include "Utf8Wide.h"
#  include "WindowsApi.h"
#endif

#include "ProcessEnvironment.h"

namespace qorvri::tool {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
#if defined(_WIN32)
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return fs::path();
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);  // cut short: try a longer buffer
  }
  const fs::path program(name);
#else
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::path();
#endif
  return program.parent_path();
}

fs::path PathOf(const std::string& utf8) { return qorvri::platform::PathOf(utf8); }

std::string Utf8Of(const fs::path& path) { return qorvri::platform::Utf8Of(path); }

File OpenFile(const std::string& utf8, const char* mode) {
#if defined(_WIN32)
  std::wstring widePath;
  if (!qorvri::platform::WideName(utf8.c_str(), widePath)) return nullptr;
  return File(qorvri::platform::OpenPrivate(widePath.c_str(), mode, _SH_DENYNO));
#else
  return File(qorvri::platform::OpenPrivate(utf8.c_str(), mode));
#endif
}

std::optional<std::string> GetProcessVariable(const std::string& name) {
  return qorvri::platform::EnvironmentValue(name.c_str());
}

void SetProcessVariable(const std::string& name, const std::string& value) {
#if defined(_WIN32)
  // The wide form keeps the C runtime's copy and the process's own block in step, so
  // the stand-in and the processes started from here see the same UTF-8 text.
  std::wstring wideName, wideValue;
  if (qorvri::platform::ToUtf16(name, wideName) && qorvri::platform::ToUtf16(value, wideValue))
    _wputenv_s(wideName.c_str(), wideValue.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

bool Emit(std::FILE* stream, const std::string& text) {
#if defined(_WIN32)
  // A console shows bytes in its own code page; given UTF-16 it shows any script.
  // Redirected to a file or a pipe, the UTF-8 bytes go out as they are.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD consoleMode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &consoleMode)) {
    std::fflush(stream);
    std::wstring wide;
    if (!qorvri::platform::ToUtf16(text, wide)) {
      // Not UTF-8 after all: each byte as the Latin-1 character of that value.
      wide.assign(text.begin(), text.end());
      for (wchar_t& c : wide) c = static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    std::wstring withReturns;
    for (wchar_t c : wide) {
      if (c == L'\n') withReturns.push_back(L'\r');
      withReturns.push_back(c);
    }
    DWORD written = 0;
    return WriteConsoleW(handle, withReturns.data(), static_cast<DWORD>(withReturns.size()),
                         &written, nullptr) != 0 &&
           written == withReturns.size();
  }
#endif
  // Nothing else writes these streams, so their buffers are empty; an interrupted write
  // goes on with the rest.
  return qorvri::platform::WriteAll(stream, text.data(), text.size());
}

#if defined(_WIN32)
std::vector<std::string> ArgumentsOf(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(qorvri::platform::Utf8Of(argv[i]));
  return args;
}
#else
std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}
#endif

}  // namespace qorvri::tool
