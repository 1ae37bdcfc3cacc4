// The text of "qorvri --help": every subcommand, every option, every setting of the
// stand-in host and of the library, and the exit statuses.
#include <string>

#include "Commands.h"

namespace qorvri::tool {

std::string HelpText() {
  std::string text =
      "qorvri: use the QORVriTools services on real files.\n"
      "\n"
      "usage: qorvri [OPTIONS] COMMAND [ARGUMENTS]\n"
      "\n"
      "commands:\n";
  for (const Command& command : AllCommands()) {
    std::string line = std::string("  ") + command.name;
    if (*command.usage != '\0') line += std::string(" ") + command.usage;
    text += line + "\n      " + command.summary + "\n";
  }
  text +=
      "\n"
      "FILE may be - for standard input.\n"
      "\n"
      "options (before or after the command):\n"
      "  --json               one JSON object on standard output instead of text\n"
      "                       (docs/json.md lists the keys of every command)\n"
      "  --help, -h           this text (after a command: that command's usage first)\n"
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
      "  73  an output file of the tool (--svg) cannot be written\n"
      "  74  the output cannot be written\n"
      "  70  out of memory\n";
  return text;
}

std::string CommandHelpText(const Command& command) {
  std::string text = std::string("usage: qorvri [OPTIONS] ") + command.name;
  if (*command.usage != '\0') text += std::string(" ") + command.usage;
  return text + "\n  " + command.summary + "\n\n" + HelpText();
}

}  // namespace qorvri::tool
