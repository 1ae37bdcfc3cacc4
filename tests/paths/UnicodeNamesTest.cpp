// File copy, the shape-representation lookup and the document type on files and
// folders named in any script: the same table passes on Linux and on Windows, where
// the stand-in hands the names to the system as UTF-16.
#include <gmock/gmock.h>

#include <string>

#include "Environment.h"
#include "HostTest.h"
#include "QORHostControl.h"
#include "QORVriIntServices.h"
#include "TempDir.h"
#include "UnicodeNames.h"

namespace {

using qorvri::test::kUnicodeNames;
using qorvri::test::ReadFile;
using qorvri::test::ScriptName;
using qorvri::test::UnicodeName;
namespace control = qorhost::control;

class UnicodeNames : public qorvri::test::HostTest,
                     public ::testing::WithParamInterface<UnicodeName> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    control::SetSupportDLName(0);
    folder = temp.Directory(GetParam().directory);
  }
  // name inside the folder, joined with the platform's separator as the host joins.
  std::string In(const std::string& name) const {
#if defined(_WIN32)
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
  }
  std::string folder;
};

TEST_P(UnicodeNames, CopyFileWCopiesAndKnowsTheCopyForIdentical) {
  const std::string source = temp.Write(GetParam().directory + "/" + GetParam().file + ".prt",
                                        "bytes of " + GetParam().file);
  const std::string target = In(GetParam().file + " copy.prt");
  EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), target.c_str()), S_OK);
  EXPECT_EQ(ReadFile(target), "bytes of " + GetParam().file);

  // Now the two are identical: nothing is copied again.
  control::EnableJournal(true);
  EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), target.c_str()), S_OK);
  for (const auto& entry : control::Journal()) EXPECT_NE(entry.call, "QORFCopy");
}

TEST_P(UnicodeNames, FindShapeRepPathFindsTheFileItselfOrInTheSearchOrder) {
  const std::string file = GetParam().file + ".prt";
  const std::string path = temp.Write(GetParam().directory + "/" + file, "x");
  QORUnicodeString found;
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(path.c_str(), found, nullptr), S_OK);
  EXPECT_EQ(std::string(found.ConvertToChar()), path);

  // The folder is no regular file, and the storage holds nothing.
  control::SetSupportDLName(0);
  qorvri::test::SetEnvironment("QORHOST_STORAGE", std::nullopt);
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(folder.c_str(), found, nullptr), E_FAIL);
  EXPECT_STREQ(found.ConvertToChar(), "");

  QORUnicodeString order((temp.File("elsewhere") + ";" + folder).c_str());
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(("other/" + file).c_str(), found, &order), S_OK);
  EXPECT_EQ(qorvri::test::NativePath(found.ConvertToChar()), qorvri::test::NativePath(path));

  // The storage lookup, through its variable, as the last resort.
  qorvri::test::SetEnvironment("QORHOST_STORAGE", folder);
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(("gone/" + file).c_str(), found, nullptr), S_OK);
  EXPECT_EQ(qorvri::test::NativePath(found.ConvertToChar()), qorvri::test::NativePath(path));
  qorvri::test::SetEnvironment("QORHOST_STORAGE", std::nullopt);
}

TEST_P(UnicodeNames, GetDocTypeFromPathTakesTheExtensionAfterTheName) {
  const struct {
    std::string path;
    const char* docType;
  } cases[] = {
      {In(GetParam().file + ".prt"), "prt"},
      {In(GetParam().file + ".dxf"), "dxf3d"},
      {In(GetParam().file), ""},
      {In("_gbf"), "gbf"},
  };
  for (const auto& c : cases) {
    QORUnicodeString docType("old");
    QORVriIntServices::GetDocTypeFromPath(c.path.c_str(), docType);
    EXPECT_STREQ(docType.ConvertToChar(), c.docType) << c.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, UnicodeNames, ::testing::ValuesIn(kUnicodeNames), ScriptName());

}  // namespace
