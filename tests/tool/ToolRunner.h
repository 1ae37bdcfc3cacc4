// Runs the qorvri tool as a separate process, the way a person or a script does, and
// gives back its exit status and what it wrote.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "JsonChecker.h"

namespace qorvri::test {

struct ToolResult {
  int exitStatus = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// The tool with args, in an environment without any of the host's or the library's
// settings except those in env (name, value; other variables given there are put back
// afterwards). scratch is a directory for the captured output; input, when not empty,
// is the file the tool reads as its standard input.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& scratch,
                   const std::vector<std::pair<std::string, std::string>>& env = {},
                   const std::string& input = "");

// The variable that names the system's temporary directory, set to dir.
std::pair<std::string, std::string> TemporaryDirectoryIs(const std::string& dir);

// The tool's standard output parsed as JSON; a test failure when it does not parse.
Json JsonOf(const ToolResult& result);

// The folder of the bundled samples, and the path of one of them.
std::string SamplesDir();
std::string Sample(const std::string& name);

}  // namespace qorvri::test
