// File arguments and private folders.
#include "InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "RetryingIo.h"
#include "SystemText.h"

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#endif

namespace qorvri::tool {

std::string MakePrivateFolder(const std::string& prefix, std::string& error) {
  std::error_code code;
  const std::filesystem::path base = std::filesystem::temp_directory_path(code);
  if (code) {
    error = "no temporary directory: " + code.message();
    return "";
  }
#if defined(_WIN32)
  // The user's temporary directory is the user's own; a name nobody can guess, made
  // by this call and no other, is enough there.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const std::filesystem::path folder = base / (prefix + suffix);
    if (std::filesystem::create_directory(folder, code)) return Utf8Of(folder);
    if (code) break;
  }
  error = "cannot make a folder in " + Utf8Of(base) + (code ? ": " + code.message() : "");
  return "";
#else
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {  // mode 0700
    error = "cannot make a folder in " + Utf8Of(base) + ": " + std::strerror(errno);
    return "";
  }
  return pattern;
#endif
}

InputFile::~InputFile() {
  if (_folder.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(PathOf(_folder), ignored);
}

bool InputFile::Open(const std::string& argument, std::string& error) {
  if (argument != "-") {
    _path = _name = argument;
    return true;
  }
  _name = "<stdin>";
  _folder = MakePrivateFolder("qorvri-stdin-", error);
  if (_folder.empty()) return false;
  _path = _folder + "/stdin.txt";
#if defined(_WIN32)
  // The bytes as they come: the library reads the copy in text mode, as any file.
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  File copy = OpenFile(_path, "wb");
  if (!copy) {
    error = "cannot keep standard input in " + _path + ": " + std::strerror(errno);
    return false;
  }
  char block[65536];
  // A read or write that a signal interrupted goes on; a short read is the end.
  for (;;) {
    const std::size_t read = qorplatform::ReadFully(stdin, block, sizeof block);
    const int readError = errno;
    if (read > 0 && !qorplatform::WriteAll(copy.get(), block, read)) {
      error = "cannot keep standard input in " + _path + ": " + std::strerror(errno);
      return false;
    }
    if (read < sizeof block) {
      errno = readError;
      break;
    }
  }
  if (std::ferror(stdin) != 0) {
    error = std::string("cannot read standard input: ") + std::strerror(errno);
    return false;
  }
  if (!qorplatform::CloseStream(copy.release())) {
    error = "cannot keep standard input in " + _path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace qorvri::tool
