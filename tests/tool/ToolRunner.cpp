// Runs the qorvri tool as a separate process.
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "Environment.h"
#include "TempDir.h"

#if !defined(_WIN32)
#  include <sys/wait.h>
#endif

namespace qorvri::test {

namespace {

// Every variable the stand-in host or the library reads; a test gives only its own.
const char* const kSettings[] = {
    "QORHOST_TEMP_DIRECTORY",
    "QORHOST_SUPPORT_DLNAME",
    "QORHOST_LOCK_PART",
    "QORHOST_TRANSLATOR_MODE",
    "QORHOST_DLNAMES",
    "QORHOST_TRACE",
    "QORHOST_STORAGE",
    "TALVEXATTRIBUTECORRESPONDENCE",
    "QORTemp",
};

void SetVariable(const std::string& name, const std::string* value) {
  SetEnvironment(name, value != nullptr ? std::optional<std::string>(*value) : std::nullopt);
}

std::string Quote(const std::string& arg) {
#if defined(_WIN32)
  // The C runtime's rules: backslashes are literal unless they come before a quote,
  // so those before a quote (and before the closing one) are doubled.
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
#else
  std::string quoted = "'";
  for (char c : arg) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
#endif
}

// The captured output, with the text line ends of Windows read as line feeds.
std::string Slurp(const std::string& path) {
  std::string bytes = ReadFile(path);
#if defined(_WIN32)
  std::string lf;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) lf += bytes[i];
  bytes = lf;
#endif
  return bytes;
}

}  // namespace

ToolResult RunTool(const std::vector<std::string>& args, const std::string& scratch,
                   const std::vector<std::pair<std::string, std::string>>& env,
                   const std::string& input) {
  for (const char* name : kSettings) SetVariable(name, nullptr);
  std::vector<std::pair<std::string, std::unique_ptr<std::string>>> former;
  for (const auto& [name, value] : env) {
    const std::optional<std::string> before = GetEnvironment(name);
    former.emplace_back(name, before ? std::make_unique<std::string>(*before) : nullptr);
    SetVariable(name, &value);
  }

  const std::string out = scratch + "/tool.out", err = scratch + "/tool.err";
  std::string command = Quote(QORVRI_TOOL_PATH);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(out) + " 2>" + Quote(err);
  if (!input.empty()) command += " <" + Quote(input);
#if defined(_WIN32)
  // cmd.exe drops the outer quotes of a line that starts with one.
  command = "\"" + command + "\"";
#endif
#if defined(_WIN32)
  // The command line as UTF-16, so that arguments in any script reach the tool intact.
  const int raw = _wsystem(NativePath(command).c_str());
#else
  const int raw = std::system(command.c_str());
#endif

  ToolResult result;
#if defined(_WIN32)
  result.exitStatus = raw;
#else
  result.exitStatus = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
#endif
  result.out = Slurp(out);
  result.err = Slurp(err);
  for (const auto& [name, value] : former) SetVariable(name, value.get());
  return result;
}

std::pair<std::string, std::string> TemporaryDirectoryIs(const std::string& dir) {
#if defined(_WIN32)
  return {"TMP", dir};
#else
  return {"TMPDIR", dir};
#endif
}

std::string SamplesDir() { return QORVRI_SAMPLES_DIR; }

std::string Sample(const std::string& name) { return SamplesDir() + "/" + name; }

Json JsonOf(const ToolResult& result) {
  Json value;
  std::string error;
  EXPECT_TRUE(ParseJson(result.out, value, error)) << error << " in:\n" << result.out;
  return value;
}

}  // namespace qorvri::test
