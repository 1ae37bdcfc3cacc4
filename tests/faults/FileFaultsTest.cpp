// Files that fail under the text file services: writes that fail give status 5 with an
// empty output path, files that cannot be read give status 2 with empty outputs, and
// an axis record that cannot be allocated gives status 4 with every record released.
// The numeric locale is the same after each call as before it.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#  include <signal.h>
#  include <sys/resource.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Environment.h"
#include "FailingClose.h"
#include "HostLists.h"
#include "HostTest.h"
#include "NothrowArrayNew.h"
#include "QORHostControl.h"
#include "QORMisc.h"

namespace {

namespace control = qorhost::control;
namespace fs = std::filesystem;
using qorvri::test::ListOf;
using qorvri::test::ReadFile;
using qorvri::test::TempDir;

std::string NumericLocale() {
  const char* name = std::setlocale(LC_NUMERIC, nullptr);
  return name != nullptr ? name : "";
}

#if !defined(_WIN32)
// True when the current user could still write into (or read) a path that its mode
// forbids: root, for one.
bool PermissionsIgnored(const fs::path& path, int mode) {
  return ::access(path.c_str(), mode) == 0;
}
#endif

// ---- writes that fail ----

// One way for the external properties file to fail: prepare() arranges it in dir and
// says why it cannot be arranged (the test is then skipped); cleanup() undoes it.
struct WriteFault {
  const char* name;
  std::function<std::optional<std::string>(const TempDir& dir)> prepare;
  std::function<void()> cleanup;
};

void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.name; }

// The soft file-size limit, put back by cleanup. Writing past it fails with EFBIG (the
// signal it would also raise is ignored meanwhile).
#if !defined(_WIN32)
struct rlimit savedFileSizeLimit;
void (*savedXfszHandler)(int) = nullptr;
#endif

const WriteFault kWriteFaults[] = {
    {"DeviceFull",
     [](const TempDir&) -> std::optional<std::string> {
#if defined(_WIN32)
       return "Windows has no device that is always full";
#else
       if (::access("/dev/full", W_OK) != 0) return "no writable /dev/full";
       // The host resolves the made path onto the full device, which is no regular file:
       // it is refused before a byte is written.
       control::SetSupportDLName(1);
       control::OverrideGetRealPath([](const std::string&) { return std::string("/dev/full"); });
       return std::nullopt;
#endif
     },
     [] {}},
    {"FileSizeLimit",
     [](const TempDir&) -> std::optional<std::string> {
#if defined(_WIN32)
       return "Windows has no file size limit for a process";
#else
       if (::getrlimit(RLIMIT_FSIZE, &savedFileSizeLimit) != 0) return "no file size limit";
       struct rlimit small = savedFileSizeLimit;
       small.rlim_cur = 16;  // the first pair fits, the second does not
       savedXfszHandler = ::signal(SIGXFSZ, SIG_IGN);
       if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return "cannot lower the file size limit";
       return std::nullopt;
#endif
     },
     [] {
#if !defined(_WIN32)
       ::setrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
       ::signal(SIGXFSZ, savedXfszHandler);
#endif
     }},
    {"ReadOnlyDirectory",
     [](const TempDir& dir) -> std::optional<std::string> {
#if defined(_WIN32)
       (void)dir;
       return "Windows ignores the read-only attribute of a directory";
#else
       fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
       if (PermissionsIgnored(dir.path(), W_OK)) return "this user may write a read-only directory";
       return std::nullopt;
#endif
     },
     [] {}},
    {"DirectoryAtTheFilesPlace",
     [](const TempDir& dir) -> std::optional<std::string> {
       fs::create_directory(dir.path() / "ExternalProperties.txt");
       return std::nullopt;
     },
     [] {}},
    {"CloseFails",
     [](const TempDir&) -> std::optional<std::string> {
       // Every pair is written, and the close reports the loss.
       std::string why = qorvri::test::WhyCloseCannotFail();
       if (!why.empty()) return why;
       qorvri::test::FailNextClose();
       return std::nullopt;
     },
     [] { qorvri::test::StopFailingClose(); }},
    {"MissingDirectory",
     [](const TempDir& dir) -> std::optional<std::string> {
       control::SetTempDirectory((dir.path() / "missing").string());
       return std::nullopt;
     },
     [] {}},
};

class WriteFaults : public qorvri::test::HostTest,
                    public testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaults, GiveStatusFiveAndAnEmptyPath) {
  const WriteFault& fault = GetParam();
  control::SetTempDirectory(temp.path().string());
  if (const auto why = fault.prepare(temp)) GTEST_SKIP() << *why;

  const QORListValQORUnicodeString names = ListOf({"Material", "Surface finish"});
  const QORListValQORUnicodeString values = ListOf({"Steel", "ground and polished"});
  QORUnicodeString path("stale");
  const std::string locale = NumericLocale();
  const int status = QORMisc::CreateExtPropFile(names, values, path);
  fault.cleanup();

  EXPECT_EQ(status, 5);
  EXPECT_STREQ(path.ConvertToChar(), "");
  EXPECT_EQ(NumericLocale(), locale);
  if (std::string(fault.name) == "FileSizeLimit") {
    // The file is not deleted: it keeps what reached it before the failure.
    const std::string written = ReadFile((temp.path() / "ExternalProperties.txt").string());
    EXPECT_EQ(written.rfind("Material\tSteel\n", 0), 0u) << written;
    EXPECT_LT(written.size(), 17u);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFaults, testing::ValuesIn(kWriteFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- files that cannot be read ----

// A path that opens for reading but cannot be read, or cannot be opened at all.
struct ReadFault {
  const char* name;
  std::function<std::optional<std::string>(const TempDir& dir, std::string& path)> prepare;
};

void PrintTo(const ReadFault& f, std::ostream* os) { *os << f.name; }

const ReadFault kReadFaults[] = {
    {"Directory",
     [](const TempDir& dir, std::string& path) -> std::optional<std::string> {
       // On Linux a directory opens for reading and the first read fails; on Windows
       // it does not open.
       path = dir.path().string();
       return std::nullopt;
     }},
    {"ReadErrorAfterOpen",
     [](const TempDir&, std::string& path) -> std::optional<std::string> {
#if defined(_WIN32)
       (void)path;
       return "Windows has no file that opens and then fails to read (no /proc/self/mem)";
#else
       // Opens, and reading its first page fails (nothing is mapped at address 0).
       path = "/proc/self/mem";
       if (::access(path.c_str(), R_OK) != 0) return "no /proc/self/mem";
       return std::nullopt;
#endif
     }},
    {"NoReadPermission",
     [](const TempDir& dir, std::string& path) -> std::optional<std::string> {
#if defined(_WIN32)
       (void)dir;
       (void)path;
       return "Windows file permissions cannot forbid reading with the standard library";
#else
       path = dir.Write("locked.txt", "**attributes\na\tb\n**endattributes\n");
       fs::permissions(path, fs::perms::none);
       if (PermissionsIgnored(path, R_OK)) return "this user may read an unreadable file";
       return std::nullopt;
#endif
     }},
    {"MissingFile",
     [](const TempDir& dir, std::string& path) -> std::optional<std::string> {
       path = dir.File("missing.txt");
       return std::nullopt;
     }},
};

class ReadFaults : public qorvri::test::HostTest, public testing::WithParamInterface<ReadFault> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (const auto why = GetParam().prepare(temp, path)) GTEST_SKIP() << *why;
  }
  std::string path;
};

TEST_P(ReadFaults, AttributesGiveStatusTwoAndEmptyLists) {
  QORListValQORUnicodeString names = ListOf({"stale"});
  QORListValQORUnicodeString values = ListOf({"stale"});
  EXPECT_EQ(QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values), 2);
  EXPECT_EQ(names.Size(), 0);
  EXPECT_EQ(values.Size(), 0);
}

TEST_P(ReadFaults, AxesGiveStatusTwoAndEmptyOutputs) {
  for (const bool hostString : {false, true}) {
    SCOPED_TRACE(hostString ? "host-string path" : "narrow path");
    double stale[12] = {};
    QORRawCollPV axes;
    axes.Append(stale);
    QORListValQORUnicodeString names = ListOf({"stale"});
    int count = 7;
    const std::string locale = NumericLocale();
    const int status = hostString
                           ? QORMisc::GetAxis(QORUnicodeString(path.c_str()), count, axes, &names)
                           : QORMisc::GetAxis(path.c_str(), count, axes, &names);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(axes.Size(), 0);
    EXPECT_EQ(names.Size(), 0);
    EXPECT_EQ(NumericLocale(), locale);
  }
}

#if GTEST_HAS_DEATH_TEST
// The correspondence table loads once per process: each case loads it in a child.
TEST_P(ReadFaults, CorrespondenceTableStaysEmpty) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        qorvri::test::SetEnvironment("TALVEXATTRIBUTECORRESPONDENCE", path.c_str());
        QORUnicodeString name("C:\\dir\\Bolt");
        QORUnicodeString out;
        QORMisc::QORGetNameCorrespondence(name, out);
        std::exit(std::string(out.ConvertToChar()) == "Bolt" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
#endif

INSTANTIATE_TEST_SUITE_P(Cases, ReadFaults, testing::ValuesIn(kReadFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- an axis record that cannot be allocated ----

constexpr std::size_t kRecordBytes = 12 * sizeof(double);

// Three axes, each with a name line.
const char kThreeAxes[] =
    "name\tbefore\n"
    "**axis\n1 2 3 4 5 6 7 8 9 10 11 12\nname\tA\n**endaxis\n"
    "**axis\n1 0 0 0 1 0 0 0 1 0 0 0\nname\tB\n**endaxis\n"
    "**axis\n0 0 1 0 1 0 1 0 0 5 5 5\nname\tC\n**endaxis\n";

class RecordAllocationFault : public qorvri::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    if (!qorvri::test::NothrowArrayNewIsReplaced())
      GTEST_SKIP() << "the library's non-throwing array new cannot be replaced here";
    file = temp.Write("axes.txt", kThreeAxes);
  }
  void TearDown() override {
    qorvri::test::StopFailingNothrowArrayNew();
    HostTest::TearDown();
  }
  std::string file;
};

TEST_F(RecordAllocationFault, EachRecordFailingInTurnGivesStatusFourAndReleasesTheOthers) {
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE("record " + std::to_string(failing));
    QORRawCollPV axes;
    int count = -1;
    const std::string locale = NumericLocale();
    qorvri::test::FailNothrowArrayNewAfter(kRecordBytes, failing);
    const int status = QORMisc::GetAxis(file.c_str(), count, axes, nullptr);
    qorvri::test::StopFailingNothrowArrayNew();
    // The records read before the failing one were released (the leak checks of this
    // suite's sanitizer and valgrind runs see to that); none is handed out.
    EXPECT_EQ(status, 4);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(axes.Size(), 0);
    EXPECT_EQ(NumericLocale(), locale);
  }
  // Nothing stays broken: the next call reads all three.
  QORRawCollPV axes;
  int count = -1;
  ASSERT_EQ(QORMisc::GetAxis(file.c_str(), count, axes, nullptr), 0);
  ASSERT_EQ(count, 3);
  for (int i = 1; i <= axes.Size(); ++i) delete[] static_cast<double*>(axes[i]);
}

#if GTEST_HAS_DEATH_TEST
// In a fresh process the first name line turns name collection on: the names met before
// the failing record stay in the names list.
TEST_F(RecordAllocationFault, NamesReadBeforeTheFailureStay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QORRawCollPV axes;
        QORListValQORUnicodeString names;
        int count = -1;
        qorvri::test::FailNothrowArrayNewAfter(kRecordBytes, 1);
        const int status = QORMisc::GetAxis(file.c_str(), count, axes, &names);
        qorvri::test::StopFailingNothrowArrayNew();
        const bool ok = status == 4 && count == 0 && axes.Size() == 0 && names.Size() == 2 &&
                        names[1] == "before" && names[2] == "A";
        if (!ok)
          std::fprintf(stderr, "status %d, count %d, %d names\n", status, count, names.Size());
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
