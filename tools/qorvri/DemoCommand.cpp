// "qorvri demo [SAMPLES]": runs the tool's commands on the bundled samples in one
// process, showing the good results and the messages for the bad files.
#include "CommandLine.h"
#include "Commands.h"

namespace qorvri::tool {

namespace {

struct Step {
  std::vector<std::string> args;  // sample file names are prefixed with the samples folder
  std::vector<bool> isSample;     // which of args name a sample
  int expected;                   // the exit status the step must give
};

std::vector<Step> Steps() {
  return {
      {{"info"}, {false}, kExitSuccess},
  };
}

}  // namespace

int RunDemo(const Arguments& args, Value& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() > 1) return UsageError(report, "demo takes one samples folder");
  const std::string folder = parsed.positional.empty() ? "samples" : parsed.positional[0];
  report.Set("samples", folder);

  Value steps = Value::Array();
  bool asExpected = true;
  for (const Step& step : Steps()) {
    Arguments stepArgs;
    std::string line = "qorvri";
    for (size_t i = 0; i < step.args.size(); ++i) {
      const std::string arg = step.isSample[i] ? folder + "/" + step.args[i] : step.args[i];
      line += " " + arg;
      if (i > 0) stepArgs.push_back(arg);
    }
    Value stepReport = Value::Object();
    stepReport.Set("run", line);
    const Command* command = FindCommand(step.args[0]);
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
