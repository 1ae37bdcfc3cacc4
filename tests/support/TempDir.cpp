// Test fixtures.
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "Utf8Wide.h"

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
