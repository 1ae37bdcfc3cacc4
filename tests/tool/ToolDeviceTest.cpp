// Names that reach a device, not a disk file: on Windows NUL, nul.txt in any folder, and
// with a quiet line COM1, AUX and aux.txt, which Windows maps to it; elsewhere /dev/zero,
// /dev/urandom, /dev/null and a terminal by its name. The tool refuses them at once,
// never reading one, for a serial line may never give an end and /dev/zero gives none
// (on Windows the library refuses them too, with its "cannot be read" status). The
// tool's answer is that status with the reason that the name is a device.
//
// COM1 (and AUX) is a device of the machine the tests run on, never to be opened by
// them: those rows run only where QORVRI_TEST_QUIET_LINE names the pseudo-terminal that
// tests/textfiles/quiet-line.py has put in COM1's place for this run. Each run of the
// tool is under a watchdog, so that a hang fails the test instead of stalling the run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#if !defined(_WIN32)
#  include <fcntl.h>
#  include <unistd.h>
#endif

#include "Environment.h"
#include "TempDir.h"
#include "ToolRunner.h"
#include "Watchdog.h"

namespace {

using qorvri::test::GetEnvironment;
using qorvri::test::RunTool;
using qorvri::test::TempDir;
using qorvri::test::ToolResult;

// The tool run as RunTool runs it; a run that has not ended within a minute fails the
// test and ends the process (Watchdog.h).
ToolResult WithinBound(const std::vector<std::string>& args, const std::string& scratch,
                       const std::string& input = "") {
  std::string line = "qorvri";
  for (const std::string& arg : args) line += " " + arg;
  if (!input.empty()) line += " < " + input;
  return qorvri::test::WithinBound(line, std::chrono::seconds(60),
                                   [=] { return RunTool(args, scratch, {}, input); });
}

const std::string kReason = "cannot open: a device, not a disk file";

#if defined(_WIN32)

std::vector<std::string> DeviceNames(const TempDir& temp) {
  std::vector<std::string> names = {"NUL", temp.Directory("folder") + "\\nul.txt"};
  if (GetEnvironment("QORVRI_TEST_QUIET_LINE")) {
    names.push_back("COM1");
    names.push_back("AUX");
    names.push_back(temp.File("aux.txt"));
  }
  return names;
}

// What standard input is redirected from for "-": a device that is no null device,
// which only the quiet line gives here ("" when there is none).
std::string DeviceInput() { return GetEnvironment("QORVRI_TEST_QUIET_LINE") ? "COM1" : ""; }
const char* const kNullDevice = "NUL";

#else

// A terminal nothing ever writes to, as a quiet serial line is: the tool sees it by
// its name alone.
class QuietTerminal {
 public:
  QuietTerminal() {
    _controller = posix_openpt(O_RDWR | O_NOCTTY);
    if (_controller >= 0 && grantpt(_controller) == 0 && unlockpt(_controller) == 0)
      if (const char* name = ptsname(_controller)) path = name;
  }
  ~QuietTerminal() {
    if (_controller >= 0) close(_controller);
  }
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;
  std::string path;

 private:
  int _controller = -1;
};

// /dev/zero and /dev/urandom never end: a copy of them would fill the disk.
std::vector<std::string> DeviceNames(const TempDir&) {
  static QuietTerminal terminal;
  std::vector<std::string> names = {"/dev/zero", "/dev/urandom", "/dev/null"};
  if (!terminal.path.empty()) names.push_back(terminal.path);
  return names;
}

std::string DeviceInput() { return "/dev/zero"; }
const char* const kNullDevice = "/dev/null";

#endif

TEST(ToolDevices, ADeviceByItsNameIsRefusedAtOnce) {
  TempDir temp;
  for (const std::string& name : DeviceNames(temp)) {
    SCOPED_TRACE(name);
    for (const char* command : {"attributes", "axis"}) {
      const ToolResult result = WithinBound({command, name}, temp.path().string());
      EXPECT_EQ(result.exitStatus, 2) << command;
      EXPECT_NE(result.out.find("status: 2\ncode: cannot-open\nmessage: " + name +
                                ": error: " + kReason + "\ncount: 0\n"),
                std::string::npos)
          << command << ":\n"
          << result.out;
    }
    const ToolResult check = WithinBound({"check", name}, temp.path().string());
    EXPECT_EQ(check.exitStatus, 2);
    EXPECT_EQ(check.out, name + ": error: " + kReason +
                             "\n1 error and 0 warnings in 1 of 1 file; 1 could not be read\n");
  }
}

// The table of "name" and the pairs of "extprops --from" are read by the tool itself: a
// device is refused there too, at once, with the same reason.
TEST(ToolDevices, ATableOrAPairFileThatIsADeviceIsNotRead) {
  TempDir temp;
  for (const std::string& name : DeviceNames(temp)) {
    SCOPED_TRACE(name);
    const ToolResult lookup =
        WithinBound({"name", "Material", "--table", name}, temp.path().string());
    // Named by --table, a table that is not read fails the lookup.
    EXPECT_EQ(lookup.exitStatus, 2);
    EXPECT_NE(
        lookup.out.find("table note: " + name + ": error: " + kReason + " (no name is mapped)\n"),
        std::string::npos)
        << lookup.out;
    EXPECT_EQ(lookup.err, name + ": error: " + kReason + "\n");

    const ToolResult pairs = WithinBound(
        {"--temp", temp.path().string(), "extprops", "--from", name}, temp.path().string());
    EXPECT_EQ(pairs.exitStatus, 2);
    EXPECT_EQ(pairs.out, "message: " + name + ": error: " + kReason + "\n");
  }
}

// Standard input from a device is refused for "-" as the device by its name is; a file
// given as standard input is read as ever.
TEST(ToolDevices, StandardInputFromADeviceIsRefused) {
  TempDir temp;
  const std::string device = DeviceInput();
  if (device.empty()) GTEST_SKIP() << "no device but the null device to read from here";
  const ToolResult check = WithinBound({"check", "-"}, temp.path().string(), device);
  EXPECT_EQ(check.exitStatus, 2);
  EXPECT_EQ(check.out, "<stdin>: error: " + kReason +
                           "\n1 error and 0 warnings in 1 of 1 file; 1 could not be read\n");
  const ToolResult attributes = WithinBound({"attributes", "-"}, temp.path().string(), device);
  EXPECT_EQ(attributes.exitStatus, 2);
  EXPECT_NE(attributes.out.find("message: <stdin>: error: " + kReason + "\n"), std::string::npos)
      << attributes.out;
  const ToolResult pairs = WithinBound({"--temp", temp.path().string(), "extprops", "--from", "-"},
                                       temp.path().string(), device);
  EXPECT_EQ(pairs.exitStatus, 2);
  EXPECT_EQ(pairs.out, "message: -: error: " + kReason + "\n");

  const std::string file =
      temp.Write("piped.txt", "**attributes\nMaterial\tSteel\n**endattributes\n");
  const ToolResult read = WithinBound({"check", "-"}, temp.path().string(), file);
  EXPECT_EQ(read.exitStatus, 0) << read.out;
}

// The null device reads as empty at once: "-" from it is an empty input, as an empty
// file is, for each reader of the tool. Standard input is read once: "-" twice is a
// wrong command line.
TEST(ToolDevices, StandardInputFromTheNullDeviceIsAnEmptyInput) {
  TempDir temp;
  const std::string empty = temp.Write("empty.txt", "");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"check"}, {"attributes"}, {"axis"}}) {
    SCOPED_TRACE(args[0]);
    std::vector<std::string> fromStdin = args, fromFile = args;
    fromStdin.emplace_back("-");
    fromFile.push_back(empty);
    const ToolResult null = WithinBound(fromStdin, temp.path().string(), kNullDevice);
    const ToolResult file = WithinBound(fromFile, temp.path().string());
    EXPECT_EQ(null.exitStatus, file.exitStatus) << null.out;
    EXPECT_EQ(null.out.find(kReason), std::string::npos) << null.out;
    std::string expected = file.out;
    for (std::size_t at; (at = expected.find(empty)) != std::string::npos;)
      expected.replace(at, empty.size(), "<stdin>");
    EXPECT_EQ(null.out, expected);
  }
  const ToolResult pairs = WithinBound({"--temp", temp.path().string(), "extprops", "--from", "-"},
                                       temp.path().string(), kNullDevice);
  EXPECT_EQ(pairs.exitStatus, 6) << pairs.out;  // nothing to write: no pair was given
  EXPECT_EQ(pairs.out.find(kReason), std::string::npos) << pairs.out;

  const ToolResult twice = WithinBound({"check", "-", "-"}, temp.path().string(), kNullDevice);
  EXPECT_EQ(twice.exitStatus, 64);
  EXPECT_NE(twice.err.find("standard input (-) can be checked once"), std::string::npos)
      << twice.err;
}

TEST(ToolDevices, ADiskFileBesideThemIsReadAsAlways) {
  TempDir temp;
  const std::string file =
      temp.Write("nulls.txt", "**attributes\nMaterial\tSteel\n**endattributes\n");
  const ToolResult result = WithinBound({"attributes", file}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Material"), std::string::npos) << result.out;
}

}  // namespace
