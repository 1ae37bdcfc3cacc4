// qorvri: the command-line tool that lets a person use the QORVriTools services on
// real files. It loads the library as a host module does and prints what it answers.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "ErrorText.h"
#include "HostSettings.h"
#include "SystemText.h"
#include "Utf8.h"

#ifndef QORVRI_VERSION
#  error "QORVRI_VERSION must be defined by the build"
#endif

namespace {

using namespace qorvri::tool;

int OutputFailed() {
  const int error = errno;
  Emit(stderr, std::string("qorvri: cannot write the output: ") +
                   (error != 0 ? qorvri::platform::ErrorText(error).c_str()
                               : "the system gives no reason") +
                   "\n");
  return kExitOutputFailed;
}

int Run(const std::vector<std::string>& argv) {
  const std::vector<std::string> all(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
  const ParsedArguments global =
      ParseArguments(all, {"--json", "--help", "--version", "--support-dlname", "--trace"},
                     {"--temp", "--dlname"}, /*keepUnknown=*/true);
  bool json = global.Has("--json");

  std::string commandName;
  std::string unknownOption;
  Arguments commandArgs;
  bool help = global.Has("--help");
  bool afterDashes = false;
  for (const std::string& arg : global.positional) {
    if (arg == "--" && !afterDashes) {
      afterDashes = true;
      if (!commandName.empty()) commandArgs.push_back(arg);
    } else if (arg == "-h" && !afterDashes) {
      help = true;
    } else if (commandName.empty()) {
      // An option the tool does not know, where a command belongs, is no command.
      if (!afterDashes && arg.size() > 1 && arg[0] == '-' && unknownOption.empty())
        unknownOption = arg.substr(0, arg.find('='));
      else if (unknownOption.empty())
        commandName = arg;
    } else {
      commandArgs.push_back(arg);
    }
  }
  if (global.Has("--version") && global.error.empty()) {
    errno = 0;
    return Emit(stdout, std::string("qorvri ") + QORVRI_VERSION + "\n") ? 0 : OutputFailed();
  }
  const Command* command = FindCommand(commandName);
  // check's and rules' "--format json" is the JSON report of every command.
  if (commandName == "check" || commandName == "rules") {
    const ParsedArguments checkArgs =
        ParseArguments(commandArgs, {}, {"--format"}, /*keepUnknown=*/true);
    const std::string* format = checkArgs.Last("--format");
    if (format != nullptr && *format == "json") json = true;
  }
  // "qorvri help CMD" is "qorvri CMD --help".
  if (commandName == "help" && !commandArgs.empty()) command = FindCommand(commandArgs[0]);
  if (help || commandName == "help") {
    errno = 0;
    return Emit(stdout, command != nullptr ? CommandHelpText(*command) : HelpText())
               ? 0
               : OutputFailed();
  }

  StreamReport report(stdout, json);
  report.Set("command", commandName);
  int status;
  HostSettings settings;
  if (!global.error.empty()) {
    status = UsageError(report, global.error);
  } else if (!unknownOption.empty()) {
    const std::string meant = Nearest(
        unknownOption,
        {"--json", "--help", "--version", "--support-dlname", "--trace", "--temp", "--dlname"});
    status = UsageError(report, "unknown option " + unknownOption +
                                    (meant.empty() ? "" : " (did you mean " + meant + "?)") +
                                    " (qorvri --help lists them)");
  } else if (const auto error = ReadHostSettings(global, settings)) {
    status = UsageError(report, *error);
  } else if (commandName.empty()) {
    status = UsageError(report, "no command given (qorvri --help lists them)");
  } else if (command == nullptr) {
    std::vector<std::string> names;
    for (const Command& c : AllCommands()) names.emplace_back(c.name);
    const std::string meant = Nearest(commandName, names);
    status = UsageError(report, "unknown command \"" + commandName + "\"" +
                                    (meant.empty() ? "" : " (did you mean " + meant + "?)") +
                                    " (qorvri --help lists them)");
  } else {
    ApplyHostSettings(settings);
    status = command->run(commandArgs, report);
  }

  // Errors go to standard error as one line, besides the report on standard output.
  const std::string by = report.problem() ? "" : "qorvri: ";
  if (status == kExitUsage) {
    std::string text = by + report.error() + "\n";
    if (command != nullptr)
      text += std::string("usage: qorvri ") + command->name + (*command->usage != '\0' ? " " : "") +
              command->usage + "\n";
    Emit(stderr, ToValidUtf8(text));
  } else if (!report.message().empty()) {
    // The message may quote the file's bytes; standard error is UTF-8 text too.
    Emit(stderr, ToValidUtf8(by + report.message() + "\n"));
  }
  if (report.Finish(status)) return status;
  errno = report.writeError();
  return OutputFailed();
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
