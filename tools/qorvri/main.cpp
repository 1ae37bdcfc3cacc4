// qorvri: the command-line tool that lets a person use the QORVriTools services on
// real files. It loads the library as a host module does and prints what it answers.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "HostSettings.h"
#include "SystemText.h"

namespace {

using namespace qorvri::tool;

constexpr int kExitOutputFailed = 74;

int Run(const std::vector<std::string>& argv) {
  const std::vector<std::string> all(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
  const ParsedArguments global =
      ParseArguments(all, {"--json", "--help", "--support-dlname", "--trace"},
                     {"--temp", "--dlname"}, /*keepUnknown=*/true);
  const bool json = global.Has("--json");

  Value report = Value::Object();
  std::string commandName;
  Arguments commandArgs;
  bool help = global.Has("--help");
  for (const std::string& arg : global.positional) {
    if (arg == "-h" && commandArgs.empty() && commandName.empty())
      help = true;
    else if (commandName.empty() && arg != "--")
      commandName = arg;
    else
      commandArgs.push_back(arg);
  }
  if (help || commandName == "help") return Emit(stdout, HelpText()) ? 0 : kExitOutputFailed;

  report.Set("command", commandName);
  int status;
  const Command* command = nullptr;
  HostSettings settings;
  if (!global.error.empty()) {
    status = UsageError(report, global.error);
  } else if (const auto error = ReadHostSettings(global, settings)) {
    status = UsageError(report, *error);
  } else if (commandName.empty()) {
    status = UsageError(report, "no command given (qorvri --help lists them)");
  } else if ((command = FindCommand(commandName)) == nullptr) {
    status =
        UsageError(report, "unknown command \"" + commandName + "\" (qorvri --help lists them)");
  } else {
    ApplyHostSettings(settings);
    status = command->run(commandArgs, report);
  }

  bool written;
  if (json) {
    report.Set("exit_status", status);
    written = Emit(stdout, ToJson(report) + "\n");
  } else if (status == kExitUsage) {
    std::string text = "qorvri: " + report.Find("error")->AsString() + "\n";
    if (command != nullptr)
      text += std::string("usage: qorvri ") + command->name + (*command->usage != '\0' ? " " : "") +
              command->usage + "\n";
    written = Emit(stderr, text);
  } else {
    written = Emit(stdout, ToText(report));
  }
  return written ? status : kExitOutputFailed;
}

}  // namespace

// On Windows the wide entry point: the arguments come as UTF-16 whatever the code
// page, and are UTF-8 from here on.
#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  try {
    return Run(ArgumentsOf(argc, argv));
  } catch (...) {
    // Only an exhausted heap gets here; nothing more can be said reliably.
    std::fputs("qorvri: out of memory\n", stderr);
    return 70;
  }
}
