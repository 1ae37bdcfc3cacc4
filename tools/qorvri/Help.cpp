// The text of "qorvri --help": every subcommand, every option, every setting of the
// stand-in host and of the library, and the exit statuses; and of "qorvri CMD --help":
// that command's arguments, options and exit statuses.
#include <cstring>
#include <string>

#include "Commands.h"

namespace qorvri::tool {

// Builds the general help in three parts: fixed heading, a list generated from AllCommands(), then
// fixed text for options, settings and exit statuses. A command added to AllCommands() shows up
// here by itself, while its own arguments and statuses come from kHelp through CommandHelpText.
std::string HelpText() {
  std::string text =
      "qorvri: use the QORVriTools services on real files.\n"
      "\n"
      "usage: qorvri [OPTIONS] COMMAND [ARGUMENTS]\n"
      "\n"
      "commands:\n";
  // Two lines a command, in the order AllCommands() gives them: name and usage indented by two
  // spaces, the summary below by six. The summary goes in as it is, without the wrapping
  // CommandHelpText does, so a long one makes a long line.
  for (const Command& command : AllCommands()) {
    std::string line = std::string("  ") + command.name;
    // An empty usage means the command takes no arguments; the test then keeps a trailing space
    // off the line. The pointer is read without a null check, so a command without arguments needs
    // "" here, not a null pointer.
    if (*command.usage != '\0') line += std::string(" ") + command.usage;
    text += line + "\n      " + command.summary + "\n";
  }
  // Nothing below is derived from the tables: a new option, setting or exit status has to be
  // written in by hand. The statuses repeat in short what the kHelp entries say for each command,
  // so a change to one belongs in the other too.
  text +=
      "\n"
      "FILE may be - for standard input.\n"
      "\n"
      "options (before or after the command):\n"
      "  --json               one JSON object on standard output instead of text\n"
      "                       (docs/json.md lists the keys of every command; installed\n"
      "                       in share/doc/QORVriTools, in doc\\ of the Windows archive)\n"
      "  --help, -h           this text (after a command: that command's own help)\n"
      "  --version            the tool's version\n"
      "  --temp DIR           the host's temporary directory (\"\" gives it none)\n"
      "  --dlname NAME=DIR    defines a DL name (repeatable; a later definition wins)\n"
      "  --support-dlname     resolve file paths through the DL names\n"
      "  --trace              make the host's trace active (printed to standard error)\n"
      "  --                   every later argument is an argument, not an option\n"
      "\n"
      "settings of the stand-in host (read at every call; the options above override):\n"
      "  QORHOST_TEMP_DIRECTORY   the host's temporary directory; unset or empty: none\n"
      "  QORHOST_SUPPORT_DLNAME   integer; non-zero resolves file paths through DL names\n"
      "  QORHOST_DLNAMES          DL names: NAME=DIR;NAME2=DIR2\n"
      "  QORHOST_LOCK_PART        integer; zero forbids locking part documents\n"
      "  QORHOST_TRANSLATOR_MODE  integer; non-zero is translator mode\n"
      "  QORHOST_TRACE            integer; non-zero makes the host's trace active\n"
      "  QORHOST_STORAGE          directories (;-separated) of the host's storage lookup\n"
      "\n"
      "settings of the library:\n"
      "  TALVEXATTRIBUTECORRESPONDENCE  the attribute name correspondence file (read once)\n"
      "  QORTemp                        where ExternalProperties.txt goes when the host\n"
      "                                 has no temporary directory\n"
      "\n"
      "exit status:\n"
      "  0   success\n"
      "  check: 0 every file clean, 1 errors (or warnings with --strict), 2 a file\n"
      "      could not be read\n"
      "  1-6 the status code of the file service that failed (see its command)\n"
      "  1   a service returned a failed result code\n"
      "  64  the command line is wrong\n"
      "  73  an output file of the tool (--svg, the demo's folder) cannot be written\n"
      "  74  the output cannot be written\n"
      "  70  out of memory\n";
  return text;
}

namespace {

// What one command's help adds to its name, usage and summary. The fields are filled by position
// and none may be null: the name goes to strcmp, the arguments are dereferenced and the exits are
// made into a std::string.
struct CommandHelp {
  // Has to equal the name in AllCommands() exactly, case included, or CommandHelpText passes the
  // entry over.
  const char* name;
  // "" leaves out the whole "arguments and options" section, heading included.
  const char* arguments;  // the arguments and options, a line each
  // Status 64 stays out of these texts, because CommandHelpText puts kUsageExit in; listing it
  // here would print it twice. Every text ends in a line end, so that a line added after it starts
  // on its own.
  const char* exits;      // the exit statuses, a line each
};

// "FILE may be - for standard input" and the usage error hold for every command.
constexpr const char* kUsageExit = "  64  the command line is wrong\n";

// Found by name, so the order of the entries has no effect on the output. Adjacent literals join
// into one string, and the comma between them is what divides arguments from exits: without it
// both texts would become the arguments and exits would be null.
const CommandHelp kHelp[] = {
    {"info", "", "  0   always\n"},
    {"check",
     "  FILE             an exchange file, a folder (its files and sub-folders), or - for\n"
     "                   standard input\n"
     "  --kind KIND      read every FILE as KIND: attributes, axis, correspondence, or\n"
     "                   auto (the default: told by its content)\n"
     "  --strict         warnings count as errors for the exit status; without it a\n"
     "                   file with warnings only is clean\n"
     "  --no-recurse     the files of a folder only, not its sub-folders\n"
     "  --tolerance T    how far an axis system's direction may be from length 1 and\n"
     "                   from right angles (a cosine) and still be a frame (0.0001)\n"
     "  --color WHEN     text: the levels in colour: auto (the default: on a terminal,\n"
     "                   unless NO_COLOR is set), always or never\n"
     "  --config FILE    the configuration (else qorvri.toml of the nearest folder at\n"
     "                   or above each FILE; docs/json.md says what it holds)\n"
     "  --no-config      no configuration\n"
     "  --show-config    print what is in force for the first FILE, and check nothing\n"
     "  --select CODES   only these rules (codes or prefixes, comma-separated)\n"
     "  --ignore CODES   never these rules\n"
     "  --quiet          text: the problems only, without notes (the kind told by the\n"
     "                   content, what was skipped) and without the summary\n"
     "  --format FORMAT  text (the default: FILE:LINE:COLUMN: error: reason), json (as\n"
     "                   --json) or sarif (SARIF 2.1.0, for code-scanning services)\n",
     "  0   every file clean (warnings allowed, unless --strict)\n"
     "  1   a file has an error (or, with --strict, a warning)\n"
     "  2   a file could not be read\n"},
    {"rules",
     "  --format FORMAT  text (the default: code, level and summary, a rule a line), json\n"
     "                   (as --json) or markdown (docs/rules.md as it stands)\n",
     "  0   always\n"},
    {"rule", "  CODE             a code of check (second-start, decimal-comma, ...)\n",
     "  0   the rule is explained\n"},
    {"attributes", "  FILE             the attributes file; - for standard input\n",
     "  0   every line of the block gave a name and value pair\n"
     "  1   no block, an empty block, a line of the block without a tab, or an empty\n"
     "      path\n"
     "  2   the file cannot be opened or read\n"
     "  3   a format error (the message says where)\n"},
    {"axis",
     "  FILE             the axis-system file; - for standard input\n"
     "  --names          also the names of the axis systems (their name lines)\n"
     "  --svg OUT.svg    a picture of the axes (the first 50 of a larger file); - writes\n"
     "                   it to standard output, and the report is then not written\n"
     "  --view VIEW      the picture's view: dimetric (the default), top, front or right\n"
     "  --html OUT.html  an interactive page of the axes to open in a browser (turn, zoom,\n"
     "                   pick; the first 20000 of a larger file), self-contained\n",
     "  0   read to the end\n"
     "  1   the path is empty or cannot be resolved\n"
     "  2   the file cannot be opened or read\n"
     "  3   a format error (the message says where; no picture is drawn)\n"
     "  4   out of memory\n"
     "  73  the picture cannot be written\n"
     "  74  standard output cannot be written\n"},
    {"extprops",
     "  NAME=VALUE       a pair to write; neither may hold a tab or a line end\n"
     "  --from FILE      the pairs of FILE instead, one a line, name and value apart by a\n"
     "                   tab or '='; - for standard input\n"
     "  The file goes to the host's temporary directory (--temp, QORHOST_TEMP_DIRECTORY),\n"
     "  else to QORTemp, else to the current folder.\n",
     "  0   written\n"
     "  2   FILE cannot be opened or read\n"
     "  5   the file cannot be created, written or closed\n"
     "  6   nothing to write, or the path cannot be resolved\n"},
    {"name",
     "  NAME             an attribute name, with or without a directory before a backslash\n"
     "  --table FILE     the correspondence file, - for standard input (else\n"
     "                   TALVEXATTRIBUTECORRESPONDENCE)\n",
     "  0   the names were looked up; a table of TALVEXATTRIBUTECORRESPONDENCE that\n"
     "      cannot be read is named in table_note\n"
     "  2   the --table FILE cannot be read (the reason on standard error)\n"},
    {"unquote", "  NAME             a name, with or without enclosing back-quotes\n",
     "  0   always\n"},
    {"path", "  PATH             a path, split and classified as the library does\n",
     "  0   always\n"},
    {"copy", "  SRC DST          the file to copy and where to\n",
     "  0   the target holds the source's bytes\n"
     "  1   the host's copy failed (the message says why)\n"},
    {"find",
     "  PATH             the document whose shape representation is looked for\n"
     "  --search-order DIRS  the folders to search, ;-separated\n",
     "  0   found\n"
     "  1   not found\n"},
    {"flag", "", "  0   the data container answered\n  1   a failed result code\n"},
    {"demo",
     "  SAMPLES          the samples folder (default: the installed samples, else ./samples)\n",
     "  0   every step gave the status it should\n"
     "  1   a step did not, or the folder it wrote into cannot be removed\n"
     "  73  no folder can be made for what the demo writes (in the temporary directory)\n"},
};

}  // namespace

// Puts together usage line, wrapped summary, the sections of the matching kHelp entry and a
// closing reminder of the common options. A command without an entry still gets a valid text, only
// without the two sections in the middle.
std::string CommandHelpText(const Command& command) {
  std::string text = std::string("usage: qorvri [OPTIONS] ") + command.name;
  if (*command.usage != '\0') text += std::string(" ") + command.usage;
  text += "\n\n";
  // The summary, wrapped for a terminal of 80 columns.
  std::string line;
  // Takes one word a pass. After the last word at is the length plus one, which ends the loop; an
  // empty summary gets a single pass with an empty word. The <= also keeps at from going past the
  // terminating NUL when the pointer is advanced below.
  for (size_t at = 0; at <= std::strlen(command.summary);) {
    size_t end = std::string(command.summary).find(' ', at);
    if (end == std::string::npos) end = std::strlen(command.summary);
    const std::string word(command.summary + at, end - at);
    // The 1 is the space before the word: a line of 74 takes a word of 5 (80) but not one of 6
    // (81). Lengths are bytes. A word longer than 80 is not split, and the test for an empty line
    // keeps a blank line from being put before it.
    if (!line.empty() && line.size() + 1 + word.size() > 80) {
      text += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  // The loop writes a line only when the next word does not fit, so the last one is still waiting
  // here.
  text += line + "\n";
  for (const CommandHelp& help : kHelp) {
    // Compares the characters, not the pointers. The loop does not stop at a match, so two entries
    // of one name would both be printed.
    if (std::strcmp(help.name, command.name) != 0) continue;
    if (*help.arguments != '\0') text += std::string("\narguments and options:\n") + help.arguments;
    // The usage error in its place among the statuses, before the tool's own 7x.
    std::string exits = help.exits;
    // Finds the first status in the seventies by its indent: for axis the 64 lands between 4 and
    // 73. The search is not tied to a line start, so no earlier text of an entry may hold two
    // spaces followed by a 7.
    const size_t tools = exits.find("  7");
    // Without a 7x status, as for info, the position is the end of the text and the line is
    // appended. Passing npos on to insert would throw std::out_of_range.
    exits.insert(tools == std::string::npos ? exits.size() : tools, kUsageExit);
    text += "\nexit status:\n" + exits;
  }
  return text +
         "\nOPTIONS, before or after the command: --json (the keys: docs/json.md), --temp DIR,\n"
         "--dlname NAME=DIR, --support-dlname, --trace; qorvri --help explains them and\n"
         "the settings.\n";
}

}  // namespace qorvri::tool
