// The table of subcommands.
#include "Commands.h"

namespace qorvri::tool {

// Holds the table that ties each subcommand's name and help texts to the function that runs it,
// and looks commands up in it. FindCommand searches the table that AllCommands returns, and a
// caller such as RunDemo then calls the entry's run with the arguments and a report. UsageError
// gives commands one common way to refuse their arguments.
const std::vector<Command>& AllCommands() {
  // Built on the first call and never changed, so the reference returned here and the pointers
  // from FindCommand stay valid while the program runs. Each row follows the field order of
  // Command: name, usage, summary, run.
  static const std::vector<Command> commands = {
      {"info", "", "the library's version, the answer of its marker and the platform", RunInfo},
      {"check",
       "FILE... [--kind KIND] [--strict] [--no-recurse] [--quiet] [--color WHEN] "
       "[--tolerance T] [--format FORMAT] [--config FILE | --no-config] [--show-config] "
       "[--select CODES] [--ignore CODES]",
       "every problem of exchange files (a folder: its files and sub-folders) as "
       "FILE:LINE:COLUMN: error: reason; KIND is attributes, axis, correspondence or auto (by "
       "content); FORMAT is text, json or sarif (SARIF 2.1.0)",
       RunCheck},
      {"rules", "[--format FORMAT]",
       "the rules of check: code, level and what each finds; FORMAT is text, json or "
       "markdown (docs/rules.md)",
       RunRules},
      {"rule", "CODE", "one rule of check explained, with an example that gives it", RunRule},
      {"attributes", "FILE", "the name and value pairs of an attributes file", RunAttributes},
      {"axis", "FILE [--names] [--svg OUT] [--view VIEW] [--html OUT]",
       "the twelve numbers of each axis system, their names, and a picture of them", RunAxis},
      {"extprops", "NAME=VALUE... | --from FILE",
       "writes the external properties file (FILE: one pair a line) and prints its path",
       RunExtProps},
      {"name", "NAME... [--table FILE]",
       "base name and correspondence target (the table from TALVEXATTRIBUTECORRESPONDENCE)",
       RunName},
      {"unquote", "NAME...", "the names without one enclosing pair of back-quotes", RunUnquote},
      {"path", "PATH...",
       "directory, name, extension, document type, part/assembly/STEP kind and logical path",
       RunPath},
      {"copy", "SRC DST", "copies a file unless the host finds both the same", RunCopy},
      {"find", "PATH [--search-order DIRS]",
       "the file of a document's shape representation (DIRS: ;-separated)", RunFind},
      {"flag", "", "the project flag a data container answers through the library's registration",
       RunFlag},
      {"demo", "[SAMPLES]",
       "every command on the bundled samples (default folder: samples), good files and bad",
       RunDemo},
  };
  return commands;
}

// Compares whole names by content, case included, so "Check" or "che" gives null. RunDemo calls
// run on the result for the names in its steps, so renaming an entry here means changing those
// steps too.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : AllCommands())
    if (name == command.name) return &command;
  return nullptr;
}

// Returns the status so that a command can report and leave in one statement, as RunDemo does with
// "return UsageError(report, parsed.error)", which ends it with 64.
int UsageError(Report& report, const std::string& message) {
  report.Set("error", message);
  return kExitUsage;
}

}  // namespace qorvri::tool
