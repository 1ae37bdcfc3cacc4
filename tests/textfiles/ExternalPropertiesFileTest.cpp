// The external properties file writer.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

#include "Environment.h"
#include "HostLists.h"
#include "HostTest.h"
#include "QORHostFiles.h"
#include "QORMisc.h"

namespace {

using qorvri::test::ListOf;
using qorvri::test::ReadFile;
using qorvri::test::ScopedEnv;
namespace control = qorhost::control;
namespace fs = std::filesystem;

// The platform's text line end, as the file holds it.
#if defined(_WIN32)
const std::string kEol = "\r\n";
#else
const std::string kEol = "\n";
#endif

class ExternalPropertiesTest : public qorvri::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    control::SetTempDirectory(temp.path().string());
  }
  int Write(const std::vector<std::string>& names, const std::vector<std::string>& values) {
    path = "from before";
    return QORMisc::CreateExtPropFile(ListOf(names), ListOf(values), path);
  }
  // The path QORMakePath makes for the file in directory.
  static std::string Made(const std::string& directory) {
    char buffer[QOR_MAX_PATH];
    QORMakePath(directory.c_str(), "ExternalProperties.txt", buffer);
    return buffer;
  }
  std::string Path() const { return path.ConvertToChar(); }
  std::string File() const { return temp.File("ExternalProperties.txt"); }
  QORUnicodeString path;
};

TEST_F(ExternalPropertiesTest, WritesOneLinePerPairAndGivesTheMadePath) {
  EXPECT_EQ(Write({"n1", "n2"}, {"v1", "v2"}), 0);
  EXPECT_EQ(Path(), Made(temp.path().string()));
  EXPECT_EQ(ReadFile(File()), "n1\tv1" + kEol + "n2\tv2" + kEol);
}

TEST_F(ExternalPropertiesTest, FieldsGoInUnchanged) {
  EXPECT_EQ(Write({"empty", "", "tabbed", "%s%n"}, {"", "noname", "a\tb", "100%"}), 0);
  EXPECT_EQ(ReadFile(File()),
            "empty\t" + kEol + "\tnoname" + kEol + "tabbed\ta\tb" + kEol + "%s%n\t100%" + kEol);
}

TEST_F(ExternalPropertiesTest, ASecondCallReplacesTheWholeFile) {
  ASSERT_EQ(Write({"a", "b", "c"}, {"1", "2", "3"}), 0);
  EXPECT_EQ(Write({"z"}, {"26"}), 0);
  EXPECT_EQ(ReadFile(File()), "z\t26" + kEol);
}

TEST_F(ExternalPropertiesTest, ListsThatGiveNoPairsWriteNothing) {
  const struct {
    std::vector<std::string> names, values;
  } cases[] = {
      {{}, {}},
      {{}, {"v"}},
      {{"a", "b"}, {"1", "2", "3"}},
      {{"a", "b", "c"}, {"1", "2"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Write(c.names, c.values), 6);
    EXPECT_EQ(Path(), "");
    EXPECT_FALSE(fs::exists(File()));
  }
}

TEST_F(ExternalPropertiesTest, QORTempOnlyWhenTheHostHasNoTemporaryDirectory) {
  qorvri::test::TempDir elsewhere;
  ScopedEnv qorTemp("QORTemp", elsewhere.path().string().c_str());
  control::EnableJournal(true);
  ASSERT_EQ(Write({"a"}, {"1"}), 0);
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_FALSE(fs::exists(elsewhere.File("ExternalProperties.txt")));
  const auto journal = control::Journal();
  EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                           [](const auto& e) { return e.call == "QORGetEnv"; }));

  control::SetTempDirectory(std::string());  // the host has none
  ASSERT_EQ(Write({"b"}, {"2"}), 0);
  EXPECT_EQ(Path(), Made(elsewhere.path().string()));
  EXPECT_EQ(ReadFile(elsewhere.File("ExternalProperties.txt")), "b\t2" + kEol);
}

TEST_F(ExternalPropertiesTest, ADirectoryThatDoesNotExistGivesFive) {
  control::SetTempDirectory(temp.File("no such directory"));
  EXPECT_EQ(Write({"a"}, {"1"}), 5);
  EXPECT_EQ(Path(), "");
}

TEST_F(ExternalPropertiesTest, ADeviceAtTheResolvedPlaceGivesFive) {
#if defined(_WIN32)
  GTEST_SKIP() << "needs /dev/full";
#else
  // Without a directory the made path is the bare file name, which the DL-name rule
  // then maps to the full device: no regular file, so it is not written.
  control::SetTempDirectory(std::string());
  ScopedEnv qorTemp("QORTemp", nullptr);
  control::DefineDLName("ExternalProperties.txt", "/dev/full");
  control::SetSupportDLName(1);
  EXPECT_EQ(Write({"a"}, {"1"}), 5);
  EXPECT_EQ(Path(), "");
#endif
}

#if !defined(_WIN32)
// What a path is, as far as a planted file can show: its kind, mode, owner, links, size,
// and the bytes of a regular file or the target of a link.
std::string Snapshot(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "absent";
  std::string text = std::to_string(st.st_mode) + " uid " + std::to_string(st.st_uid) + " links " +
                     std::to_string(st.st_nlink) + " size " + std::to_string(st.st_size);
  if (S_ISREG(st.st_mode)) text += " [" + ReadFile(path) + "]";
  if (S_ISLNK(st.st_mode)) text += " -> " + fs::read_symlink(path).string();
  return text;
}
#endif

// Things planted at the file's fixed name, in a directory others may write to: each
// gives 5 and an empty path, and leaves what was planted, and what it leads to, as it was.
TEST_F(ExternalPropertiesTest, APlantedFileIsNeitherFollowedNorWritten) {
#if defined(_WIN32)
  GTEST_SKIP() << "the temporary directory is the user's own on Windows";
#else
  struct Planted {
    const char* what;
    // Plants at "at" in dir, beside a victim file; why it cannot be done, or nothing.
    std::function<std::optional<std::string>(const std::string& at, const std::string& victim)>
        plant;
  };
  int reader = -1;  // a FIFO's reading end, when one is open
  const Planted cases[] = {
      {"a symbolic link to another file",
       [](const std::string& at, const std::string& victim) -> std::optional<std::string> {
         fs::create_symlink(victim, at);
         return std::nullopt;
       }},
      {"a hard link to another file",
       [](const std::string& at, const std::string& victim) -> std::optional<std::string> {
         fs::create_hard_link(victim, at);
         return std::nullopt;
       }},
      {"a FIFO nobody reads",
       [](const std::string& at, const std::string&) -> std::optional<std::string> {
         if (::mkfifo(at.c_str(), 0666) != 0) return "cannot make a FIFO";
         return std::nullopt;
       }},
      {"a FIFO with a reader",
       [&reader](const std::string& at, const std::string&) -> std::optional<std::string> {
         if (::mkfifo(at.c_str(), 0666) != 0) return "cannot make a FIFO";
         reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
         if (reader < 0) return "cannot open the FIFO for reading";
         return std::nullopt;
       }},
      {"a directory",
       [](const std::string& at, const std::string&) -> std::optional<std::string> {
         fs::create_directory(at);
         return std::nullopt;
       }},
      {"a world-writable file of another user",
       [](const std::string& at, const std::string&) -> std::optional<std::string> {
         if (::geteuid() != 0) return "needs root to give a file to another user";
         std::ofstream(at, std::ios::binary) << "theirs\tline\n";
         if (::chown(at.c_str(), 65534, 65534) != 0 || ::chmod(at.c_str(), 0666) != 0)
           return "cannot give the file away";
         return std::nullopt;
       }},
  };
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.what);
    qorvri::test::TempDir dir;
    control::SetTempDirectory(dir.path().string());
    const std::string at = dir.File("ExternalProperties.txt");
    const std::string victim = dir.Write("victim.txt", "precious\n");
    reader = -1;
    if (const auto why = c.plant(at, victim)) {
      std::printf("skipped %s: %s\n", c.what, why->c_str());
      continue;
    }
    const std::string before = Snapshot(at) + " / " + Snapshot(victim);
    EXPECT_EQ(Write({"secret", "more"}, {"value", "text"}), 5);
    EXPECT_EQ(Path(), "");
    EXPECT_EQ(Snapshot(at) + " / " + Snapshot(victim), before);
    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0) << "something reached the FIFO";
      ::close(reader);
    }
  }
#endif
}

TEST_F(ExternalPropertiesTest, ANewFileIsTheOwnersAlone) {
#if defined(_WIN32)
  GTEST_SKIP() << "POSIX modes";
#else
  // No mask, so that the mode the file is created with is the mode it gets.
  const mode_t mask = ::umask(0);
  const int status = Write({"a"}, {"1"});
  ::umask(mask);
  ASSERT_EQ(status, 0);
  struct stat st {};
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  // The user's own file from an earlier call is written again as it is.
  ASSERT_EQ(::chmod(File().c_str(), 0640), 0);
  EXPECT_EQ(Write({"b"}, {"2"}), 0);
  EXPECT_EQ(ReadFile(File()), "b\t2" + kEol);
  ASSERT_EQ(::stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
}

TEST_F(ExternalPropertiesTest, WritesAtTheResolvedPlaceAndGivesTheMadePath) {
  const fs::path real = temp.path() / "real";
  fs::create_directory(real);
  control::DefineDLName("PROPS", real.string());
  control::SetTempDirectory("PROPS");
  control::SetSupportDLName(1);
  EXPECT_EQ(Write({"a"}, {"1"}), 0);
  EXPECT_EQ(Path(), Made("PROPS"));
  EXPECT_EQ(ReadFile((real / "ExternalProperties.txt").string()), "a\t1" + kEol);
}

TEST_F(ExternalPropertiesTest, TracesEachPairOnlyWhileTheTraceIsActive) {
  control::CaptureTrace(true);
  control::SetTraceActive(false);
  ASSERT_EQ(Write({"n1", "%s%n"}, {"v1", "%d"}), 0);
  const std::string file = ReadFile(File());
  EXPECT_EQ(control::TakeTrace(), "");

  control::SetTraceActive(true);
  ASSERT_EQ(Write({"n1", "%s%n"}, {"v1", "%d"}), 0);
  EXPECT_EQ(control::TakeTrace(),
            " AttrName  : n1\t AttrValue : v1\n AttrName  : %s%n\t AttrValue : %d\n");
  EXPECT_EQ(ReadFile(File()), file);

  // No failure is traced.
  EXPECT_EQ(Write({}, {}), 6);
  EXPECT_EQ(control::TakeTrace(), "");
}
}  // namespace
