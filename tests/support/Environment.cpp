// Environment variables in tests, as UTF-8 on every platform.
#include "Environment.h"

#include "TempDir.h"
#include "Utf8Wide.h"

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#else
#  include <unistd.h>
#endif

#include <cwchar>
#include <vector>

namespace qorvri::test {

std::optional<std::string> GetEnvironment(const std::string& name) {
#if defined(_WIN32)
  // The process's own UTF-16 block, as the stand-in reads it.
  const std::wstring wideName = NativePath(name).native();
  const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::wstring value(needed, L'\0');
  value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), needed));
  return qorplatform::ToUtf8(std::wstring_view(value));
#else
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
  // An empty value removes the variable.
  _wputenv_s(NativePath(name).c_str(), value ? NativePath(*value).c_str() : L"");
#else
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
#endif
}

void ClearHostEnvironment() {
  std::vector<std::string> names = {"TALVEXATTRIBUTECORRESPONDENCE", "QORTemp"};
#if defined(_WIN32)
  // The UTF-16 block: the one the stand-in reads.
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0';
       entry += std::wcslen(entry) + 1) {
    const std::string text = qorplatform::ToUtf8(std::wstring_view(entry));
    const std::string name = text.substr(0, text.find('=', 1));
    if (name.rfind("QORHOST_", 0) == 0) names.push_back(name);
  }
  if (block != nullptr) FreeEnvironmentStringsW(block);
#else
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name.rfind("QORHOST_", 0) == 0) names.push_back(name);
  }
#endif
  for (const std::string& name : names) SetEnvironment(name, std::nullopt);
}

}  // namespace qorvri::test
