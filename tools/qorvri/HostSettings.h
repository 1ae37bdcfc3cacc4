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

}  // namespace qorvri::tool
