// Windows names that reach a device, not a disk file (NUL, nul.txt in any folder, and
// with a quiet line COM1, AUX and aux.txt, which Windows maps to it): the tool refuses
// them at once as the library does, never reading one, for a serial line may never
// give an end. The library's refusal is a "cannot be read" status; the tool's answer
// is the same status with the reason that the name is a device.
//
// COM1 (and AUX) is a device of the machine the tests run on, never to be opened by
// them: those rows run only where QORVRI_TEST_QUIET_LINE names the pseudo-terminal that
// tests/textfiles/quiet-line.py has put in COM1's place for this run. Each run of the
// tool is under a watchdog, so that a hang fails the test instead of stalling the run.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Environment.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using qorvri::test::GetEnvironment;
using qorvri::test::RunTool;
using qorvri::test::TempDir;
using qorvri::test::ToolResult;

#if defined(_WIN32)

// The tool run as RunTool runs it; when it has not ended within a minute, the test fails
// and the process ends there (the hung run cannot be taken back).
ToolResult WithinBound(const std::vector<std::string>& args, const std::string& scratch) {
  struct Shared {
    std::mutex lock;
    std::condition_variable done;
    std::optional<ToolResult> result;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, args, scratch] {
    ToolResult result = RunTool(args, scratch);
    const std::lock_guard<std::mutex> hold(shared->lock);
    shared->result = std::move(result);
    shared->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> hold(shared->lock);
  if (!shared->done.wait_for(hold, std::chrono::seconds(60),
                             [&] { return shared->result.has_value(); })) {
    std::string line = "qorvri";
    for (const std::string& arg : args) line += " " + arg;
    std::fprintf(stderr, "%s did not end within 60 s: it hangs\n", line.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  return *shared->result;
}

TEST(ToolDevices, ADeviceIsRefusedAsTheLibraryRefusesIt) {
  TempDir temp;
  std::vector<std::string> names = {"NUL", temp.Directory("folder") + "\\nul.txt"};
  if (GetEnvironment("QORVRI_TEST_QUIET_LINE")) {
    names.push_back("COM1");
    names.push_back("AUX");
    names.push_back(temp.File("aux.txt"));
  }
  const std::string reason = "cannot open: a device, not a disk file";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    for (const char* command : {"attributes", "axis"}) {
      const ToolResult result = WithinBound({command, name}, temp.path().string());
      EXPECT_EQ(result.exitStatus, 2) << command;
      EXPECT_NE(result.out.find("status: 2\ncode: cannot-open\nmessage: " + name + ": " + reason +
                                "\ncount: 0\n"),
                std::string::npos)
          << command << ":\n"
          << result.out;
    }
    const ToolResult check = WithinBound({"check", name}, temp.path().string());
    EXPECT_EQ(check.exitStatus, 2);
    EXPECT_EQ(check.out,
              name + ": error: " + reason +
                  "\nchecked 1 file: 1 with an error, 0 warnings, 1 could not be read\n");
  }
}

TEST(ToolDevices, ADiskFileBesideThemIsReadAsAlways) {
  TempDir temp;
  const std::string file =
      temp.Write("nulls.txt", "**attributes\nMaterial\tSteel\n**endattributes\n");
  const ToolResult result = WithinBound({"attributes", file}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Material"), std::string::npos) << result.out;
}

#else

TEST(ToolDevices, ADeviceIsRefusedAsTheLibraryRefusesIt) {
  GTEST_SKIP() << "Windows device names; elsewhere a device is read as the library reads it";
}

#endif

}  // namespace
