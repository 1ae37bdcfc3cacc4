// The process environment as UTF-8 on every platform. On Windows it is read from the
// process's UTF-16 block, which holds every name and value as the system has them (the
// narrow copy the C runtime keeps is in the ANSI code page); elsewhere it is the
// environment as it stands. Header only, so that each party compiles its own copy.
#pragma once

#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#  include <cwchar>

#  include "Utf8Wide.h"
#  include "WindowsApi.h"
#else
#  include <unistd.h>

#  include <cstdlib>
#endif

namespace qorvri::platform {

// The value of the variable name (UTF-8); nullopt when it is not set (on Windows also
// when name is not valid UTF-8, which no variable's name can be). May throw
// std::bad_alloc.
inline std::optional<std::string> EnvironmentValue(const char* name) {
  if (name == nullptr) return std::nullopt;
#if defined(_WIN32)
  std::wstring wideName;
  if (!ToUtf16(std::string_view(name), wideName)) return std::nullopt;
  std::wstring value(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length =
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    if (length < value.size()) {
      value.resize(length);
      break;
    }
    // Too small: length is the room it needs, its terminator included. The value may
    // grow between the two calls, so this is tried until it fits.
    value.resize(length);
  }
  return ToUtf8(std::wstring_view(value));
#else
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

// The names of every variable set (UTF-8), in the order the environment holds them.
// May throw std::bad_alloc.
inline std::vector<std::string> EnvironmentNames() {
  std::vector<std::string> names;
#if defined(_WIN32)
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return names;
  try {
    // Entries are "NAME=value"; those of the drive folders start with '=' ("=C:=C:\").
    for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
      const std::string text = ToUtf8(std::wstring_view(entry));
      names.push_back(text.substr(0, text.find('=', 1)));
    }
  } catch (...) {
    FreeEnvironmentStringsW(block);
    throw;
  }
  FreeEnvironmentStringsW(block);
#else
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    names.push_back(text.substr(0, text.find('=')));
  }
#endif
  return names;
}

}  // namespace qorvri::platform
