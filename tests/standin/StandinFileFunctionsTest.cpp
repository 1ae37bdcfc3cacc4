// The stand-in host's stat, identity, copy and search functions, which the path
// services' tests and the command-line tool rely on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#if !defined(_WIN32)
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

#include "Environment.h"
#include "ErrorText.h"
#include "HostTest.h"
#include "Journal.h"
#include "QORHostControl.h"
#include "QORHostFiles.h"

namespace {

namespace control = qorhost::control;
namespace fs = std::filesystem;
using qorvri::test::ReadFile;
using qorvri::test::ScopedEnv;

using StandinFiles = qorvri::test::HostTest;

// Exercises the file functions on real files in the fixture's temporary directory: stat,
// comparison, copying and the two searches. Success is S_OK, or 0 for the stat call, and failures
// are checked together with what they must leave untouched, such as the target's bytes or the
// caller's string. Environment variables and control overrides steer some of the functions, and
// control::Reset takes the overrides away again.
TEST_F(StandinFiles, GetFileInfoIsStat) {
  const std::string file = temp.Write("a.prt", "x");
  struct stat info = {};
  ASSERT_EQ(QORGetFileInfo(file.c_str(), &info), 0);
  EXPECT_TRUE((info.st_mode & 0x8000) != 0);
  EXPECT_NE(QORGetFileInfo(temp.File("missing").c_str(), &info), 0);
}

TEST_F(StandinFiles, IdenticalMeansTwoRegularFilesWithTheSameBytes) {
  const std::string a = temp.Write("a", "same bytes");
  const std::string b = temp.Write("b", "same bytes");
  // As long as "a", so only a comparison of the bytes can tell the two apart.
  const std::string c = temp.Write("c", "other byte");
  // Starts with all the bytes of "a", so a comparison that stops at the end of the shorter file
  // would wrongly call them identical.
  const std::string d = temp.Write("d", "same bytes and more");
  const std::string dir = temp.path().string();
  // Equal names are not enough: a directory compared with itself and two empty names both fail, as
  // does a missing second file.
  const struct {
    std::string first;
    std::string second;
    long result;
  } cases[] = {
      {a, a, S_OK},
      {a, b, S_OK},
      {a, c, E_FAIL},
      {a, d, E_FAIL},
      {a, temp.File("x"), E_FAIL},
      {dir, dir, E_FAIL},
      {"", "", E_FAIL},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.first + " / " + k.second);
    const QORUnicodeString first(k.first.c_str());
    const QORUnicodeString second(k.second.c_str());
    EXPECT_EQ(QORIdenticaleFile(&first, &second), k.result);
  }
}

TEST_F(StandinFiles, CopyReplacesTheTarget) {
  const std::string source = temp.Write("a", "new");
  // The old content is longer than the new, so a copy that did not truncate the target would leave
  // a tail behind "new".
  const std::string target = temp.Write("b", "old and longer");
  EXPECT_EQ(QORFCopy(source.c_str(), target.c_str(), 0), S_OK);
  EXPECT_EQ(ReadFile(target), "new");
  // A missing source must be noticed before the target is opened for writing, or the target would
  // be emptied. The last check shows that it still holds "new".
  EXPECT_EQ(QORFCopy(temp.File("missing").c_str(), target.c_str(), 0), E_FAIL);
  EXPECT_EQ(QORFCopy(source.c_str(), temp.path().string().c_str(), 0), E_FAIL);
  EXPECT_EQ(ReadFile(target), "new");
}

// A target that cannot hold the bytes is refused before anything is written to it: a
// device would swallow them and report success, and a FIFO without a reader would keep
// the copy waiting for ever.
TEST_F(StandinFiles, CopyWritesOnlyIntoADiskFile) {
  const std::string source = temp.Write("a.prt", "bytes of the part");
  std::vector<std::string> devices;
#if defined(_WIN32)
  devices = {temp.File("nul.prt"), temp.File("NUL"), "NUL"};
#else
  devices = {"/dev/null"};
  const std::string fifo = temp.File("pipe.prt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << qorvri::platform::ErrorText(errno).c_str();
  // Without a reader the open would wait; with one the bytes would vanish into it.
  devices.push_back(fifo);
  EXPECT_EQ(QORFCopy(source.c_str(), fifo.c_str(), 0), E_FAIL);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0) << qorvri::platform::ErrorText(errno).c_str();
#endif
  for (const std::string& device : devices) {
    SCOPED_TRACE(device);
    EXPECT_EQ(QORFCopy(source.c_str(), device.c_str(), 0), E_FAIL);
  }
#if !defined(_WIN32)
  char byte = 0;
  EXPECT_EQ(::read(reader, &byte, 1), 0) << "the copy wrote into the FIFO";
  ::close(reader);
#endif
  // Nothing was made in the folder beside the source, which is intact.
  EXPECT_EQ(ReadFile(source), "bytes of the part");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(temp.path()))
    names.insert(qorvri::test::Utf8Path(entry.path().filename()));
#if defined(_WIN32)
  EXPECT_EQ(names, std::set<std::string>{"a.prt"});
#else
  EXPECT_EQ(names, (std::set<std::string>{"a.prt", "pipe.prt"}));
#endif
}

// Opening a file for writing usually empties it, so copying a file onto itself must be recognised
// first. It counts as a success, since the target already holds the bytes.
TEST_F(StandinFiles, CopyOntoTheSameFileLeavesItIntact) {
  const std::string file = temp.Write("a", "the only copy");
  EXPECT_EQ(QORFCopy(file.c_str(), file.c_str(), 0), S_OK);
  EXPECT_EQ(ReadFile(file), "the only copy");

  std::error_code ec;
  // A hard link is a second name for the same file, so comparing the two paths does not find it.
  // Both directions are tried.
  const std::string link = temp.File("link");
  fs::create_hard_link(file, link, ec);
  if (ec) GTEST_SKIP() << "no hard links in this file system: " << ec.message();
  EXPECT_EQ(QORFCopy(file.c_str(), link.c_str(), 0), S_OK);
  EXPECT_EQ(QORFCopy(link.c_str(), file.c_str(), 0), S_OK);
  EXPECT_EQ(ReadFile(file), "the only copy");
}

TEST_F(StandinFiles, FindDocTakesTheFirstDirectoryHoldingTheFileName) {
  for (const char* d : {"one", "two", "three"}) fs::create_directories(temp.path() / d);
  const std::string inTwo = temp.Write("two/a.prt", "2");
  temp.Write("three/a.prt", "3");
  // "one" exists but lacks the file, and the empty entry between the two semicolons must be passed
  // over. "two" then wins because it stands before "three", which holds the file as well.
  const std::string order = temp.File("one") + ";;" + temp.File("two") + ";" + temp.File("three");
  // Either separator ends the directory part of the path.
  for (const char* path : {"a.prt", "C:\\elsewhere\\a.prt", "elsewhere/a.prt"}) {
    SCOPED_TRACE(path);
    QORUnicodeString found("old");
    EXPECT_EQ(FindDoc(order.c_str(), found, path), S_OK);
    // Compared as paths, so that on Windows a mix of slashes and backslashes makes no difference.
    EXPECT_EQ(fs::path(found.ConvertToChar()), fs::path(inTwo));
  }
  QORUnicodeString found("old");
  EXPECT_LT(FindDoc(order.c_str(), found, "b.prt"), 0);
  EXPECT_LT(FindDoc("", found, "a.prt"), 0);
  // The failed searches must leave the caller's string as it was.
  EXPECT_STREQ(found.ConvertToChar(), "old");
}

// The variable changes between the calls from unset to a folder holding the file and then to one
// that does not exist. Each call must follow the current value, so a folder remembered from an
// earlier call would fail here.
TEST_F(StandinFiles, StorageIsReadAtEachCall) {
  fs::create_directories(temp.path() / "store");
  const std::string stored = temp.Write("store/a.prt", "x");
  QORUnicodeString found("old");
  unsigned char flag = 0;
  {
    ScopedEnv storage("QORHOST_STORAGE", std::nullopt);
    EXPECT_LT(StorageToSearchOrder("a.prt", found, flag), 0);
    EXPECT_EQ(flag, 0);
  }
  {
    ScopedEnv storage("QORHOST_STORAGE", temp.File("store"));
    EXPECT_EQ(StorageToSearchOrder("a.prt", found, flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(fs::path(found.ConvertToChar()), fs::path(stored));
  }
  {
    ScopedEnv storage("QORHOST_STORAGE", temp.File("elsewhere"));
    // The successful search left the flag at 1. It is cleared so that the last check can show that
    // a failed search does not set it.
    flag = 0;
    EXPECT_LT(StorageToSearchOrder("a.prt", found, flag), 0);
    EXPECT_EQ(flag, 0);
  }
}

TEST_F(StandinFiles, OverridesAreJournaledAndClearedByReset) {
  // The override takes over the whole call: neither "a" nor "b" has to exist, and its 9 comes back
  // unchanged.
  control::OverrideFCopy([](const std::string&, const std::string&, int) { return 9L; });
  control::OverrideFileExtensionName([](const std::string&) { return std::string("xyz"); });
  control::EnableJournal(true);
  EXPECT_EQ(QORFCopy("a", "b", 0), 9);
  EXPECT_STREQ(GetFileExtensionName("a.prt").ConvertToChar(), "xyz");
  // Calls answered by an override are recorded like the others.
  ASSERT_EQ(control::Journal().size(), 2u);
  EXPECT_EQ(control::Journal()[0].call, "QORFCopy");

  control::Reset();
  // With the override gone, the ordinary copy runs again and fails on "a".
  EXPECT_EQ(QORFCopy("a", "b", 0), E_FAIL);
  EXPECT_STREQ(GetFileExtensionName("a.prt").ConvertToChar(), "prt");
}

}  // namespace
