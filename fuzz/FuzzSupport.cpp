// Shared pieces of the fuzz targets.
#include "FuzzSupport.h"

#if defined(_WIN32)
#  include <process.h>
#else
#  include <stdlib.h>
#  include <sys/wait.h>
#  include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ProcessEnvironment.h"
#include "QORHostControl.h"

namespace qorvri::fuzz {

namespace {

// The scratch directory: made on first use, removed with what it holds at exit.
class Scratch {
 public:
  Scratch() {
#if defined(_WIN32)
    // A folder no other process names: this process's id, and a count for retries.
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory gives false both on an error and when the folder already exists, so a
    // folder left under the same process id just moves the loop on: with "-0" taken, "-1" is
    // tried.
    for (int attempt = 0; attempt < 100 && _dir.empty(); ++attempt) {
      const std::filesystem::path candidate =
          base / ("qorvri-fuzz-" + std::to_string(_getpid()) + "-" + std::to_string(attempt));
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) _dir = candidate.string();
    }
    if (_dir.empty()) {
      std::perror("create_directory");
      std::abort();
    }
#else
    // mkdtemp writes the name it chose over the six X, so the pattern has to be a writable string,
    // and afterwards it holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "qorvri-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    _dir = pattern;
#endif
  }
  ~Scratch() {
    // With an error code, remove_all reports a failure there instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  // The caller's path is filled on the first call and reused after that, so each name needs a
  // string of its own that outlives the returned reference.
  const std::string& Write(const char* name, std::string& path, const uint8_t* data, size_t size) {
    if (path.empty()) path = _dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (size != 0)
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    out.close();
    if (!out) Fail(__FILE__, __LINE__, "cannot write the scratch file");
    return path;
  }

 private:
  std::string _dir;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

#if defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define QORVRI_HAS_LSAN 1
#  endif
#endif

// Only the forked children check for leaks; Windows forks none.
#if !defined(_WIN32)
#  if defined(QORVRI_HAS_LSAN)
extern "C" int __lsan_do_recoverable_leak_check();
bool LeaksFound() { return __lsan_do_recoverable_leak_check() != 0; }
#  else
// Without a sanitizer the replay's children are checked by valgrind when the suite
// runs under it.
bool LeaksFound() { return false; }
#  endif
#endif

}  // namespace

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "\n*** invariant broken at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

void InitialiseProcess() {
  qorhost::control::Reset();
  // A null result leaves the locale as it was, hence the explicit fallback.
  if (std::setlocale(LC_NUMERIC, "C.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
  // Makes the directory before any fork; a child that made its own would leave it behind, since
  // _exit runs no destructors.
  TheScratch();
}

const std::string& WriteScratch(const uint8_t* data, size_t size) {
  static std::string path;
  return TheScratch().Write("input", path, data, size);
}

const std::string& WriteScratch2(const uint8_t* data, size_t size) {
  static std::string path;
  return TheScratch().Write("input2", path, data, size);
}

void NoMemoryWatchThread(int* argc, char*** argv) {
  // Static, because argv points into this vector and the flag after the return. Four arguments
  // become six entries with the flag and the closing null, and argc becomes 5.
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  static char flag[] = "-rss_limit_mb=0";
  args.push_back(flag);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

void SetVariable(const char* name, const char* value) {
#if defined(_WIN32)
  // Here an empty value removes the variable.
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

#if !defined(_WIN32)
void RunInChild(void (*body)(const std::string& bytes), const std::string& bytes, bool checkLeaks) {
  // Output still buffered at the fork would be copied into the child and could appear twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  FUZZ_CHECK(child >= 0);
  if (child == 0) {
    body(bytes);
    _exit(checkLeaks && LeaksFound() ? 1 : 0);
  }
  int status = 0;
  pid_t waited = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  FUZZ_CHECK(waited == child);
  // A child stopped by abort, as Fail does, ends by signal and so fails the first half.
  FUZZ_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
#endif

bool SampleLeakCheck() {
  static const bool replay = qorvri::platform::EnvironmentValue("QORVRI_FUZZ_REPLAY").has_value();
  static unsigned runs = 0;
  // Runs 0, 8, 16 and so on are checked. The count must advance in the parent, as a forked child's
  // increment is lost with it.
  return replay || runs++ % 8 == 0;
}

std::string NumericLocale() {
  // A null locale only queries. The name is returned as a copy because a later setlocale may
  // overwrite it.
  const char* name = std::setlocale(LC_NUMERIC, nullptr);
  return name != nullptr ? name : "";
}

LocaleWatch::LocaleWatch() : _before(NumericLocale()) {}

void LocaleWatch::Verify() const {
  if (NumericLocale() != _before) Fail(__FILE__, __LINE__, "the numeric locale was changed");
}

}  // namespace qorvri::fuzz
