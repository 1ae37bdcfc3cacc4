// "qorvri name NAME... [--table FILE]" and "qorvri unquote NAME...": the attribute name
// correspondence and the removal of enclosing back-quotes.
#include <cstdlib>

#include "CommandLine.h"
#include "Commands.h"
#include "Diagnosis.h"
#include "HostSettings.h"
#include "InputFile.h"
#include "QORMisc.h"
#include "QORVriToolsStatus.h"
#include "SystemText.h"

namespace qorvri::tool {

namespace {

constexpr const char* kTableVariable = "TALVEXATTRIBUTECORRESPONDENCE";

// The library loads the table silently; say so when its file cannot be read, since
// every name then comes back as its base name, when it has an error the library reads
// over, and when lines of it were skipped. The table is read at path and shown as shown.
// Returns why it cannot be read ("FILE: cannot open: ..."), or "" when it can.
std::string CheckTable(const char* path, const std::string& shown, Report& report) {
  report.Set("table", path != nullptr ? Value(shown) : Value());
  if (path == nullptr) {
    report.Set("table_note", std::string(kTableVariable) + " is not set: no name is mapped");
    return "";
  }
  QORTextDiagnosis diagnosis{};
  QORDiagnoseCorrespondenceFile(path, &diagnosis);
  if (diagnosis.status != text::kCorrespondenceRead) {
    report.Set("table_note", DiagnosisMessage(shown, path, diagnosis) + " (no name is mapped)");
    return DiagnosisMessage(shown, path, diagnosis);
  }
  report.Set("table_entries", diagnosis.items);
  // Read to its end, and yet it maps less than it seems to: no line gives an entry, or a
  // byte-order mark holds the first key (which then matches no name). The first such
  // error, as check gives it.
  if (diagnosis.errors > 0)
    report.Set("table_note", DiagnosisMessage(shown, path, diagnosis) +
                                 " (the library reads on without a word; qorvri check --kind "
                                 "correspondence " +
                                 shown + " lists every problem)");
  else if (diagnosis.warnings > 0)
    report.Set("table_note", std::to_string(diagnosis.warnings) +
                                 " line(s) of the table do not map as they read: no entry, a "
                                 "repeated key, a key no name matches, an empty target or a "
                                 "target with a carriage return (qorvri check --kind "
                                 "correspondence " +
                                 shown + " lists them)");
  return "";
}

}  // namespace

int RunName(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {"--table"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.empty()) return UsageError(report, "name wants at least one NAME");
  // The library reads the variable on its first lookup, which comes after this.
  const std::string* option = parsed.Last("--table");
  if (option != nullptr) SetProcessVariable(kTableVariable, *option);
  const std::optional<std::string> table = GetProcessVariable(kTableVariable);
  // The table is read twice, here and by the library: a pipe ("<(...)", a named pipe,
  // and - for --table) is read once, whole, into a private file that both then read.
  InputFile kept;
  std::string error, unreadable;
  // A device is not read (InputFile): the table is then none, as for one that cannot be
  // opened, and the library is not given it either.
  if (table && (option != nullptr || *table != "-") &&
      (!kept.Open(*table, error) || !(error = kept.refusal()).empty())) {
    SetProcessVariable(kTableVariable, "");  // nothing is mapped, as the note says
    report.Set("table", kept.name());
    unreadable = FileProblem(kept.name(), error);
    report.Set("table_note", unreadable + " (no name is mapped)");
  } else if (table) {
    if (!kept.path().empty()) SetProcessVariable(kTableVariable, kept.path());
    unreadable = CheckTable(kept.path().empty() ? table->c_str() : kept.path().c_str(),
                            kept.path().empty() ? *table : kept.name(), report);
  } else {
    CheckTable(nullptr, "", report);
  }
  // A table asked for by name that cannot be read is a failure; one the variable names
  // is the library's to read or not, as it would in the host.
  if (option != nullptr && !unreadable.empty()) {
    report.Set("message", unreadable);
    report.MarkProblem();
    return kExitCannotRead;
  }

  Value names = Value::Array();
  for (const std::string& text : parsed.positional) {
    QORUnicodeString name = text.c_str(), target;
    QORMisc::QORGetNameCorrespondence(name, target);
    const size_t slash = text.rfind('\\');
    Value entry = Value::Object();
    entry.Set("name", text);
    entry.Set("base_name", slash == std::string::npos ? text : text.substr(slash + 1));
    entry.Set("target", target.ConvertToChar());
    names.Push(entry);
  }
  report.Set("names", names);
  return kExitSuccess;
}

int RunUnquote(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.empty()) return UsageError(report, "unquote wants at least one NAME");
  Value names = Value::Array();
  for (const std::string& text : parsed.positional) {
    QORUnicodeString name = text.c_str(), unquoted;
    QORMisc::StripBackQuotes(name, unquoted);
    Value entry = Value::Object();
    entry.Set("name", text);
    entry.Set("unquoted", unquoted.ConvertToChar());
    names.Push(entry);
  }
  report.Set("names", names);
  return kExitSuccess;
}

}  // namespace qorvri::tool
