// A temporary directory that removes itself, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qorvri::test {

// A fresh directory under the system's temporary directory, removed with all it holds.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  // The path of name inside the directory, as narrow text.
  std::string File(const std::string& name) const;
  // Writes bytes to name (binary, so line ends are exactly as given); its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path _path;
};

// The whole content of a file in binary mode; "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace qorvri::test
