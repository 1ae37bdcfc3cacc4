// The file services under a host's signals and passing failures: a timer that fires
// every 100 µs through a handler installed without SA_RESTART interrupts every call that
// waits, and each result must still be that of the undisturbed run; a correspondence
// load that found the process out of descriptors is tried again at the next lookup.
// Every test here runs in a process of its own (see FreshProcess.h): the timer, the
// handler, the descriptor limit and the correspondence table are the process's.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Environment.h"
#include "ErrorText.h"
#include "FreshProcess.h"
#include "PrivateAccess.h"
#include "QORMisc.h"
#include "QORVriIntServices.h"
#include "Waiting.h"

#if defined(_WIN32)
#  include "Utf8Wide.h"
#  include "WindowsApi.h"
#else
#  include <fcntl.h>
#  include <pthread.h>
#  include <signal.h>
#  include <sys/resource.h>
#  include <sys/stat.h>
#  include <sys/time.h>
#  include <sys/wait.h>
#  include <time.h>
#  include <unistd.h>
#endif

QORVRI_PRIVATE_STATIC(AttributesAsList, QORMisc, GetAttributesAsList,
                      int (*)(const char*, QORRawCollPV&));

namespace {

using qorvri::test::ReadFile;
using qorvri::test::ScopedEnv;

using Hostile = qorvri::test::FreshProcessTest;

std::string Lookup(const std::string& name) {
  QORUnicodeString in(name.c_str());
  QORUnicodeString out;
  QORMisc::QORGetNameCorrespondence(in, out);
  return out.ConvertToChar();
}

#if !defined(_WIN32)

// ---- the files ----

std::string Number(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", i);
  return text;
}

std::string CorrespondenceFile(int entries) {
  std::string text;
  for (int i = 1; i <= entries; ++i) text += "key-" + Number(i) + "\tTarget " + Number(i) + "\n";
  return text;
}

std::string AttributesFile(int pairs) {
  std::string text = "attributes of a large assembly\n**attributes\n";
  for (int i = 1; i <= pairs; ++i)
    text += "attribute-" + Number(i) + "\tvalue of attribute " + Number(i) + "\n";
  return text + "**endattributes\n";
}

std::string AxisFile(int axes) {
  std::string text;
  for (int i = 1; i <= axes; ++i)
    text += "**axis\n" + std::to_string(i) + ".5 0 -" + std::to_string(i) +
            "\n1 0 0\n0 1 0\n0 0 1\nname\taxis " + Number(i) + "\n**endaxis\n";
  return text;
}

// What the readers hand out, as text, to compare one run with another.
std::string ReadAttributes(const std::string& path, int& status) {
  QORListValQORUnicodeString names, values;
  status = QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values);
  std::string text;
  for (int i = 1; i <= names.Size(); ++i)
    text += std::string(names[i].ConvertToChar()) + "=" + values[i].ConvertToChar() + "\n";
  return text;
}

std::string ReadLines(const std::string& path, int& status) {
  QORRawCollPV lines(0);
  status = qorvri::test::Private<AttributesAsList>::get()(path.c_str(), lines);
  std::string text;
  for (int i = 1; i <= lines.Size(); ++i) {
    text += static_cast<char*>(lines[i]);
    text += "\n";
    std::free(lines[i]);
  }
  return text;
}

std::string ReadAxes(const std::string& path, int& status) {
  int count = -1;
  QORRawCollPV axes(0);
  QORListValQORUnicodeString names;
  status = QORMisc::GetAxis(QORUnicodeString(path.c_str()), count, axes, &names);
  std::string text = std::to_string(count) + " axes\n";
  for (int i = 1; i <= axes.Size(); ++i) {
    const auto* record = static_cast<const double*>(axes[i]);
    for (int k = 0; k < 12; ++k) text += std::to_string(record[k]) + " ";
    text += "\n";
    delete[] record;
  }
  for (int i = 1; i <= names.Size(); ++i) text += std::string(names[i].ConvertToChar()) + "\n";
  return text;
}

// ---- the host's timer ----

std::atomic<long> signalsCaught{0};
void OnAlarm(int) { signalsCaught.fetch_add(1, std::memory_order_relaxed); }

// SIGALRM every 100 µs to a handler installed without SA_RESTART, for the scope: every
// system call that waits meanwhile returns EINTR when the signal comes.
class InterruptingTimer {
 public:
  InterruptingTimer() {
    struct sigaction action {};
    action.sa_handler = OnAlarm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    EXPECT_EQ(sigaction(SIGALRM, &action, &_before), 0);
    const itimerval every{{0, 100}, {0, 100}};
    EXPECT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);
    signalsCaught = 0;
  }
  ~InterruptingTimer() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    // A signal still on its way (valgrind delivers late) is taken here, not by the
    // handler put back, which would end the process.
    sigset_t alarm, before;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_BLOCK, &alarm, &before);
    const timespec now{0, 0};
    while (sigtimedwait(&alarm, nullptr, &now) == SIGALRM) {
    }
    sigaction(SIGALRM, &_before, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
  }
  // Signals caught since the timer started.
  long Caught() const { return signalsCaught.load(); }

 private:
  struct sigaction _before {};
};

// A FIFO that another process feeds, in steps the test lets it take: at the first Go()
// it opens its end and writes the first piece, at each later one the next; Written()
// waits until it has. Written slowly (64 bytes every 50 µs), the reader waits on its
// reads and the timer interrupts them. Until the first Go() a reader's open blocks.
// After the last piece the feeder closes its end and ends; it is reaped when this goes.
class SlowPipe {
 public:
  SlowPipe(const std::string& path, const std::vector<std::string>& pieces, bool slowly = true)
      : _path(path) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << qorvri::platform::ErrorText(errno).c_str();
    int go[2], written[2];
    EXPECT_EQ(pipe(go), 0);
    EXPECT_EQ(pipe(written), 0);
    _feeder = fork();
    if (_feeder == 0) {
      // The child: only system calls until it exits. The reader may go before the end.
      signal(SIGPIPE, SIG_IGN);
      close(go[1]);
      close(written[0]);
      int fd = -1;
      for (const std::string& bytes : pieces) {
        char step = 0;
        if (read(go[0], &step, 1) != 1) _exit(0);
        if (fd < 0) fd = open(path.c_str(), O_WRONLY);
        if (fd < 0) _exit(2);
        const timespec pause{0, 50000};
        for (std::size_t at = 0; at < bytes.size();) {
          const std::size_t most = slowly ? 64 : bytes.size() - at;
          const ssize_t n = write(fd, bytes.data() + at, std::min(most, bytes.size() - at));
          if (n < 0 && errno != EINTR) _exit(3);
          if (n > 0) at += static_cast<std::size_t>(n);
          if (slowly) nanosleep(&pause, nullptr);
        }
        if (write(written[1], &step, 1) != 1) _exit(4);
      }
      close(fd);
      _exit(0);
    }
    EXPECT_GT(_feeder, 0) << qorvri::platform::ErrorText(errno).c_str();
    close(go[0]);
    close(written[1]);
    _go = go[1];
    _written = written[0];
  }
  ~SlowPipe() {
    close(_go);
    close(_written);
    if (_feeder <= 0) return;
    // Done when the reader saw the end; a feeder still waiting for a reader that never
    // came (a failed test) must not outlive the test.
    int status = 0;
    const timespec pause{0, 1000000};
    for (int i = 0; i < 100 && waitpid(_feeder, &status, WNOHANG) == 0; ++i)
      nanosleep(&pause, nullptr);
    if (waitpid(_feeder, &status, WNOHANG) == 0) {
      kill(_feeder, SIGKILL);
      waitpid(_feeder, &status, 0);
    }
  }
  const std::string& path() const { return _path; }
  void Go() {
    const char step = 1;
    EXPECT_EQ(write(_go, &step, 1), 1);
  }
  bool Written() {
    char step = 0;
    return read(_written, &step, 1) == 1;
  }

 private:
  std::string _path;
  pid_t _feeder = -1;
  int _go = -1;
  int _written = -1;
};

// Lets pipe's feeder open its end only once the reader thread, blocked in the open of
// the pipe, has been interrupted there by the timer's signal and has gone back to it:
// so every run interrupts an open. A thread of its own, which takes no SIGALRM.
class InterruptedOpen {
 public:
  InterruptedOpen(SlowPipe& pipe, const InterruptingTimer& timer)
      : _reader(qorvri::test::ThisThread()) {
    sigset_t alarm, before;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &before);
    _gate = std::thread([this, &pipe, &timer] {
      using qorvri::test::WaitUntilSleepingIn;
      const auto returned = [this] { return _returned.load(); };
      const auto opening = WaitUntilSleepingIn(0, _reader, qorvri::test::kOpenCall, returned);
      _known = opening.has_value();
      if (opening.value_or(false)) {
        const long before = timer.Caught();
        while (timer.Caught() == before && !returned()) std::this_thread::yield();
        // Interrupted there: the open is tried again, or the call gave up.
        _interrupted =
            timer.Caught() != before &&
            WaitUntilSleepingIn(0, _reader, qorvri::test::kOpenCall, returned).value_or(false);
      }
      pipe.Go();
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  ~InterruptedOpen() { Returned(); }
  // The call under test has returned; the gate lets the feeder go if it has not yet.
  void Returned() {
    _returned = true;
    if (_gate.joinable()) _gate.join();
  }
  // Whether the system told where the reader waited (else the test cannot be made).
  bool known() const { return _known; }
  // Whether an open of the pipe was interrupted and tried again.
  bool interrupted() const { return _interrupted; }

 private:
  long _reader;
  std::atomic<bool> _returned{false};
  bool _known = false;
  bool _interrupted = false;
  std::thread _gate;
};

// ---- interrupted reads ----

using Reader = std::string (*)(const std::string&, int&);

struct ReaderCase {
  const char* name;
  Reader read;
  std::string (*file)(int);
  int size;
  int status;
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class InterruptedReads : public Hostile, public testing::WithParamInterface<ReaderCase> {};

TEST_P(InterruptedReads, GiveWhatTheUndisturbedRunGives) {
  const ReaderCase& c = GetParam();
  const std::string bytes = c.file(c.size);
  int undisturbedStatus = -1;
  const std::string undisturbed = c.read(temp.Write("regular.txt", bytes), undisturbedStatus);
  ASSERT_EQ(undisturbedStatus, c.status);
  ASSERT_GT(undisturbed.size(), bytes.size() / 2) << "the undisturbed run reads the file";

  SlowPipe pipe(temp.File("slow-pipe"), {bytes});
  InterruptingTimer timer;
  InterruptedOpen open(pipe, timer);
  int status = -1;
  const std::string read = c.read(pipe.path(), status);
  open.Returned();
  const long caught = timer.Caught();
  if (!open.known()) GTEST_SKIP() << "the system does not say where a thread waits";
  EXPECT_TRUE(open.interrupted()) << "the timer interrupted the open, and it was tried again";
  EXPECT_GT(caught, 10) << "the timer interrupted the read";
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(read, undisturbed);
}

// A read that fails after part of the block was read (the reader's descriptor is made a
// folder's while it waits for more) hands out what a file that cannot be opened does:
// status 2 and nothing, every copy made before released.
TEST_P(InterruptedReads, AReadFailingPartWayGivesWhatAnUnreadableFileGives) {
  const ReaderCase& c = GetParam();
  int unreadableStatus = -1;
  const std::string unreadable = c.read(temp.File("missing.txt"), unreadableStatus);
  ASSERT_EQ(unreadableStatus, 2);
  // Two pieces, both inside the block: the reader never sees its end.
  const std::string bytes = c.file(c.size);
  SlowPipe pipe(temp.File("failing-pipe"),
                {bytes.substr(0, bytes.size() / 4), bytes.substr(bytes.size() / 4, 1000)},
                /*slowly=*/false);
  const int folder = open(temp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  const long reader = qorvri::test::ThisThread();
  std::atomic<bool> returned{false};
  std::optional<bool> waited;  // for the rest of the block, once it had read the first piece
  bool broken = false;
  std::thread breaker([&] {
    pipe.Go();
    if (pipe.Written()) {
      const auto stop = [&] { return returned.load(); };
      waited = qorvri::test::WaitUntilSleepingIn(0, reader, qorvri::test::kReadCall, stop);
    }
    // The reader's descriptor of the pipe now reads a folder, once the wait it is in has
    // ended with the second piece.
    for (int fd = 0; waited.value_or(false) && !broken && fd < 1024; ++fd) {
      char target[4096];
      const std::string link = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t n = readlink(link.c_str(), target, sizeof target);
      broken = n > 0 && std::string(target, static_cast<std::size_t>(n)) == pipe.path() &&
               dup2(folder, fd) == fd;
    }
    pipe.Go();  // whatever happened: the reader never waits for good
  });
  int status = -1;
  const std::string read = c.read(pipe.path(), status);
  returned = true;
  breaker.join();
  close(folder);
  if (!waited) GTEST_SKIP() << "the system does not say where a thread waits";
  ASSERT_TRUE(*waited) << "the reader waited for the rest of the block";
  ASSERT_TRUE(broken) << "the reader's descriptor of the pipe was found";
  EXPECT_EQ(status, 2);
  EXPECT_EQ(read, unreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, InterruptedReads,
    testing::Values(ReaderCase{"GetListOfAttributes", ReadAttributes, AttributesFile, 2000, 0},
                    ReaderCase{"GetAttributesAsList", ReadLines, AttributesFile, 2000, 0},
                    ReaderCase{"GetAxis", ReadAxes, AxisFile, 500, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hostile, AnInterruptedCorrespondenceLoadReadsTheWholeTable) {
  SlowPipe pipe(temp.File("slow-pipe"), {CorrespondenceFile(2000)});
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", pipe.path());
  InterruptingTimer timer;
  InterruptedOpen open(pipe, timer);
  EXPECT_EQ(Lookup("assembly\\key-0001"), "Target 0001");
  open.Returned();
  if (!open.known()) GTEST_SKIP() << "the system does not say where a thread waits";
  EXPECT_TRUE(open.interrupted()) << "the timer interrupted the open, and it was tried again";
  EXPECT_GT(timer.Caught(), 10) << "the timer interrupted the load";
  EXPECT_EQ(Lookup("assembly\\KEY-2000"), "Target 2000");
  EXPECT_EQ(Lookup("key-1000"), "Target 1000");
}

// ---- interrupted writes ----

TEST_F(Hostile, AnInterruptedWriterWritesEveryPair) {
  ScopedEnv directory("QORHOST_TEMP_DIRECTORY", temp.Directory("out"));
  QORListValQORUnicodeString names, values;
  std::string expected;
  const std::string filler(200, 'v');
  for (int i = 1; i <= 20000; ++i) {
    const std::string name = "attribute-" + std::to_string(i);
    const std::string value = filler + std::to_string(i);
    names.Append(QORUnicodeString(name.c_str()));
    values.Append(QORUnicodeString(value.c_str()));
    expected += name + "\t" + value + "\n";
  }
  QORUnicodeString path;
  InterruptingTimer timer;
  EXPECT_EQ(QORMisc::CreateExtPropFile(names, values, path), 0);
  EXPECT_GT(timer.Caught(), 0);
  EXPECT_EQ(ReadFile(path.ConvertToChar()), expected);
}

TEST_F(Hostile, AnInterruptedCopyCopiesEveryByte) {
  std::string bytes(16 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 7);
  const std::string source = temp.Write("large.prt", bytes);
  const std::string target = temp.File("copy.prt");
  InterruptingTimer timer;
  EXPECT_EQ(QORVriIntServices::CopyFileW(QORUnicodeString(source.c_str()),
                                         QORUnicodeString(target.c_str())),
            S_OK);
  EXPECT_GT(timer.Caught(), 0);
  EXPECT_TRUE(ReadFile(target) == bytes) << "the copy differs from its source";
}

// ---- a load that fails for a passing reason ----

// Takes every descriptor the process may still open, until it is given back.
class Exhaustion {
 public:
  explicit Exhaustion(const std::string& file) {
    // A lower limit is reached quickly.
    getrlimit(RLIMIT_NOFILE, &_before);
    rlimit lower = _before;
    lower.rlim_cur = std::min<rlim_t>(_before.rlim_cur, 256);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lower), 0);
    for (int i = 0; i < 100000; ++i) {
      errno = 0;
      std::FILE* f = std::fopen(file.c_str(), "r");
      if (f == nullptr) {
        _error = errno;
        break;
      }
      _held.push_back(f);
    }
  }
  ~Exhaustion() { Release(); }
  void Release() {
    for (std::FILE* f : _held) std::fclose(f);
    _held.clear();
    setrlimit(RLIMIT_NOFILE, &_before);
  }
  int error() const { return _error; }

 private:
  std::vector<std::FILE*> _held;
  int _error = 0;
  rlimit _before{};
};

TEST_F(Hostile, ALoadOutOfDescriptorsIsTriedAgainAtTheNextLookup) {
  const std::string file = temp.Write("names.txt", CorrespondenceFile(3));
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", file);
  {
    Exhaustion exhausted(file);
    ASSERT_EQ(exhausted.error(), EMFILE) << "the process ran out of descriptors";
    EXPECT_EQ(Lookup("assembly\\key-0001"), "key-0001") << "no table while none can be opened";
  }
  EXPECT_EQ(Lookup("assembly\\key-0001"), "Target 0001");
  EXPECT_EQ(Lookup("KEY-0003"), "Target 0003");
}

#else

// Another program (an antivirus, a backup, an editor saving the file) holds the table
// without sharing it at the first lookup. That passes; a later lookup, once it is let
// go, maps. (A lock on the file's bytes, the other such reason, Wine does not enforce on
// reads, so it cannot be brought about here.)
TEST_F(Hostile, ATableHeldWithoutSharingAtTheFirstLookupIsLoadedOnceItIsLetGo) {
  const std::string file =
      temp.Write("names.txt", "key-0001\tTarget 0001\nkey-0002\tTarget 0002\n");
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", file);
  std::wstring wide;
  ASSERT_TRUE(qorvri::platform::ToUtf16(file, wide));
  const HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Lookup("assembly\\key-0001"), "key-0001") << "no table while it is held";
  CloseHandle(held);
  EXPECT_EQ(Lookup("assembly\\key-0001"), "Target 0001");
  EXPECT_EQ(Lookup("KEY-0002"), "Target 0002");
}

TEST_F(Hostile, SignalsAndDescriptorLimitsArePosixOwn) {
  // Windows interrupts no read, and its C runtime gave over 100,000 streams here
  // without reaching a limit, so neither can be brought about in a test.
  GTEST_SKIP() << "POSIX signals and descriptor limits";
}

#endif  // !_WIN32

}  // namespace
