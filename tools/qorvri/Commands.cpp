// The table of subcommands.
#include "Commands.h"

namespace qorvri::tool {

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
      {"info", "", "the library's version, the answer of its marker and the platform", RunInfo},
      {"demo", "[SAMPLES]",
       "every command on the bundled samples (default folder: samples), good files and bad",
       RunDemo},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : AllCommands())
    if (name == command.name) return &command;
  return nullptr;
}

int UsageError(Value& report, const std::string& message) {
  report.Set("error", message);
  return kExitUsage;
}

}  // namespace qorvri::tool
