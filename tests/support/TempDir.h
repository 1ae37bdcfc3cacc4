// Test fixtures: a temporary directory that removes itself, file helpers, and a base
// fixture that puts the stand-in host back to its load state around every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "QORHostControl.h"

namespace qorvri::test {

// Names are UTF-8 text, as everywhere in the project; on Windows these give the system
// their UTF-16 form and take it back.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);

// An environment variable as UTF-8, and setting one (nothing removes it).
std::optional<std::string> GetEnvironment(const std::string& name);
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// A fresh directory under the system's temporary directory, removed with all it holds.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }
  // The path of name inside the directory, as UTF-8 text.
  std::string File(const std::string& name) const;
  // Makes the directory name inside (and those above it); its path.
  std::string Directory(const std::string& name) const;
  // Writes bytes to name (binary, so line ends are exactly as given); its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path _path;
};

// The whole content of a file in binary mode; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// Puts the stand-in back to its state at load before and after each test, and gives
// each test a temporary directory.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { qorhost::control::Reset(); }
  void TearDown() override { qorhost::control::Reset(); }
  TempDir temp;
};

}  // namespace qorvri::test
