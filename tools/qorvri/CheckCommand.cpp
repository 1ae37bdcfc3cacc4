// "qorvri check FILE... [OPTIONS]": the options of check, and what is in force
// (--show-config). The check itself (CheckRun.h) reads each exchange file as the library
// reads it and prints every problem, in line order, in the form editors and CI systems
// read ("FILE:LINE:COLUMN: error: reason"), as JSON, or as a SARIF log for code-scanning
// services. A folder stands for the regular files in it and in its sub-folders; what is
// passed over is named with the reason.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CheckConfig.h"
#include "CheckRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "SystemText.h"

namespace qorvri::tool {

namespace fs = std::filesystem;

int RunCheck(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(
      args, {"--strict", "--no-recurse", "--quiet", "--no-config", "--show-config"},
      {"--kind", "--format", "--tolerance", "--color", "--config", "--select", "--ignore"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  const bool show = parsed.Has("--show-config");
  if (parsed.positional.empty() && !show)
    return UsageError(report, "check wants at least one FILE");
  if (std::count(parsed.positional.begin(), parsed.positional.end(), "-") > 1)
    return UsageError(report, "standard input (-) can be checked once");
  // The rules the command line chooses, each option a list of codes or prefixes.
  RuleChoice choice;
  std::string error;
  for (const char* option : {"--select", "--ignore"}) {
    const auto given = parsed.values.find(option);
    if (given == parsed.values.end()) continue;
    std::vector<std::string>& codes = option[2] == 's' ? choice.select : choice.ignore;
    if (!ParseCodes(given->second, codes, error))
      return UsageError(report, std::string(option) + ": " + error);
  }
  if (parsed.Has("--no-config") && parsed.Last("--config") != nullptr)
    return UsageError(report, "--config FILE and --no-config: choose one");
  CheckConfig fixed;
  const std::string* configFile = parsed.Last("--config");
  if (configFile != nullptr && !ReadCheckConfig(*configFile, fixed, error)) {
    report.MarkProblem();
    return UsageError(report, error);
  }
  if (show) {
    // What is in force for the first FILE (or the current folder).
    const CheckConfig* config = configFile != nullptr ? &fixed : nullptr;
    CheckConfig found;
    if (configFile == nullptr && !parsed.Has("--no-config")) {
      std::error_code fsError;
      const std::string start = parsed.positional.empty() ? "." : parsed.positional[0];
      const std::string folder =
          fs::is_directory(PathOf(start), fsError) ? start : Utf8Of(PathOf(start).parent_path());
      const std::string file = FindCheckConfig(folder.empty() ? "." : folder);
      if (!file.empty()) {
        if (!ReadCheckConfig(file, found, error)) {
          report.MarkProblem();
          return UsageError(report, error);
        }
        config = &found;
      }
    }
    ShowConfig(report, config, choice);
    return kExitSuccess;
  }
  int kind = QOR_TEXT_UNKNOWN;
  if (const std::string* given = parsed.Last("--kind"))
    if (!KindOf(*given, kind))
      return UsageError(
          report, "--kind is attributes, axis, correspondence or auto, not \"" + *given + "\"");
  Format format = report.json() ? Format::kJson : Format::kText;
  if (const std::string* given = parsed.Last("--format")) {
    // "--format=json" made the report JSON already (main reads it as --json).
    if (*given == "sarif" || *given == "text") {
      if (report.json())
        return UsageError(report, "--format=" + *given + " and --json: choose one");
      format = *given == "sarif" ? Format::kSarif : Format::kText;
    } else if (*given != "json") {
      return UsageError(report, "--format is text, json or sarif, not \"" + *given + "\"");
    }
  }

  Checker checker(report, format, kind, !parsed.Has("--no-recurse"), parsed.Has("--quiet"));
  if (const std::string* given = parsed.Last("--color")) {
    if (*given != "auto" && *given != "always" && *given != "never")
      return UsageError(report, "--color is auto, always or never, not \"" + *given + "\"");
    checker.SetColour(*given == "always" || (*given == "auto" && ColourByDefault()));
  } else {
    checker.SetColour(ColourByDefault());
  }
  if (const std::string* given = parsed.Last("--tolerance")) {
    char* end = nullptr;
    const double tolerance = std::strtod(given->c_str(), &end);
    if (given->empty() || *end != '\0' || !(tolerance >= 0.0 && tolerance < 1.0))
      return UsageError(report,
                        "--tolerance is a number from 0 up to 1 (the default 0.0001), "
                        "not \"" +
                            *given + "\"");
    checker.SetTolerance(tolerance);
  }
  checker.SetChoice(choice);
  if (parsed.Has("--no-config")) checker.SetNoConfig();
  if (configFile != nullptr) checker.SetConfig(fixed);
  if (format == Format::kJson) report.BeginList("files");
  for (const std::string& argument : parsed.positional) {
    checker.Argument(argument);
    if (!checker.configError().empty()) {
      // A qorvri.toml found on the way that says what check does not know.
      if (format == Format::kJson) report.EndList();
      report.MarkProblem();
      return UsageError(report, checker.configError());
    }
  }
  return checker.Finish(parsed.Has("--strict"));
}

}  // namespace qorvri::tool
