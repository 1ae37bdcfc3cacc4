// The stand-in host's settings given as options of the tool.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"

namespace qorvri::tool {

struct HostSettings {
  std::optional<std::string> temporaryDirectory;             // --temp DIR
  std::vector<std::pair<std::string, std::string>> dlNames;  // --dlname NAME=DIR
  bool supportDLName = false;                                // --support-dlname
  bool trace = false;                                        // --trace
};

// The settings given in parsed; an error text when a --dlname is not NAME=DIR.
std::optional<std::string> ReadHostSettings(const ParsedArguments& parsed, HostSettings& settings);

// Sets the stand-in through its control surface; what is not given is left to the
// environment variables.
void ApplyHostSettings(const HostSettings& settings);

// The path the library opens or writes for path: the host's resolution of it when the
// host resolves file paths through DL names (--support-dlname), else path itself;
// nothing when the host resolves it to no path. What the tool itself looks at on the
// library's behalf (a folder to blame, a file about to be replaced) is this path.
std::optional<std::string> LibraryPath(const std::string& path);

}  // namespace qorvri::tool
