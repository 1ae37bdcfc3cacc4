// "qorvri attributes FILE": the name and value pairs of an attributes file.
#include "CommandLine.h"
#include "Commands.h"
#include "Diagnosis.h"
#include "InputFile.h"
#include "QORMisc.h"
#include "QORVriToolsStatus.h"
#include "StatusText.h"

namespace qorvri::tool {

int RunAttributes(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(report, "attributes wants one FILE");
  InputFile file;
  std::string error;
  if (!file.Open(parsed.positional[0], error)) {
    // A pipe or standard input that cannot be read or kept: an input not read, as a
    // file the library cannot open, not a wrong command line.
    report.Set("file", file.name());
    report.Set("message", FileProblem(file.name(), error));
    report.MarkProblem();
    return kExitCannotRead;
  }

  QORListValQORUnicodeString names, values;
  // A file the library would refuse unread (a Windows device) is refused here the same way.
  const bool refused = !file.refusal().empty();
  const int status = refused ? text::kAttributesUnreadable
                             : QORMisc::GetListOfAttributes(file.path().c_str(), names, values);
  report.Set("file", file.name());
  report.Set("status", status);
  std::string message;
  if (refused) {
    message = FileProblem(file.name(), file.refusal());
    report.Set("code", "cannot-open");
  } else if (status != text::kAttributesRead) {
    // The diagnostics read the file with the library's own scan and say where it stopped.
    QORTextDiagnosis diagnosis{};
    if (QORDiagnoseAttributesFile(file.path().c_str(), &diagnosis) == status) {
      message = DiagnosisMessage(file.name(), file.path(), diagnosis);
      if (diagnosis.line > 0) report.Set("line", diagnosis.line);
      report.Set("code", diagnosis.code);
    }
  }
  // The general meaning only where no message says more.
  if (message.empty())
    report.Set("meaning", AttributesStatusMeaning(status, names.Size() > 0));
  else
    report.Set("message", message);
  if (!message.empty()) report.MarkProblem();
  report.Set("count", names.Size());
  // Written pair by pair: a large file's report is never held whole.
  report.BeginList("attributes");
  for (int i = 1; i <= names.Size() && i <= values.Size(); ++i)
    report.ItemOfTexts({{"name", names[i].ConvertToChar()}, {"value", values[i].ConvertToChar()}});
  report.EndList();
  return status;
}

}  // namespace qorvri::tool
