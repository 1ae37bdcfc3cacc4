// The stand-in's environment, temporary directory, path joining, DL names and file
// extensions. A DL name is a logical directory name; a logical path is the DL name, a
// backslash and the file name.
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FileOverrides.h"
#include "QORHostFiles.h"
#include "StandinState.h"

namespace {

using qorhost::State;
using qorhost::TextOrNull;
namespace control = qorhost::control;

using qorhost::IsSeparator;
using qorhost::kSeparator;

// The DL name table: QORHOST_DLNAMES ("NAME=dir;NAME2=dir2"), then the control
// surface's definitions; a later definition of a name wins.
std::vector<std::pair<std::string, std::string>> DLNames() {
  std::vector<std::pair<std::string, std::string>> table;
  if (const char* env = qorhost::Environment("QORHOST_DLNAMES")) {
    std::string all = env;
    size_t begin = 0;
    // The bound includes all.size(), so a last item of no length is still visited and dropped for
    // want of '='. With "A=x;B=y" (size 7), begin runs 0, 4, then 8, which ends the loop.
    while (begin <= all.size()) {
      size_t end = all.find(';', begin);
      if (end == std::string::npos) end = all.size();
      const std::string item = all.substr(begin, end - begin);
      const size_t eq = item.find('=');
      // Splits at the first '=', so a directory may itself hold '='. An item with no '=' or with
      // nothing before it is skipped, while "PARTS=" is kept with an empty directory.
      if (eq != std::string::npos && eq > 0)
        table.emplace_back(item.substr(0, eq), item.substr(eq + 1));
      begin = end + 1;
    }
  }
  // Appended last, because the lookups below scan to the end and let the last match win.
  for (const auto& entry : State().dlNames) table.push_back(entry);
  return table;
}

// The directory of a DL name (the last definition wins), or nothing. Built per call:
// lookups run on any thread.
std::optional<std::string> DirectoryOf(const std::string& name) {
  std::optional<std::string> found;
  for (const auto& entry : DLNames())
    if (entry.first == name) found = entry.second;
  return found;
}

// Stops at one character, so the root "/" stays "/", while "/data//" becomes "/data". An empty
// string passes through without back() being called on it.
std::string WithoutTrailingSeparators(std::string dir) {
  while (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
  return dir;
}

QORUnicodeString* NewString(const std::string& text) {
  return new (std::nothrow) QORUnicodeString(text.c_str());
}

// What an override of a heap-string function gives: a new string, or the pointer left null.
HRESULT GiveOverride(const std::optional<std::string>& text, QORUnicodeString** result) {
  // *result is not written on this path, so it is null afterwards only if the caller had set it
  // so.
  if (!text) return E_FAIL;
  *result = NewString(*text);
  return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

const char* QORGetEnv(const char* name) {
  QORHOST_RECORD("QORGetEnv", TextOrNull(name));
  if (name == nullptr) return nullptr;
  return qorhost::Environment(name);
}

const char* QORGetTempDirectory() {
  QORHOST_RECORD("QORGetTempDirectory");
  const auto& s = State();
  // The separate flag lets an empty setting mean "no directory" instead of falling back to the
  // environment. The pointer given refers to the state's own string, so it holds only until the
  // setting changes or Reset runs.
  if (s.tempDirectorySet) return s.tempDirectory.empty() ? nullptr : s.tempDirectory.c_str();
  const char* env = qorhost::Environment("QORHOST_TEMP_DIRECTORY");
  return (env == nullptr || *env == '\0') ? nullptr : env;
}

HRESULT QORMakePath(const char* directory, const char* name, char (&buffer)[QOR_MAX_PATH]) {
  QORHOST_RECORD("QORMakePath", TextOrNull(directory), TextOrNull(name));
  // Emptied before the first check, so both failure returns leave a terminated, empty string.
  buffer[0] = '\0';
  if (name == nullptr) return E_FAIL;
  std::string path;
  if (directory != nullptr && *directory != '\0') {
    path = directory;
    if (!IsSeparator(path.back())) path.push_back(kSeparator);
  }
  path += name;
  // The extra one is the terminator: the longest path that fits has QOR_MAX_PATH - 1 characters,
  // and a longer one fails instead of being cut short.
  if (path.size() + 1 > sizeof buffer) return E_FAIL;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return S_OK;
}

HRESULT QORGetRealPath(const QORUnicodeString& path, QORUnicodeString** result, int flags) {
  QORHOST_RECORD("QORGetRealPath", path.ConvertToChar(), std::to_string(flags));
  if (result == nullptr) return E_INVALIDARG;
  // Asked before the test for an empty path, so an override sees empty paths too. flags is only
  // journaled.
  if (const auto& override = qorhost::Overrides().getRealPath)
    return GiveOverride(override(path.ConvertToChar()), result);
  const std::string text = path.ConvertToChar();
  if (text.empty()) return E_FAIL;
  // cut ends at the first separator of either kind, or at the end of the text: "PARTS\sub/a.prt"
  // gives 5, and "PARTS" is looked up.
  size_t cut = 0;
  while (cut < text.size() && !IsSeparator(text[cut])) ++cut;
  // A path whose first part is no DL name comes back exactly as given; the disk is not consulted.
  std::string real = text;
  if (const std::optional<std::string> dir = DirectoryOf(text.substr(0, cut))) {
    // A DL name defined without a directory ("PARTS=", from a variable that was not
    // set) names no folder: its paths are not resolved, rather than taken from the root.
    if (dir->empty()) return E_FAIL;
    real = *dir;
    // With PARTS defined as "/data", "PARTS\sub/a.prt" becomes "/data/sub/a.prt" where kSeparator
    // is '/'. Only the rest has its separators unified; the directory keeps its own, and a bare
    // "PARTS" gives it unchanged.
    if (cut < text.size()) {
      std::string rest = text.substr(cut + 1);
      for (char& c : rest)
        if (IsSeparator(c)) c = kSeparator;
      if (real.empty() || !IsSeparator(real.back())) real.push_back(kSeparator);
      real += rest;
    }
  }
  *result = NewString(real);
  return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT QORReversePathToDLName(const QORUnicodeString* directory, QORUnicodeString** dlName) {
  QORHOST_RECORD("QORReversePathToDLName",
                 directory != nullptr ? directory->ConvertToChar() : "null");
  if (directory == nullptr || dlName == nullptr) return E_INVALIDARG;
  if (const auto& override = qorhost::Overrides().reversePathToDLName)
    return GiveOverride(override(directory->ConvertToChar()), dlName);
  // Both sides of the comparison are trimmed, so "/data/" matches a definition of "/data".
  // Otherwise the match is exact, in letter case and kind of separator too.
  const std::string dir = WithoutTrailingSeparators(directory->ConvertToChar());
  if (dir.empty()) return E_FAIL;
  // When several names share the directory, the one defined last is given.
  std::string name;
  for (const auto& entry : DLNames())
    if (WithoutTrailingSeparators(entry.second) == dir) name = entry.first;
  if (name.empty()) return E_FAIL;
  *dlName = NewString(name);
  return *dlName != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT QORMakeLogicalPath(const QORUnicodeString* dlName, const QORUnicodeString* fileName,
                           QORUnicodeString** logicalPath) {
  QORHOST_RECORD("QORMakeLogicalPath", dlName != nullptr ? dlName->ConvertToChar() : "null",
                 fileName != nullptr ? fileName->ConvertToChar() : "null");
  if (dlName == nullptr || fileName == nullptr || logicalPath == nullptr) return E_INVALIDARG;
  if (const auto& override = qorhost::Overrides().makeLogicalPath)
    return GiveOverride(override(dlName->ConvertToChar(), fileName->ConvertToChar()), logicalPath);
  // An empty file name is accepted and gives "PARTS\". The joint is a backslash on every platform,
  // which QORGetRealPath turns into kSeparator.
  if (dlName->GetLengthInChar() == 0) return E_FAIL;
  *logicalPath = NewString(std::string(dlName->ConvertToChar()) + "\\" + fileName->ConvertToChar());
  return *logicalPath != nullptr ? S_OK : E_OUTOFMEMORY;
}

QORUnicodeString GetFileExtensionName(const QORUnicodeString& path) {
  QORHOST_RECORD("GetFileExtensionName", path.ConvertToChar());
  if (const auto& override = qorhost::Overrides().fileExtensionName)
    return QORUnicodeString(override(path.ConvertToChar()).c_str());
  const std::string text = path.ConvertToChar();
  size_t begin = 0;
  // Looks past the last separator, so the dot in "v1.2/part" is not taken for an extension.
  for (size_t i = 0; i < text.size(); ++i)
    if (IsSeparator(text[i])) begin = i + 1;
  const std::string name = text.substr(begin);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return QORUnicodeString("");
  std::string ext = name.substr(dot + 1);
  // An all-digit ending gives way to the part before it: in "gear.prt.12", dot is 8 and previous
  // is 4, so the result is "prt". Only one such ending is skipped, and "gear.12", with no earlier
  // dot, gives "12".
  const bool numeric = !ext.empty() && ext.find_first_not_of("0123456789") == std::string::npos;
  // dot > 0 keeps dot - 1 from wrapping around for a name such as ".5".
  if (numeric && dot > 0) {
    const size_t previous = name.rfind('.', dot - 1);
    if (previous != std::string::npos) ext = name.substr(previous + 1, dot - previous - 1);
  }
  return QORUnicodeString(ext.c_str());
}
