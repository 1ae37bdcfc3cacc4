// Test fixtures.
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Utf8Wide.h"

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#endif

namespace qorvri::test {

namespace fs = std::filesystem;

fs::path NativePath(const std::string& utf8) {
#if defined(_WIN32)
  std::wstring wide;
  if (!qorplatform::ToUtf16(utf8, wide)) ADD_FAILURE() << "not UTF-8: " << utf8;
  return fs::path(wide);
#else
  return fs::path(utf8);
#endif
}

std::string Utf8Path(const fs::path& path) {
#if defined(_WIN32)
  return qorplatform::ToUtf8(std::wstring_view(path.native()));
#else
  return path.native();
#endif
}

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

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "qorvri-test-" << stamp << "-" << counter++;
    fs::path candidate = fs::temp_directory_path() / name.str();
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      _path = candidate;
      return;
    }
  }
  ADD_FAILURE() << "cannot create a temporary directory";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!_path.empty()) {
    // Make read-only folders writable again so that they can be removed.
    for (auto it = fs::recursive_directory_iterator(_path, ec); !ec && it != fs::end(it);
         it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(_path, ec);
  }
}

std::string TempDir::File(const std::string& name) const {
  return Utf8Path(_path / NativePath(name));
}

std::string TempDir::Directory(const std::string& name) const {
  std::error_code ec;
  fs::create_directories(_path / NativePath(name), ec);
  if (ec) ADD_FAILURE() << "cannot create " << name << ": " << ec.message();
  return File(name);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string file = File(name);
  std::ofstream out(NativePath(file), std::ios::binary | std::ios::trunc);
  out << bytes;
  return file;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return "";
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace qorvri::test
