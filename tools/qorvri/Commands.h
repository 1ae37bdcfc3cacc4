// The subcommands of the qorvri tool: each one a thin layer over exported members that
// fills a report and returns the process's exit status.
#pragma once

#include <string>
#include <vector>

#include "Report.h"

namespace qorvri::tool {

// Exit statuses of the tool's own; the services' status codes (1 to 6) and 1 for a
// failed result code come from the commands themselves.
constexpr int kExitSuccess = 0;
constexpr int kExitFailedResult = 1;
constexpr int kExitUsage = 64;
// An input that cannot be read, as the readers' status for a file they cannot open.
constexpr int kExitCannotRead = 2;
constexpr int kExitCannotWrite = 73;
constexpr int kExitOutputFailed = 74;  // standard output cannot be written

using Arguments = std::vector<std::string>;
using CommandFunction = int (*)(const Arguments& args, Report& report);

struct Command {
  const char* name;
  const char* usage;    // the arguments after the command's name
  const char* summary;  // one line for --help
  CommandFunction run;
};

// Every subcommand, in the order --help lists them.
const std::vector<Command>& AllCommands();
const Command* FindCommand(const std::string& name);

// Puts message into report as its "error" and returns kExitUsage.
int UsageError(Report& report, const std::string& message);

// The text of --help, and of --help after a command.
std::string HelpText();
std::string CommandHelpText(const Command& command);

int RunInfo(const Arguments& args, Report& report);
int RunDemo(const Arguments& args, Report& report);
int RunAttributes(const Arguments& args, Report& report);
int RunAxis(const Arguments& args, Report& report);
int RunExtProps(const Arguments& args, Report& report);
int RunName(const Arguments& args, Report& report);
int RunUnquote(const Arguments& args, Report& report);
int RunPath(const Arguments& args, Report& report);
int RunCopy(const Arguments& args, Report& report);
int RunFind(const Arguments& args, Report& report);
int RunFlag(const Arguments& args, Report& report);
int RunCheck(const Arguments& args, Report& report);
int RunRules(const Arguments& args, Report& report);
int RunRule(const Arguments& args, Report& report);

}  // namespace qorvri::tool
