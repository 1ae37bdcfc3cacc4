// The correspondence loader on arbitrary file bytes. The table loads once per process,
// so each input is loaded in a child process forked from a parent that never loaded
// one: the child loads the input as its table, checks look-ups of every key it should
// hold (in other letter cases and behind a directory too) and of names taken from the
// input, and exits with its verdict. libFuzzer sees no coverage from the children, so
// this target mutates its seeds without guidance; the look-up target fuzzes the
// look-ups with guidance.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CorrespondenceModel.h"
#include "FuzzSupport.h"
#include "QORMisc.h"

namespace {

using namespace qorvri::fuzz;

std::string Lower(const std::string& s) {
  std::string lower = s;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string LookUp(const std::string& name) {
  QORUnicodeString in(name.c_str());
  QORUnicodeString out("stale");
  QORMisc::QORGetNameCorrespondence(in, out);
  return out.ConvertToChar();
}

#if defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define QORVRI_HAS_LSAN 1
#  endif
#endif
#if defined(QORVRI_HAS_LSAN)
extern "C" int __lsan_do_recoverable_leak_check();
bool LeaksFound() { return __lsan_do_recoverable_leak_check() != 0; }
#else
bool LeaksFound() { return false; }  // valgrind checks the child when the suite runs under it
#endif

// In the child: loads the table from the scratch file and checks it.
[[noreturn]] void LoadAndCheck(const std::string& bytes, bool checkLeaks) {
  const LocaleWatch locale;
  Correspondence table;
  const bool fixed = CorrespondenceOf(bytes, table);
  // Every call gives the base name or a target name; with a table the format fixes,
  // exactly the modelled one.
  std::vector<std::string> names = {"", "x", "dir\\", "a\\b\\c"};
  for (const auto& entry : table) {
    names.push_back(entry.first);
    names.push_back(Lower(entry.first));
    names.push_back("C:\\dir\\" + entry.first);
  }
  size_t start = 0;
  while (start < bytes.size() && names.size() < 64) {
    const size_t end = std::min(bytes.find_first_of("\t\n", start), bytes.size());
    names.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  for (std::string& name : names) {
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    const std::string got = LookUp(name);
    if (fixed) FUZZ_CHECK(got == Lookup(table, name));
  }
  locale.Verify();
  // _exit, not exit: the fuzzing engine takes an exit during a run for a fault. The
  // leak check that exit would have run is done here when asked for.
  _exit(checkLeaks && LeaksFound() ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitialiseProcess();
  // No memory-watch thread in the parent: a forked child has only the forking thread,
  // and its leak check would warn about (and could miss leaks through) the thread it
  // cannot suspend. The engine takes the last of repeated flags.
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  static char noRssThread[] = "-rss_limit_mb=0";
  args.push_back(noRssThread);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& file = WriteScratch(data, size);
  std::fflush(nullptr);
  // A leak check costs a child four times its run: while fuzzing, one input in eight
  // gets one; a replay checks every input.
  static const bool replay = std::getenv("QORVRI_FUZZ_REPLAY") != nullptr;
  static unsigned runs = 0;
  const bool checkLeaks = replay || runs++ % 8 == 0;
  const pid_t child = fork();
  FUZZ_CHECK(child >= 0);
  if (child == 0) {
    setenv("TALVEXATTRIBUTECORRESPONDENCE", file.c_str(), 1);
    LoadAndCheck(bytes, checkLeaks);
  }
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  FUZZ_CHECK(waited == child);
  // A crash, a sanitizer report, a leak or a broken invariant in the child.
  FUZZ_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return 0;
}
