// A temporary directory that removes itself, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qorvri::test {

// Names are UTF-8 text, as everywhere in the project; on Windows these give the system
// their UTF-16 form and take it back.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);

// A fresh directory under the system's temporary directory, removed with all it holds.
// It is made on first use, so that a test (or a death test's child) that never uses it
// leaves nothing behind; one that a process still holds when it exits (a child that
// ends with std::exit) is removed at exit by the process that made it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const;
  // The path of name inside the directory, as UTF-8 text.
  std::string File(const std::string& name) const;
  // Makes the directory name inside (and those above it); its path.
  std::string Directory(const std::string& name) const;
  // Writes bytes to name (binary, so line ends are exactly as given); its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  mutable std::filesystem::path _path;
};

// The whole content of a file in binary mode; "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace qorvri::test
