// QORVriTools.dll as Windows sees it: its version resource, its undecorated exports
// found by GetProcAddress, and the one C++ runtime it shares with the host and caller
// (MinGW's, shipped beside it; under Visual C++ the system's).
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "QORHostFiles.h"
#include "QORUnicodeString.h"

namespace {

// The plain exports listed for the export check, read from its lists at configure time.
const char* const kPlainExports[] = {
#include "PlainExports.inc"
};

std::wstring ExecutableDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return L"";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

#if !defined(_MSC_VER)
std::wstring ModulePath(HMODULE module) {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(module, buffer, sizeof buffer / sizeof buffer[0]);
  return std::wstring(buffer, n);
}

std::wstring DirectoryOf(const std::wstring& path) {
  std::wstring dir = path.substr(0, path.find_last_of(L"\\/") + 1);
  for (auto& c : dir) c = static_cast<wchar_t>(towlower(c));
  return dir;
}
#endif

const std::wstring kLibraryName = L"QORVriTools.dll";

// The version resource of the DLL beside the test, read the way Explorer reads it.
class VersionResource : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring file = ExecutableDirectory() + kLibraryName;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    ASSERT_NE(size, 0u) << "no version resource in the DLL";
    _data.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, _data.data()));

    struct Translation {
      WORD language;
      WORD codePage;
    }* translations = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(_data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translations), &length));
    ASSERT_GE(length, sizeof(Translation));
    wchar_t block[64];
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translations[0].language,
             translations[0].codePage);
    _block = block;
  }

  // The string value of the first translation; "<missing>" when there is none.
  std::string Text(const wchar_t* key) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring query = _block + key;
    if (!VerQueryValueW(_data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr)
      return "<missing>";
    std::string narrow;
    for (UINT i = 0; i < length && value[i] != L'\0'; ++i)
      narrow += static_cast<char>(value[i] < 0x80 ? value[i] : '?');
    return narrow;
  }

  std::vector<unsigned char> _data;
  std::wstring _block;
};

TEST_F(VersionResource, NamesTheFrameworkAndTheFile) {
  EXPECT_EQ(Text(L"FileDescription"), "VireonInterfaces");
  EXPECT_EQ(Text(L"InternalName"), "QORVriTools.dll");
  EXPECT_EQ(Text(L"OriginalFilename"), "QORVriTools.dll");
}

TEST_F(VersionResource, CarriesTheProjectVersion) {
  EXPECT_EQ(Text(L"FileVersion"), QORVRI_PROJECT_VERSION);
  EXPECT_EQ(Text(L"ProductVersion"), QORVRI_PROJECT_VERSION);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(_data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), QORVRI_PROJECT_VERSION_MAJOR);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), QORVRI_PROJECT_VERSION_MINOR);
  EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), QORVRI_PROJECT_VERSION_PATCH);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST(LoadedLibrary, FindsEveryPlainExportByItsUndecoratedName) {
  const std::wstring file = ExecutableDirectory() + kLibraryName;
  HMODULE module = LoadLibraryW(file.c_str());
  ASSERT_NE(module, nullptr) << "LoadLibrary failed: " << GetLastError();
  std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> loaded(module,
                                                                                 &FreeLibrary);
  ASSERT_GT(sizeof kPlainExports / sizeof kPlainExports[0], 0u);
  for (const char* name : kPlainExports)
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name << " is not exported undecorated";

  // The marker answers through the address the host would find.
  // Through void (*)(), the type-erased function pointer, as FARPROC does not match.
  auto marker = reinterpret_cast<int (*)()>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "ORVANE_QPL2_INTERNAL_QORVriTools")));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker(), 1);
}

#if defined(_MSC_VER)
// The names of the DLLs a loaded module imports from, lower-case.
std::vector<std::string> ImportedDlls(HMODULE module) {
  std::vector<std::string> names;
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return names;
  for (const auto* entry =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       entry->Name != 0; ++entry) {
    std::string name(reinterpret_cast<const char*>(base + entry->Name));
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}

bool ImportsFrom(const std::vector<std::string>& imports, const std::string& prefix) {
  for (const std::string& name : imports)
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

TEST(LoadedLibrary, SharesTheOneVisualCppRuntimeOfTheProcess) {
  // Under Visual C++ the runtime is the system's (the Visual C++ Redistributable and the
  // Universal C runtime): one copy in the process, which the test, the library and the
  // stand-in host each import, none holding a static copy of its own.
  for (const wchar_t* runtime : {L"msvcp140.dll", L"vcruntime140.dll"})
    EXPECT_NE(GetModuleHandleW(runtime), nullptr) << "runtime not loaded as a DLL";
  for (const std::wstring& module : {kLibraryName, std::wstring(L"qorhost.dll")}) {
    HMODULE loaded = GetModuleHandleW(module.c_str());
    ASSERT_NE(loaded, nullptr);
    const std::vector<std::string> imports = ImportedDlls(loaded);
    EXPECT_TRUE(ImportsFrom(imports, "msvcp140.dll")) << "no msvcp140.dll import";
    EXPECT_TRUE(ImportsFrom(imports, "vcruntime140.dll")) << "no vcruntime140.dll import";
    EXPECT_TRUE(ImportsFrom(imports, "ucrtbase.dll") || ImportsFrom(imports, "api-ms-win-crt-"))
        << "no import of the Universal C runtime";
  }
}
#else
TEST(LoadedLibrary, SharesOneCppRuntimeShippedBesideIt) {
  // The test, the library and the stand-in host all use the runtime DLLs in bin/.
  for (const wchar_t* runtime : {L"libstdc++-6.dll", L"libgcc_s_seh-1.dll"}) {
    HMODULE module = GetModuleHandleW(runtime);
    ASSERT_NE(module, nullptr) << "runtime not loaded as a DLL";
    EXPECT_EQ(DirectoryOf(ModulePath(module)), DirectoryOf(ExecutableDirectory()));
  }
  EXPECT_NE(GetModuleHandleW(L"qorhost.dll"), nullptr);
  EXPECT_NE(GetModuleHandleW(kLibraryName.c_str()), nullptr);
}
#endif

TEST(LoadedLibrary, HeapStringsOfTheHostAreFreedByTheCaller) {
  // The stand-in allocates the string (and its text) with its runtime; this side
  // deletes it, as the library does with every heap string the host hands out.
  const std::string longPath = "C:\\some\\" + std::string(300, 'x') + ".txt";
  for (int round = 0; round < 100; ++round) {
    QORUnicodeString* raw = nullptr;
    ASSERT_EQ(QORGetRealPath(QORUnicodeString(longPath.c_str()), &raw, 0), S_OK);
    std::unique_ptr<QORUnicodeString> copy(raw);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->ConvertToChar(), longPath.c_str());
  }
}

TEST(LoadedLibrary, ThreadNotificationsCanBeSwitchedOff) {
  // The module entry calls DisableThreadLibraryCalls on attach; Windows grants it only
  // to an image without a TLS directory, which the build makes sure of.
  HMODULE module = GetModuleHandleW(kLibraryName.c_str());
  ASSERT_NE(module, nullptr);
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  ASSERT_GT(nt->OptionalHeader.NumberOfRvaAndSizes, static_cast<DWORD>(IMAGE_DIRECTORY_ENTRY_TLS));
  EXPECT_EQ(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].VirtualAddress, 0u);
  // The same call the entry made succeeds for this module.
  EXPECT_TRUE(DisableThreadLibraryCalls(module)) << "error " << GetLastError();
}

}  // namespace
