// Test fixtures: a temporary directory that removes itself, file helpers, and a base
// fixture that puts the stand-in host back to its load state around every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QORHostControl.h"

namespace qorvri::test {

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
  // The path of name inside the directory, as narrow text.
  std::string File(const std::string& name) const;
  // Writes bytes to name (binary, so line ends are exactly as given); its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  mutable std::filesystem::path _path;
};

// The whole content of a file in binary mode; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// Removes from the environment every variable the stand-in reads (QORHOST_*) and the two
// the library reads (TALVEXATTRIBUTECORRESPONDENCE, QORTemp), so that a test sees only
// the settings it makes itself, whatever the caller's environment holds.
void ClearHostEnvironment();

// Clears the host's environment and puts the stand-in back to its state at load before
// each test (and back again after it), and gives each test a temporary directory.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearHostEnvironment();
    qorhost::control::Reset();
  }
  void TearDown() override { qorhost::control::Reset(); }
  TempDir temp;
};

}  // namespace qorvri::test
