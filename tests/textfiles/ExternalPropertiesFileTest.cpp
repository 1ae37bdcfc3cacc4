// The external properties file writer.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(ExternalPropertiesTest, AWriteFailureGivesFive) {
#if defined(_WIN32)
  GTEST_SKIP() << "needs /dev/full";
#else
  // Without a directory the made path is the bare file name, which the DL-name rule
  // then maps to the full device.
  control::SetTempDirectory(std::string());
  ScopedEnv qorTemp("QORTemp", nullptr);
  control::DefineDLName("ExternalProperties.txt", "/dev/full");
  control::SetSupportDLName(1);
  EXPECT_EQ(Write({"a"}, {"1"}), 5);
  EXPECT_EQ(Path(), "");
#endif
}

TEST_F(ExternalPropertiesTest, APlantedSymbolicLinkIsNotFollowed) {
#if defined(_WIN32)
  GTEST_SKIP() << "symbolic links are a POSIX matter here";
#else
  const std::string target = temp.Write("victim.txt", "precious\n");
  fs::create_symlink(target, File());
  EXPECT_EQ(Write({"a"}, {"1"}), 5);
  EXPECT_EQ(Path(), "");
  EXPECT_EQ(ReadFile(target), "precious\n");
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
