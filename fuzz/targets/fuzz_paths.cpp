// The path and file-type services on arbitrary strings: SplitPath, SplitPathAndExtension,
// CheckAndChangeDirDel, GetDlPathFromRealPath, GetDocTypeFromPath and the three
// extension tests. The separators are ASCII, so the expected splits are computed on the
// bytes and compared exactly; the extension steps are checked against the host's own
// extension of the name.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "FuzzSupport.h"
#include "QORHostControl.h"
#include "QORHostFiles.h"
#include "QORVriIntServices.h"

namespace {

using qorvri::fuzz::LocaleWatch;

// A directory with a DL name, so that inputs holding it reach the logical-path branch.
constexpr const char* kDLDirectory = "/data/parts";
constexpr const char* kDLName = "PARTS";

std::string Text(const QORUnicodeString& s) { return s.ConvertToChar(); }

// The expected split on the bytes: at the last backslash, else at the last slash.
void ExpectedSplit(const std::string& path, std::string& directory, std::string& name) {
  size_t p = path.rfind('\\');
  if (p == std::string::npos) p = path.rfind('/');
  if (p == std::string::npos) {
    directory.clear();
    name = path;
    return;
  }
  directory = path.substr(0, p);
  name = path.substr(p + 1);
}

void CheckSplit(const QORUnicodeString& path, const std::string& bytes) {
  std::string directory;
  std::string name;
  ExpectedSplit(bytes, directory, name);
  QORUnicodeString d("stale");
  QORUnicodeString n("stale");
  QORVriIntServices::SplitPath(path, d, n);
  FUZZ_CHECK(Text(d) == directory);
  FUZZ_CHECK(Text(n) == name);
}

void CheckSplitAndExtension(const QORUnicodeString& path, const std::string& bytes) {
  std::string directory;
  std::string whole;
  ExpectedSplit(bytes, directory, whole);
  const std::string hostExtension = Text(GetFileExtensionName(QORUnicodeString(whole.c_str())));

  QORUnicodeString d("stale");
  QORUnicodeString n("stale");
  QORUnicodeString e("stale");
  const long hr = QORVriIntServices::SplitPathAndExtension(path, d, n, e);
  FUZZ_CHECK(hr == S_OK || hr == E_FAIL);
  FUZZ_CHECK(Text(d) == directory);
  if (hr == E_FAIL) {
    // Nothing cut: the name is whole, the extension the host's.
    FUZZ_CHECK(Text(n) == whole);
    FUZZ_CHECK(Text(e) == hostExtension);
    return;
  }
  // Cut: the name, one character (its dot), the extension, in that order, make the
  // whole name; the extension begins with the host's, and is not empty.
  const std::string name = Text(n);
  const std::string extension = Text(e);
  FUZZ_CHECK(!hostExtension.empty());
  FUZZ_CHECK(extension.compare(0, hostExtension.size(), hostExtension) == 0);
  FUZZ_CHECK(whole.size() > name.size() + extension.size());
  FUZZ_CHECK(whole.compare(0, name.size(), name) == 0);
  FUZZ_CHECK(whole.compare(whole.size() - extension.size(), extension.size(), extension) == 0);
  const std::string cut = whole.substr(name.size(), whole.size() - name.size() - extension.size());
  FUZZ_CHECK(QORUnicodeString(cut.c_str()).GetLengthInChar() == 1);
}

void CheckChangeDirDel(const std::string& bytes) {
  QORUnicodeString path(bytes.c_str());
  QORVriIntServices::CheckAndChangeDirDel(path);
  std::string expected = bytes;
  std::replace(expected.begin(), expected.end(), '/', '\\');
  FUZZ_CHECK(Text(path) == expected);
}

// The logical path is what the host makes of the split directory and name, or the real
// path unchanged when the host gives none.
void CheckDlPath(const QORUnicodeString& path, const std::string& bytes) {
  QORUnicodeString logical("stale");
  QORVriIntServices::GetDlPathFromRealPath(path, logical);
  std::string directory;
  std::string name;
  ExpectedSplit(bytes, directory, name);
  const QORUnicodeString d(directory.c_str());
  const QORUnicodeString n(name.c_str());
  QORUnicodeString* dlName = nullptr;
  QORReversePathToDLName(&d, &dlName);
  QORUnicodeString* made = nullptr;
  if (dlName != nullptr) QORMakeLogicalPath(dlName, &n, &made);
  const std::string expected = made != nullptr ? Text(*made) : bytes;
  delete dlName;
  delete made;
  FUZZ_CHECK(Text(logical) == expected);
}

void CheckDocType(const QORUnicodeString& path, const std::string& bytes) {
  const std::string extension = Text(GetFileExtensionName(path));
  std::string expected;
  if (!extension.empty()) {
    expected = extension == "ZKTB" ? "QORExact" : extension == "dxf" ? "dxf3d" : extension;
  } else {
    std::string directory;
    std::string name;
    ExpectedSplit(bytes, directory, name);
    expected = name == "_gbf" ? "gbf" : name == "_ps" ? "_ps" : "";
  }
  QORUnicodeString docType("stale");
  QORVriIntServices::GetDocTypeFromPath(path, docType);
  FUZZ_CHECK(Text(docType) == expected);
}

int PositionIn(const std::string& text, std::initializer_list<const char*> list) {
  int i = 1;
  for (const char* entry : list) {
    if (text == entry) return i;
    ++i;
  }
  return 0;
}

void CheckExtensionTests(const QORUnicodeString& s, const std::string& bytes) {
  FUZZ_CHECK(QORVriIntServices::IsProEPartExtension(s) ==
             PositionIn(bytes, {"prt", "prt*", "PRT", "PRT*"}));
  FUZZ_CHECK(QORVriIntServices::IsProEAssemblyExtension(s) ==
             PositionIn(bytes, {"asm", "asm*", "ASM", "ASM*"}));
  FUZZ_CHECK(QORVriIntServices::IsStepExtension(s) ==
             PositionIn(bytes, {"stp", "STP", "step", "STEP", "stpZ"}));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  qorhost::control::DefineDLName(kDLName, kDLDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
  const QORUnicodeString path(bytes.c_str());
  const LocaleWatch locale;
  CheckSplit(path, bytes);
  CheckSplitAndExtension(path, bytes);
  CheckChangeDirDel(bytes);
  CheckDlPath(path, bytes);
  CheckDocType(path, bytes);
  CheckExtensionTests(path, bytes);
  FUZZ_CHECK(Text(path) == bytes);  // every service left its input alone
  locale.Verify();
  return 0;
}
