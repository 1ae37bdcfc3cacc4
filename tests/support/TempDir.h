// Test fixtures: a temporary directory that removes itself, file helpers, and a base
// fixture that puts the stand-in host back to its load state around every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QORHostControl.h"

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

// Puts the stand-in back to its state at load before and after each test, and gives
// each test a temporary directory.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { qorhost::control::Reset(); }
  void TearDown() override { qorhost::control::Reset(); }
  TempDir temp;
};

}  // namespace qorvri::test
