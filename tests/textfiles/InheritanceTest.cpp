// No file of the library's, nor of the stand-in's file functions, is open in a program
// that another thread of the host starts while the file is open. The program is started
// at the moment the member first reads (the readers, the load, the copy) or writes (the
// writer) its file: that read or write waits, in a replacement of the function the
// library or the stand-in calls for it, until the other thread has started the program
// and the program has listed the files it holds (its descriptors on POSIX, its handles
// on Windows, started there with inheritance on). Each test in a process of its own, so
// that the correspondence table is loaded by its test.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Environment.h"
#include "FreshProcess.h"
#include "QORHostFiles.h"
#include "QORMisc.h"
#include "QORVriIntServices.h"
#include "QORVriToolsExport.h"
#include "TempDir.h"

#if defined(_WIN32)
#  include "ImportRedirect.h"
#  include "Utf8Wide.h"
#  include "WindowsApi.h"
#else
#  include <dlfcn.h>
#  include <fcntl.h>
#  include <spawn.h>
#  include <sys/uio.h>
#  include <sys/wait.h>
#  include <unistd.h>

extern char** environ;
#endif

#if defined(_MSC_VER)
#  include <intrin.h>
#  define QORVRI_CALLER() _ReturnAddress()
#else
#  define QORVRI_CALLER() __builtin_return_address(0)
#endif

namespace {

namespace fs = std::filesystem;
using qorvri::test::ReadFile;
using qorvri::test::ScopedEnv;

// The program that lists its open files, beside this one.
fs::path Lister() {
#if defined(_WIN32)
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return fs::path(std::wstring(self, length)).parent_path() / L"list_open_files.exe";
#else
  return fs::read_symlink("/proc/self/exe").parent_path() / "list_open_files";
#endif
}

// Starts the lister with its standard output in listing, waits for it, gives what it
// printed ("" when it could not be started).
std::string StartLister(const fs::path& listing) {
#if defined(_WIN32)
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE out = CreateFileW(listing.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return "";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = out;
  startup.hStdOutput = out;
  startup.hStdError = out;
  const fs::path program = Lister();
  std::wstring command = L"\"" + program.native() + L"\"";
  PROCESS_INFORMATION process{};
  // With inheritance on, as a host that hands a child its standard handles does.
  const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(out);
  if (!started) return "";
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
#else
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, listing.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  const std::string program = Lister().string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = -1;
  const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return "";
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
#endif
  return ReadFile(qorvri::test::Utf8Path(listing));
}

// The host's other thread: starts the lister when asked, while the asking thread waits.
class OtherThread {
 public:
  explicit OtherThread(fs::path listing)
      : _listing(std::move(listing)), _thread([this] { Serve(); }) {}
  ~OtherThread() {
    {
      const std::lock_guard<std::mutex> hold(_mutex);
      _quit = true;
    }
    _changed.notify_all();
    _thread.join();
  }
  OtherThread(const OtherThread&) = delete;
  OtherThread& operator=(const OtherThread&) = delete;

  std::string StartAndList() {
    std::unique_lock<std::mutex> hold(_mutex);
    _asked = true;
    _changed.notify_all();
    _changed.wait(hold, [this] { return !_asked; });
    return _result;
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> hold(_mutex);
    for (;;) {
      _changed.wait(hold, [this] { return _asked || _quit; });
      if (_quit) return;
      _result = StartLister(_listing);
      _asked = false;
      _changed.notify_all();
    }
  }

  fs::path _listing;
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _asked = false;
  bool _quit = false;
  std::string _result;
  std::thread _thread;
};

// ---- the reads and writes that wait ----

OtherThread* other = nullptr;
std::atomic<bool> armed{false};
std::string listing;  // what the program listed
bool listed = false;  // whether it was started

// Whether address lies in the library or the stand-in.
bool FromLibraryOrHost(const void* address) {
#if defined(_WIN32)
  auto moduleOf = [](const void* a) {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        static_cast<LPCWSTR>(a), &module);
    return module;
  };
  const HMODULE module = moduleOf(address);
  return module != nullptr &&
         (module == moduleOf(reinterpret_cast<const void*>(&ORVANE_QPL2_INTERNAL_QORVriTools)) ||
          module == moduleOf(reinterpret_cast<const void*>(&QORGetFileInfo)));
#else
  auto baseOf = [](const void* a) -> const void* {
    Dl_info info{};
    return dladdr(a, &info) != 0 ? info.dli_fbase : nullptr;
  };
  const void* base = baseOf(address);
  return base != nullptr &&
         (base == baseOf(reinterpret_cast<const void*>(&ORVANE_QPL2_INTERNAL_QORVriTools)) ||
          base == baseOf(reinterpret_cast<const void*>(&QORGetFileInfo)));
#endif
}

// Called by each replacement before the real function: the first call of the library or
// the stand-in once armed waits for the program.
void WhileItWaits(const void* caller) {
  if (!armed.load() || !FromLibraryOrHost(caller) || !armed.exchange(false)) return;
  listing = other->StartAndList();
  listed = true;
}

}  // namespace

#if defined(_WIN32)

namespace {

void* realFread = nullptr;
void* realFwrite = nullptr;
void* realReadFile = nullptr;

size_t __cdecl WaitingFread(void* buffer, size_t size, size_t count, std::FILE* file) {
  WhileItWaits(QORVRI_CALLER());
  return reinterpret_cast<size_t(__cdecl*)(void*, size_t, size_t, std::FILE*)>(realFread)(
      buffer, size, count, file);
}
size_t __cdecl WaitingFwrite(const void* buffer, size_t size, size_t count, std::FILE* file) {
  WhileItWaits(QORVRI_CALLER());
  return reinterpret_cast<size_t(__cdecl*)(const void*, size_t, size_t, std::FILE*)>(realFwrite)(
      buffer, size, count, file);
}
BOOL WINAPI WaitingReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read,
                            LPOVERLAPPED overlapped) {
  WhileItWaits(QORVRI_CALLER());
  return reinterpret_cast<BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED)>(
      realReadFile)(file, buffer, size, read, overlapped);
}

// "" when the replacements are in place.
std::string Replace() {
  static const std::string problem = [] {
    namespace imports = qorvri::test::imports;
    const imports::Redirect runtime[] = {
        {"fread", reinterpret_cast<void*>(&WaitingFread), &realFread},
        {"fwrite", reinterpret_cast<void*>(&WaitingFwrite), &realFwrite}};
    std::string why = imports::RedirectImports(runtime, 2);
    const imports::Redirect system{"ReadFile", reinterpret_cast<void*>(&WaitingReadFile),
                                   &realReadFile};
    const std::string kernel = imports::RedirectImports(&system, 1, "kernel32.dll");
    return why.empty() ? kernel : why;
  }();
  return problem;
}

}  // namespace

#else

namespace {
template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
std::string Replace() { return {}; }
}  // namespace

// The program's definitions serve the library and the stand-in too.
extern "C" __attribute__((visibility("default"))) size_t fread(void* buffer, size_t size,
                                                               size_t count, std::FILE* file) {
  static const auto real = Real<size_t (*)(void*, size_t, size_t, std::FILE*)>("fread");
  WhileItWaits(QORVRI_CALLER());
  return real(buffer, size, count, file);
}
extern "C" __attribute__((visibility("default"))) ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = Real<ssize_t (*)(int, void*, size_t)>("read");
  WhileItWaits(QORVRI_CALLER());
  return real(fd, buffer, size);
}
extern "C" __attribute__((visibility("default"))) ssize_t writev(int fd, const iovec* parts,
                                                                 int count) {
  static const auto real = Real<ssize_t (*)(int, const iovec*, int)>("writev");
  WhileItWaits(QORVRI_CALLER());
  return real(fd, parts, count);
}

#endif

namespace {

struct Case {
  const char* name;
  // Makes the member's call on files in folder; the names of the files it opens.
  std::vector<std::string> (*call)(const qorvri::test::TempDir& folder);
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Attributes(const qorvri::test::TempDir& folder) {
  const std::string path =
      folder.Write("held-attributes.txt", "title\n**attributes\nname\tvalue\n**endattributes\n");
  QORListValQORUnicodeString names, values;
  EXPECT_EQ(QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values), 0);
  EXPECT_EQ(names.Size(), 1);
  return {"held-attributes.txt"};
}

std::vector<std::string> Axes(const qorvri::test::TempDir& folder) {
  const std::string path =
      folder.Write("held-axes.txt", "**axis\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n**endaxis\n");
  int count = 0;
  QORRawCollPV axes(0);
  EXPECT_EQ(QORMisc::GetAxis(QORUnicodeString(path.c_str()), count, axes, nullptr), 0);
  EXPECT_EQ(count, 1);
  for (int i = 1; i <= axes.Size(); ++i) delete[] static_cast<double*>(axes[i]);
  return {"held-axes.txt"};
}

std::vector<std::string> Load(const qorvri::test::TempDir& folder) {
  const ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE",
                           folder.Write("held-names.txt", "key\tTarget\n"));
  QORUnicodeString name("assembly\\key");
  QORUnicodeString out;
  QORMisc::QORGetNameCorrespondence(name, out);
  EXPECT_STREQ(out.ConvertToChar(), "Target");
  return {"held-names.txt"};
}

std::vector<std::string> Writer(const qorvri::test::TempDir& folder) {
  qorhost::control::SetTempDirectory(folder.Directory("held-output"));
  QORListValQORUnicodeString names, values;
  names.Append(QORUnicodeString("name"));
  values.Append(QORUnicodeString("value"));
  QORUnicodeString path;
  EXPECT_EQ(QORMisc::CreateExtPropFile(names, values, path), 0);
  return {"ExternalProperties.txt"};
}

std::vector<std::string> Copy(const qorvri::test::TempDir& folder) {
  const std::string source = folder.Write("held-source.prt", std::string(100000, 'p'));
  const std::string target = folder.File("held-target.prt");
  EXPECT_EQ(QORVriIntServices::CopyFileW(QORUnicodeString(source.c_str()),
                                         QORUnicodeString(target.c_str())),
            S_OK);
  return {"held-source.prt", "held-target.prt"};
}

class ProgramStartedMeanwhile : public qorvri::test::FreshProcessTest,
                                public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    const std::string problem = Replace();
    if (!problem.empty())
      GTEST_SKIP() << "the reads and writes cannot be made to wait: " << problem;
  }
};

TEST_P(ProgramStartedMeanwhile, HoldsNoneOfTheFilesOpen) {
  OtherThread thread(temp.path() / "listing.txt");
  other = &thread;
  // The lister sees what it is given: a file this test holds inheritable is listed.
  {
#if defined(_WIN32)
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::string path = temp.Write("inherited-on-purpose.txt", "x");
    std::wstring wide;
    ASSERT_TRUE(qorvri::platform::ToUtf16(path, wide));
    const HANDLE held = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string seen = thread.StartAndList();
    CloseHandle(held);
#else
    const int held = ::open(temp.Write("inherited-on-purpose.txt", "x").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    const std::string seen = thread.StartAndList();
    ::close(held);
#endif
    ASSERT_NE(seen.find("inherited-on-purpose.txt"), std::string::npos)
        << "the lister does not list an inherited file:\n"
        << seen;
  }

  armed.store(true);
  const std::vector<std::string> names = GetParam().call(temp);
  armed.store(false);
  other = nullptr;
  ASSERT_TRUE(listed) << "no read or write of the member waited for the program";
  for (const std::string& name : names)
    EXPECT_EQ(listing.find(name), std::string::npos)
        << name << " is open in the program started meanwhile:\n"
        << listing;
}

INSTANTIATE_TEST_SUITE_P(Members, ProgramStartedMeanwhile,
                         testing::Values(Case{"GetListOfAttributes", Attributes},
                                         Case{"GetAxis", Axes},
                                         Case{"QORGetNameCorrespondence", Load},
                                         Case{"CreateExtPropFile", Writer},
                                         Case{"CopyFileW", Copy}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
