// Splitting command-line arguments into positional ones and known options.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qorvri::tool {

struct ParsedArguments {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> values;  // options that take a value
  std::vector<std::string> flags;                          // options without a value, as met
  std::string error;                                       // empty when parsing succeeded

  bool Has(const std::string& flag) const;
  // The last value given for the option, or null.
  const std::string* Last(const std::string& option) const;
};

// "--name VALUE" and "--name=VALUE" for the value options, "--name" for the flags; "--"
// makes every later argument positional; any other argument that starts with a dash is
// an error ("unknown option"), while "-" alone (standard input) is positional. With keepUnknown, an
// unknown option is kept positional instead, and so is a "--" (for the options of a subcommand,
// parsed later).
ParsedArguments ParseArguments(const std::vector<std::string>& args,
                               const std::vector<std::string>& flagNames,
                               const std::vector<std::string>& valueNames,
                               bool keepUnknown = false);

// The candidate closest to word (a mistyped option, command or code), when it is close
// enough to be meant: at most a third of its letters (and at least one) differ; "" when
// none is.
std::string Nearest(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace qorvri::tool
