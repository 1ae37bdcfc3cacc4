// The base fixture of the tests that use the stand-in host: it clears the host's
// environment and puts the stand-in back to its state at load before every test (and
// the stand-in back again after it), and gives each test a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include "Environment.h"
#include "QORHostControl.h"
#include "TempDir.h"

namespace qorvri::test {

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
