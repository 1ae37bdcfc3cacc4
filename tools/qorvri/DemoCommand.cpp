// "qorvri demo [SAMPLES]": runs the tool's commands on the bundled samples in one
// process, showing the good results and the messages for the bad files.
#include <filesystem>
#include <system_error>

#include "CommandLine.h"
#include "Commands.h"
#include "QORHostControl.h"
#include "QORHostFiles.h"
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
      {{"extprops", "--from", "@/properties.txt"}, 0},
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
  };
  return steps;
}

std::string Expand(const std::string& arg, const std::string& samples, const std::string& out) {
  if (arg.compare(0, 2, "@/") == 0)
    return arg.size() == 2 ? samples : samples + "/" + arg.substr(2);
  if (arg.compare(0, 2, "%/") == 0) return arg.size() == 2 ? out : out + "/" + arg.substr(2);
  return arg;
}

}  // namespace

int RunDemo(const Arguments& args, Value& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() > 1) return UsageError(report, "demo takes one samples folder");
  const std::string samples = parsed.positional.empty() ? "samples" : parsed.positional[0];
  if (!std::filesystem::is_directory(PathOf(samples)))
    return UsageError(report, "no samples folder " + samples);

  // What the demo writes goes to the host's temporary directory; without one, to the
  // system's, so that nothing lands in the current folder.
  std::string out;
  if (const char* temp = QORGetTempDirectory()) {
    out = temp;
  } else {
    std::error_code error;
    out = Utf8Of(std::filesystem::temp_directory_path(error));
    if (error || out.empty()) out = ".";
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
    qorhost::control::SetTempDirectory(out);
  }
  report.Set("samples", samples);
  report.Set("output_folder", out);

  Value steps = Value::Array();
  bool asExpected = true;
  for (const Step& step : Steps()) {
    Arguments stepArgs;
    std::string line = "qorvri";
    for (size_t i = 0; i < step.args.size(); ++i) {
      const std::string arg = Expand(step.args[i], samples, out);
      line += " " + arg;
      if (i > 0) stepArgs.push_back(arg);
    }
    const Command* command = FindCommand(step.args[0]);
    Value stepReport = Value::Object();
    stepReport.Set("run", line);
    const int status = command->run(stepArgs, stepReport);
    stepReport.Set("exit_status", status);
    if (status != step.expected) {
      stepReport.Set("unexpected",
                     "this step should have given exit status " + std::to_string(step.expected));
      asExpected = false;
    }
    steps.Push(stepReport);
  }
  report.Set("steps", steps);
  return asExpected ? kExitSuccess : kExitFailedResult;
}

}  // namespace qorvri::tool
