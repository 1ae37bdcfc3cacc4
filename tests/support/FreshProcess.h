// Tests of what a process sees at its first use of something, each in a process of
// its own. CTest starts one process per test anyway; run by hand without a filter, an
// executable linked with qorvri_fresh_process_main starts itself once per test.
#pragma once

#include <gtest/gtest.h>

#include "HostTest.h"

namespace qorvri::test {

// The base fixture of such tests: the stand-in at its load state, a temporary
// directory, and a failure when the test is not the first of its process.
class FreshProcessTest : public HostTest {
 protected:
  void SetUp() override;
};

// What the main function of qorvri_fresh_process_main does: with a filter or when
// listing, runs the tests as asked; without, starts the executable once per test.
int RunEachTestInFreshProcess(int argc, char** argv);

}  // namespace qorvri::test
