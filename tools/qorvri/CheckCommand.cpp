// "qorvri check FILE... [--kind KIND] [--strict]": reads each exchange file as the
// library reads it and prints one line per problem, in the form editors and CI systems
// read, as it goes: "FILE:LINE:COLUMN: error: reason" and "...: warning: reason".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "CommandLine.h"
#include "Commands.h"
#include "Diagnosis.h"
#include "InputFile.h"
#include "SystemText.h"

namespace qorvri::tool {

namespace {

const char* KindName(int kind) {
  switch (kind) {
    case QOR_TEXT_ATTRIBUTES:
      return "attributes";
    case QOR_TEXT_AXIS:
      return "axis";
    case QOR_TEXT_CORRESPONDENCE:
      return "correspondence";
    default:
      return nullptr;
  }
}

bool KindOf(const std::string& name, int& kind) {
  for (int k : {QOR_TEXT_ATTRIBUTES, QOR_TEXT_AXIS, QOR_TEXT_CORRESPONDENCE})
    if (name == KindName(k)) {
      kind = k;
      return true;
    }
  if (name != "auto") return false;
  kind = QOR_TEXT_UNKNOWN;
  return true;
}

// What one file's check hands out, as it comes.
struct FileCheck {
  Report& report;
  std::string name;

  void Add(const char* severity, long line, long column, const char* code, const char* reason) {
    if (!report.json()) {
      report.Line(ProblemLine(name, line, column, severity, reason));
      return;
    }
    Value problem = Value::Object();
    problem.Set("line", line);
    problem.Set("column", column);
    problem.Set("severity", severity);
    problem.Set("code", code);
    problem.Set("reason", reason);
    report.ItemListEntry(problem);
  }
};

void OnWarning(const QORTextProblem* warning, void* context) {
  static_cast<FileCheck*>(context)->Add("warning", warning->line, warning->column, warning->code,
                                        warning->reason);
}

bool Unreadable(const QORTextDiagnosis& d) {
  const std::string code = d.code;
  return code == "cannot-open" || code == "read-error" || code == "no-path";
}

// The files a folder argument stands for: its regular files, in name order, but for
// hidden ones (".gitattributes").
std::vector<std::string> FilesOf(const std::string& argument) {
  std::error_code error;
  if (argument == "-" || !std::filesystem::is_directory(PathOf(argument), error)) return {argument};
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(PathOf(argument), error))
    if (entry.is_regular_file(error) && Utf8Of(entry.path().filename()).front() != '.')
      files.push_back(Utf8Of(entry.path()));
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int RunCheck(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {"--strict"}, {"--kind"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.empty()) return UsageError(report, "check wants at least one FILE");
  int kind = QOR_TEXT_UNKNOWN;
  if (const std::string* given = parsed.Last("--kind"))
    if (!KindOf(*given, kind))
      return UsageError(
          report, "--kind is attributes, axis, correspondence or auto, not \"" + *given + "\"");
  const bool strict = parsed.Has("--strict");

  int files = 0, withErrors = 0, warnings = 0, unreadable = 0;
  if (report.json()) report.BeginList("files");
  for (const std::string& argument : parsed.positional) {
    for (const std::string& path : FilesOf(argument)) {
      ++files;
      InputFile input;
      std::string error;
      FileCheck check{report, path};
      QORTextDiagnosis d{};
      const bool opened = input.Open(path, error);
      check.name = opened ? input.name() : "<stdin>";
      if (report.json()) {
        Value head = Value::Object();
        head.Set("file", check.name);
        report.BeginItemWithList(head, "problems");
      }
      if (!opened) {
        d.status = 2;
        std::snprintf(d.code, sizeof d.code, "cannot-open");
        std::snprintf(d.reason, sizeof d.reason, "%s", error.c_str());
      } else {
        QORCheckTextFile(input.path().c_str(), kind, &d, &OnWarning, &check);
      }
      warnings += d.warnings;
      if (d.status != 0) {
        ++withErrors;
        check.Add("error", d.line, d.column, d.code, d.reason);
        if (Unreadable(d)) {
          ++unreadable;
          Emit(stderr, "qorvri: " + check.name + ": " + d.reason + "\n");
        }
      }
      if (report.json()) {
        Value tail = Value::Object();
        const char* kindName = KindName(d.kind);
        tail.Set("kind", kindName != nullptr ? Value(kindName) : Value());
        tail.Set("status", d.status);
        tail.Set("errors", d.status != 0 ? 1 : 0);
        tail.Set("warnings", d.warnings);
        report.EndItemWithList(tail);
      }
      report.Flush();
    }
  }
  const int exitStatus = unreadable > 0 ? 2 : withErrors > 0 || (strict && warnings > 0) ? 1 : 0;
  if (report.json()) {
    report.EndList();
    Value summary = Value::Object();
    summary.Set("files", files);
    summary.Set("files_with_errors", withErrors);
    summary.Set("warnings", warnings);
    summary.Set("unreadable", unreadable);
    report.Set("summary", summary);
  } else {
    const auto count = [](int n, const char* one, const char* many) {
      return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string line = "checked " + count(files, "file", "files") + ": " +
                       count(withErrors, "with an error", "with errors") + ", " +
                       count(warnings, "warning", "warnings");
    if (unreadable > 0) line += ", " + count(unreadable, "could not be read", "could not be read");
    report.Line(line);
  }
  return exitStatus;
}

}  // namespace qorvri::tool
