// Splitting paths into directory, name and extension, slash conversion and logical paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Environment.h"
#include "HostTest.h"
#include "Journal.h"
#include "QORHostControl.h"
#include "QORVriIntServices.h"

namespace {

namespace control = qorhost::control;
using qorvri::test::CallNames;
using qorvri::test::CallsOf;
using Args = std::vector<std::string>;

// Checks the services that take paths apart and rewrite them: the split into directory and name,
// the further split into name and extension, the change of slashes to backslashes, and the
// replacement of a real directory by its DL name. The first and third are tested without the host
// fixture. The other two depend on host answers, so their tests define DL names, override host
// functions or read the journal. Outputs often start with old text, and several tests pass one
// string as both input and output, to show that results do not depend on earlier content or on
// separate objects.
struct SplitCase {
  const char* path;
  const char* directory;
  const char* name;
};

// The separator itself goes to neither part. In "a/b\c/d" the backslash at index 3 decides, giving
// "a/b" and "c/d". "\part" and "part" both give an empty directory, so the two parts alone do not
// tell whether the path began with a separator.
TEST(SplitPath, CutsAtTheLastBackslashElseAtTheLastSlash) {
  const SplitCase cases[] = {
      {"C:\\data\\part.prt", "C:\\data", "part.prt"},
      {"data/sub/part.prt", "data/sub", "part.prt"},
      // A backslash decides the split even when a slash follows it.
      {"a/b\\c/d", "a/b", "c/d"},
      {"C:/dir\\sub/file.prt", "C:/dir", "sub/file.prt"},
      {"C:\\data\\", "C:\\data", ""},
      {"data/", "data", ""},
      {"\\part", "", "part"},
      {"/part", "", "part"},
      {"\\\\server\\share\\x.prt", "\\\\server\\share", "x.prt"},
      {"part.prt", "", "part.prt"},
      {"", "", ""},
      // Positions count characters, not bytes.
      {"C:\\\xC3\x84rger\\b\xC3\xA4r.prt", "C:\\\xC3\x84rger", "b\xC3\xA4r.prt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QORUnicodeString directory("old directory");
    QORUnicodeString name("old name");
    QORVriIntServices::SplitPath(c.path, directory, name);
    EXPECT_STREQ(directory.ConvertToChar(), c.directory);
    EXPECT_STREQ(name.ConvertToChar(), c.name);
  }
}

TEST(SplitPath, ThePathMayBeOneOfTheOutputs) {
  QORUnicodeString path("C:\\data\\part.prt");
  QORUnicodeString name;
  // The directory is written into the string that is being split. The name must come from the
  // original text, since after that write only "C:\data" is left.
  QORVriIntServices::SplitPath(path, path, name);
  EXPECT_STREQ(path.ConvertToChar(), "C:\\data");
  EXPECT_STREQ(name.ConvertToChar(), "part.prt");

  QORUnicodeString directory;
  QORUnicodeString whole("part.prt");
  // Here the name output is the input. Without a separator the whole text is the name, so it must
  // survive the clearing of the directory.
  QORVriIntServices::SplitPath(whole, directory, whole);
  EXPECT_STREQ(directory.ConvertToChar(), "");
  EXPECT_STREQ(whole.ConvertToChar(), "part.prt");
}

// The result is checked along with the outputs, because E_FAIL does not mean that they are unset:
// directory and name are filled in either way.
struct ExtensionCase {
  const char* path;
  const char* directory;
  const char* name;
  const char* extension;
  long result;
};

class SplitPathAndExtension : public qorvri::test::HostTest {};

// The host's extension is searched for from the end of the name. For "asm.asm.12" the host gives
// "asm", last found at index 4, so the name is the text before the dot at index 3, "asm", and the
// extension is everything from index 4, "asm.12". A search from the front would match at index 0
// and leave no name.
TEST_F(SplitPathAndExtension, CutsTheHostExtensionAndWhatFollowsIt) {
  const ExtensionCase cases[] = {
      {"C:\\data\\part.prt", "C:\\data", "part", "prt", S_OK},
      {"data/sub/part.prt", "data/sub", "part", "prt", S_OK},
      // The host skips the version; everything from its extension on is the extension.
      {"C:\\data\\part.prt.3", "C:\\data", "part", "prt.3", S_OK},
      {"a/b/asm.asm.12", "a/b", "asm", "asm.12", S_OK},
      // Only the last occurrence and its dot leave the name.
      {"prt.prt", "", "prt", "prt", S_OK},
      {"x\\part.v1.stp", "x", "part.v1", "stp", S_OK},
      {"part.3", "", "part", "3", S_OK},
      {"C:\\data\\.prt", "C:\\data", "", "prt", S_OK},
      // The name keeps its slash: the backslash decided the split.
      {"a\\b/c.prt", "a", "b/c", "prt", S_OK},
      // No extension: the name stays whole.
      {"C:\\data\\notes", "C:\\data", "notes", "", E_FAIL},
      {"C:\\v.2\\part", "C:\\v.2", "part", "", E_FAIL},
      {"part.", "", "part.", "", E_FAIL},
      {"", "", "", "", E_FAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QORUnicodeString directory("old");
    QORUnicodeString name("old");
    QORUnicodeString extension("old");
    EXPECT_EQ(QORVriIntServices::SplitPathAndExtension(c.path, directory, name, extension),
              c.result);
    EXPECT_STREQ(directory.ConvertToChar(), c.directory);
    EXPECT_STREQ(name.ConvertToChar(), c.name);
    EXPECT_STREQ(extension.ConvertToChar(), c.extension);
  }
}

TEST_F(SplitPathAndExtension, AsksTheHostWithTheNameAlone) {
  control::EnableJournal(true);
  QORUnicodeString directory, name, extension;
  // The directory contains ".prt" and the file has no extension. Asking with the whole path could
  // let the directory's dot pass for the start of an extension.
  QORVriIntServices::SplitPathAndExtension("C:\\dir.prt\\part", directory, name, extension);
  const auto calls = CallsOf("GetFileExtensionName");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, Args{"part"});
}

TEST_F(SplitPathAndExtension, NothingIsRemovedBeforeTheFirstCharacter) {
  // A host extension at position 0 has no dot before it, and one the name does not hold
  // cannot be cut: either way the name stays whole and the host's extension is given.
  const struct {
    const char* name;
    const char* hostExtension;
  } cases[] = {{"prt", "prt"}, {"part.x", "part"}, {"part.prt", "stp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    control::OverrideFileExtensionName(
        [given = std::string(c.hostExtension)](const std::string&) { return given; });
    const std::string path = std::string("dir\\") + c.name;
    QORUnicodeString directory, name, extension;
    EXPECT_EQ(QORVriIntServices::SplitPathAndExtension(path.c_str(), directory, name, extension),
              E_FAIL);
    EXPECT_STREQ(directory.ConvertToChar(), "dir");
    EXPECT_STREQ(name.ConvertToChar(), c.name);
    EXPECT_STREQ(extension.ConvertToChar(), c.hostExtension);
  }
}

// The change is one character for one: doubled slashes are not merged, a trailing one stays, and
// "//server//x/" keeps its length. Bytes that do not form valid UTF-8 must come out unchanged.
TEST(CheckAndChangeDirDel, TurnsEverySlashIntoABackslash) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"a/b/c", "a\\b\\c"},
      {"C:/data\\sub/part.prt", "C:\\data\\sub\\part.prt"},
      {"//server//x/", "\\\\server\\\\x\\"},
      {"\xC3\xA4/\xC3\xB6", "\xC3\xA4\\\xC3\xB6"},
      // Characters of several bytes, and bytes that are not UTF-8, beside slashes.
      {"C:/D\xC3\xB6nn\xC3\xA9"
       "es\\\xE2\x82\xAC/\xF0\x9F\x93\x81/x",
       "C:\\D\xC3\xB6nn\xC3\xA9"
       "es\\\xE2\x82\xAC\\\xF0\x9F\x93\x81\\x"},
      {"\xFF/\xC3/\x80//", "\xFF\\\xC3\\\x80\\\\"},
      {"a\\b\\c", "a\\b\\c"},
      {"part.prt", "part.prt"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QORUnicodeString path(c.path);
    QORVriIntServices::CheckAndChangeDirDel(path);
    EXPECT_STREQ(path.ConvertToChar(), c.expected);
  }
}

TEST(CheckAndChangeDirDel, TurnsEverySlashOfALongPathIntoABackslash) {
  // Thousands of separators, after a character that is not ASCII and without one.
  for (const char* first : {"C:\\Donnees",
                            "C:\\Donn\xC3\xA9"
                            "es"}) {
    SCOPED_TRACE(first);
    std::string given = first;
    std::string expected = first;
    // Every fifth separator is already a backslash and every third component ends in a character
    // of two bytes: the text runs "\0ä/1/2/3ä/4\5" and so on. Of the 5000 separators 4000 have to
    // be turned, at positions where the byte and character counts drift further and further apart.
    for (int i = 0; i < 5000; ++i) {
      const std::string component = std::to_string(i) + (i % 3 == 0 ? "\xC3\xA4" : "");
      given += (i % 5 == 0 ? "\\" : "/") + component;
      expected += "\\" + component;
    }
    QORUnicodeString path(given.c_str());
    QORVriIntServices::CheckAndChangeDirDel(path);
    EXPECT_TRUE(path == expected.c_str());
  }
}

TEST(CheckAndChangeDirDel, KeepsACharacterTheNarrowFormCannotHold) {
  // a/<zero character>/b: the narrow text ends at the zero character, yet every
  // character of the string stays and both slashes are turned.
  QORUnicodeString path("a/Z/b");
  // A zero character cannot come in through a C string, which would end there, so it is put in
  // place of the "Z". The expected 2 is the index of that "Z".
  ASSERT_EQ(path.ReplaceSubString("Z", QORUnicodeString(QORUnicodeChar(char32_t{0}), 1)), 2);
  QORVriIntServices::CheckAndChangeDirDel(path);
  ASSERT_EQ(path.GetLengthInChar(), 5);
  const char32_t expected[] = {U'a', U'\\', 0, U'\\', U'b'};
  // The characters are compared one by one by their codes, because the narrow form would stop
  // after "a\" and hide the rest.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(path[i].GetCode(), expected[i]) << "at " << i;
}

class GetDlPathFromRealPath : public qorvri::test::HostTest {};

// The directory must match as a whole. "/data/parts" is replaced by "PARTS", but "/data/parts/sub"
// is not, although its beginning has a DL name.
TEST_F(GetDlPathFromRealPath, ReplacesADirectoryThatHasADLName) {
  control::DefineDLName("PARTS", "/data/parts");
  control::DefineDLName("WPARTS", "C:\\data\\parts");
  const struct {
    const char* real;
    const char* logical;
  } cases[] = {
      {"/data/parts/a.prt", "PARTS\\a.prt"},
      {"C:\\data\\parts\\b.prt", "WPARTS\\b.prt"},
      // Directories without a DL name, and a path without directory, stay as they are.
      {"/data/other/a.prt", "/data/other/a.prt"},
      {"/data/parts/sub/a.prt", "/data/parts/sub/a.prt"},
      {"a.prt", "a.prt"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.real);
    QORUnicodeString logical("old");
    QORVriIntServices::GetDlPathFromRealPath(c.real, logical);
    EXPECT_STREQ(logical.ConvertToChar(), c.logical);
  }
}

TEST_F(GetDlPathFromRealPath, PassesTheDirectoryThenTheDLNameAndTheFileName) {
  control::DefineDLName("PARTS", "/data/parts");
  control::EnableJournal(true);
  QORUnicodeString logical;
  QORVriIntServices::GetDlPathFromRealPath("/data/parts/a.prt", logical);
  EXPECT_EQ(CallNames(), (Args{"QORReversePathToDLName", "QORMakeLogicalPath"}));
  EXPECT_EQ(CallsOf("QORReversePathToDLName")[0].args, Args{"/data/parts"});
  // The DL name found by the first call is the first argument of the second, which joins it to the
  // file name: "PARTS" and "a.prt".
  EXPECT_EQ(CallsOf("QORMakeLogicalPath")[0].args, (Args{"PARTS", "a.prt"}));

  control::ClearJournal();
  // Without a DL name for the directory there is nothing to join, so the second host call is left
  // out.
  QORVriIntServices::GetDlPathFromRealPath("/data/other/a.prt", logical);
  EXPECT_EQ(CallNames(), Args{"QORReversePathToDLName"});
}

TEST_F(GetDlPathFromRealPath, WithoutALogicalPathTheRealPathStays) {
  control::DefineDLName("PARTS", "/data/parts");
  // The directory does have a DL name here, but the host gives no joined path. The output must
  // then be the real path, neither empty nor the old text.
  control::OverrideMakeLogicalPath(
      [](const std::string&, const std::string&) { return std::nullopt; });
  QORUnicodeString logical("old");
  QORVriIntServices::GetDlPathFromRealPath("/data/parts/a.prt", logical);
  EXPECT_STREQ(logical.ConvertToChar(), "/data/parts/a.prt");
}

TEST_F(GetDlPathFromRealPath, TheRealPathMayBeTheOutput) {
  control::DefineDLName("PARTS", "/data/parts");
  QORUnicodeString path("/data/parts/a.prt");
  // The real path is also the fallback result, so it must not be lost while the output is being
  // written to the same string.
  QORVriIntServices::GetDlPathFromRealPath(path, path);
  EXPECT_STREQ(path.ConvertToChar(), "PARTS\\a.prt");
}

}  // namespace
