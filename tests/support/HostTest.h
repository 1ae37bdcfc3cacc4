// The base fixture of the tests that use the stand-in host: it puts the stand-in back
// to its state at load around every test, and gives each test a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include "QORHostControl.h"
#include "TempDir.h"

namespace qorvri::test {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { qorhost::control::Reset(); }
  void TearDown() override { qorhost::control::Reset(); }
  TempDir temp;
};

}  // namespace qorvri::test
