// Where a thread waits, from /proc/PID/task/TID/syscall and .../stat.
#include "Waiting.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#  include <sys/syscall.h>
#  include <unistd.h>
#endif

namespace qorvri::test {

#if defined(__linux__)

// Tells whether a thread is asleep in a given system call from two /proc files: SleepsIn looks
// once, WaitUntilSleepingIn repeats it. Off Linux the same functions answer nullopt, which keeps
// "unknown" apart from "no".
const long kOpenCall = SYS_openat;
const long kReadCall = SYS_read;

long ThisThread() { return static_cast<long>(::syscall(SYS_gettid)); }

std::optional<bool> SleepsIn(long process, long thread, long call) {
  const std::string task = "/proc/" +
                           (process == 0 ? std::string("self") : std::to_string(process)) +
                           "/task/" + std::to_string(thread);
  std::ifstream stat(task + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The state follows the command name, which may hold blanks and parentheses.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return std::nullopt;
  // In "7 (a) b) S 1" the last parenthesis is at 7 and the state at 9.
  if (line[close + 2] != 'S') return false;
  std::ifstream calls(task + "/syscall");
  std::string first;
  if (!(calls >> first)) return std::nullopt;  // unreadable without the right to trace
  // The file begins with "running" for a thread that is not blocked, which matches no number.
  return first == std::to_string(call);
}

#else

const long kOpenCall = -1;
const long kReadCall = -1;

long ThisThread() { return 0; }

std::optional<bool> SleepsIn(long, long, long) { return std::nullopt; }

#endif

std::optional<bool> WaitUntilSleepingIn(long process, long thread, long call,
                                        const std::function<bool()>& stop) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    const std::optional<bool> sleeps = SleepsIn(process, thread, call);
    // The look comes before stop() and the clock, so a thread already asleep gives true even when
    // stop() holds. An unknown state ends the wait at once.
    if (!sleeps || *sleeps) return sleeps;
    if (stop() || std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace qorvri::test
