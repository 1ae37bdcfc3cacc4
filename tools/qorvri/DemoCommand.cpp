// "qorvri demo [SAMPLES]": runs the tool's commands on the bundled samples in one
// process, showing the good results and the messages for the bad files. Without
// SAMPLES it takes the samples installed beside the tool, else ./samples.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "CommandLine.h"
#include "Commands.h"
#include "ErrorText.h"
#include "InputFile.h"
#include "QORHostControl.h"
#include "SystemText.h"

namespace qorvri::tool {

namespace {

struct Step {
  // "@/" at the start of an argument stands for the samples folder, "%/" for the
  // folder the demo writes to.
  std::vector<std::string> args;
  int expected;  // the exit status the step must give
};

// The good files first: the first axis file read decides for the whole process whether
// names are collected, and its name lines stand before its "**endaxis".
const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {{"info"}, 0},
      {{"attributes", "@/attributes.txt"}, 0},
      {{"axis", "@/axes.txt", "--names", "--svg", "%/axes.svg"}, 0},
      {{"name", "--table", "@/correspondence.txt", "Material", "C:\\attributes\\Part Number",
        "weight", "Colour"},
       0},
      {{"unquote", "`Part Number`", "``"}, 0},
      {{"path", "C:\\models\\flange.prt.3", "models/top.ASM", "export/flange.stp", "_gbf"}, 0},
      {{"extprops", "--from", "@/properties.pairs"}, 0},
      {{"copy", "@/attributes.txt", "%/attributes-copy.txt"}, 0},
      {{"find", "attributes.txt", "--search-order", "@/"}, 0},
      {{"flag"}, 0},
      {{"attributes", "@/bad-attributes-second-marker.txt"}, 3},
      {{"attributes", "@/bad-attributes-end-first.txt"}, 3},
      {{"attributes", "@/bad-attributes-unclosed.txt"}, 3},
      {{"attributes", "@/bad-attributes-no-tab.txt"}, 1},
      {{"attributes", "@/bad-attributes-long-line.txt"}, 3},
      {{"axis", "@/bad-axis-short.txt"}, 3},
      {{"axis", "@/bad-axis-extra-number.txt"}, 3},
      {{"axis", "@/bad-axis-empty-line.txt"}, 3},
      {{"check", "@/attributes.txt", "@/axes.txt", "@/correspondence.txt"}, 0},
      {{"check", "@/bad-attributes-second-marker.txt", "@/bad-axis-short.txt"}, 1},
  };
  return steps;
}

// The samples installed with the tool: share/QORVriTools/samples beside bin/ in an
// installed tree, samples/ beside bin/ in the Windows archive; else the samples folder
// of the current one (the source tree).
std::string DefaultSamples() {
  const std::filesystem::path bin = ProgramFolder();
  if (!bin.empty()) {
    std::error_code error;
    for (const char* place : {"share/QORVriTools/samples", "samples"}) {
      const std::filesystem::path folder = bin.parent_path() / std::filesystem::path(place);
      if (std::filesystem::is_regular_file(folder / "attributes.txt", error))
        return Utf8Of(folder.lexically_normal());
    }
  }
  return "samples";
}

std::string Expand(const std::string& arg, const std::string& samples, const std::string& out) {
  if (arg.compare(0, 2, "@/") == 0)
    return arg.size() == 2 ? samples : samples + "/" + arg.substr(2);
  if (arg.compare(0, 2, "%/") == 0) return arg.size() == 2 ? out : out + "/" + arg.substr(2);
  return arg;
}

// An argument as a shell of this system takes it back, for the step's command line that
// a person copies: quoted where it holds a blank or a character the shell acts on
// (`Part Number` would run a command in a POSIX shell).
std::string ShellWord(const std::string& arg) {
#if defined(_WIN32)
  // The C runtime's rules: quotes inside are escaped, and backslashes only before one.
  if (!arg.empty() && arg.find_first_of(" \t\"&|<>^()%!") == std::string::npos) return arg;
  std::string word = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    word.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    word += c;
  }
  word.append(2 * backslashes, '\\');
  return word + "\"";
#else
  bool plain = !arg.empty();
  for (const char c : arg)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && std::strchr("_-./:=@%+,", c) == nullptr)
      plain = false;
  if (plain) return arg;
  std::string word = "'";
  for (const char c : arg) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
#endif
}

}  // namespace

int RunDemo(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() > 1) return UsageError(report, "demo takes one samples folder");
  const std::string samples = parsed.positional.empty() ? DefaultSamples() : parsed.positional[0];
  if (!std::filesystem::is_directory(PathOf(samples)))
    return UsageError(report, "no samples folder " + samples +
                                  (parsed.positional.empty()
                                       ? " (none is installed beside the tool either: name one)"
                                       : ""));

  // What the demo writes goes to a fresh folder of its own, which it names and removes
  // when it ends; nothing goes to a fixed name in a shared place, so a second user (or a
  // second run) never meets the files of the first, and the temporary directory is left
  // as it was found.
  std::string error;
  const std::string out = MakePrivateFolder("qorvri-demo-", error);
  // No folder of its own (a temporary directory that is missing or full): nothing is
  // wrong with the command line, and no step is run.
  if (out.empty()) {
    report.Set("samples", samples);
    report.Set("message", "no output folder for the demo: " + error);
    return kExitCannotWrite;
  }
  qorhost::control::SetTempDirectory(out);
  report.Set("samples", samples);
  report.Set("output_folder", out);

  report.BeginList("steps");
  bool asExpected = true;
  for (const Step& step : Steps()) {
    Arguments stepArgs;
    std::string line = "qorvri";
    for (size_t i = 0; i < step.args.size(); ++i) {
      const std::string arg = Expand(step.args[i], samples, out);
      line += " " + ShellWord(arg);
      if (i > 0) stepArgs.push_back(arg);
    }
    const Command* command = FindCommand(step.args[0]);
    TreeReport stepReport;
    stepReport.Set("run", line);
    const int status = command->run(stepArgs, stepReport);
    stepReport.Set("exit_status", status);
    if (status != step.expected) {
      stepReport.Set("unexpected",
                     "this step should have given exit status " + std::to_string(step.expected));
      asExpected = false;
    }
    report.Item(stepReport.value());
  }
  report.EndList();
  qorhost::control::SetTempDirectory(std::nullopt);
  std::error_code removal;
  std::filesystem::remove_all(PathOf(out), removal);
  if (removal) {
    report.Set("message", "the demo's folder " + out +
                              " cannot be removed: " + qorvri::platform::ErrorMessage(removal));
    return kExitFailedResult;
  }
  return asExpected ? kExitSuccess : kExitFailedResult;
}

}  // namespace qorvri::tool
