// Test fixtures.
#include "TempDir.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#if defined(_WIN32)
#  include <process.h>
#else
#  include <unistd.h>
#endif

#include "FileSystemPath.h"

namespace qorvri::test {

namespace fs = std::filesystem;

// Gives tests a temporary directory that is made at the first call of path() and cached in the
// object. File, Directory and Write all go through path(), so any of them may create it. A list
// shared by the process holds the directories still in use: path() enters them, the destructor
// takes its own out, and an exit handler removes what is left.
fs::path NativePath(const std::string& utf8) {
  fs::path native = qorvri::platform::PathOf(utf8);
  if (native.empty() && !utf8.empty()) ADD_FAILURE() << "not UTF-8: " << utf8;
  return native;
}

std::string Utf8Path(const fs::path& path) { return qorvri::platform::Utf8Of(path); }

namespace {

void RemoveTree(const fs::path& path) {
  // The overloads that take an error code keep file system errors from throwing, as this runs in a
  // destructor and at exit.
  std::error_code ec;
  // Make read-only folders writable again so that they can be removed.
  for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::end(it);
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  // The walk yields what lies below path but not path itself, so the root needs its own call.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path, ec);
}

// The directories this process made and still holds, with the process that made them: a
// child made by fork holds its parent's objects too, and must not remove their folders.
struct Made {
  fs::path path;
  long process;
};

std::vector<Made>& Live() {
  static auto* live = new std::vector<Made>();  // kept: it is used while the process exits
  return *live;
}

long ThisProcess() {
#if defined(_WIN32)
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

void RemoveLeftovers() {
  for (const Made& made : Live())
    if (made.process == ThisProcess()) RemoveTree(made.path);
  Live().clear();
}

}  // namespace

TempDir::TempDir() = default;

const fs::path& TempDir::path() const {
  if (!_path.empty()) return _path;
  static std::atomic<unsigned> counter{0};
  // The static initializer registers the handler once, however many directories are made.
  static const bool cleanupAtExit = std::atexit(RemoveLeftovers) == 0;
  (void)cleanupAtExit;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::ostringstream name;
    name << "qorvri-test-" << stamp << "-" << ThisProcess() << "-" << counter++;
    fs::path candidate = fs::temp_directory_path() / name.str();
    std::error_code ec;
    // A name that already exists gives false, so no existing directory is taken over; the next
    // attempt has a new counter value.
    if (fs::create_directory(candidate, ec)) {
      _path = candidate;
      Live().push_back(Made{_path, ThisProcess()});
      return _path;
    }
  }
  ADD_FAILURE() << "cannot create a temporary directory";
  return _path;
}

TempDir::~TempDir() {
  // Testing _path and not path() matters here, since path() would create the directory.
  if (_path.empty()) return;
  auto& live = Live();
  for (auto it = live.begin(); it != live.end(); ++it)
    if (it->path == _path && it->process == ThisProcess()) {
      // Leaving the list keeps the exit handler from removing the directory again. The erase
      // invalidates the iterator, hence the break.
      live.erase(it);
      RemoveTree(_path);
      break;
    }
}

std::string TempDir::File(const std::string& name) const {
  // The name must be relative: joining an absolute one drops the directory.
  return Utf8Path(path() / NativePath(name));
}

std::string TempDir::Directory(const std::string& name) const {
  std::error_code ec;
  fs::create_directories(path() / NativePath(name), ec);
  if (ec) ADD_FAILURE() << "cannot create " << name << ": " << ec.message();
  return File(name);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::string file = File(name);
  // The stream makes no folders, so "a/b.txt" needs Directory("a") first.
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
