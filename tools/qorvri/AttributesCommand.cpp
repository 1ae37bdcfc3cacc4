// "qorvri attributes FILE": the name and value pairs of an attributes file.
#include "CommandLine.h"
#include "Commands.h"
#include "Diagnosis.h"
#include "QORMisc.h"
#include "StatusCodes.h"
#include "StatusText.h"

namespace qorvri::tool {

int RunAttributes(const Arguments& args, Value& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(report, "attributes wants one FILE");
  const std::string& file = parsed.positional[0];

  QORListValQORUnicodeString names, values;
  const int status = QORMisc::GetListOfAttributes(file.c_str(), names, values);
  report.Set("file", file);
  report.Set("status", status);
  report.Set("meaning", AttributesStatusMeaning(status, names.Size() > 0));
  if (status != text::kAttributesRead) {
    // The diagnostics read the file with the library's own scan and say where it stopped.
    QORTextDiagnosis diagnosis{};
    if (QORDiagnoseAttributesFile(file.c_str(), &diagnosis) == status) {
      const std::string message = DiagnosisMessage(file, diagnosis);
      if (!message.empty()) report.Set("message", message);
    }
  }
  Value pairs = Value::Array();
  for (int i = 1; i <= names.Size() && i <= values.Size(); ++i) {
    Value pair = Value::Object();
    pair.Set("name", names[i].ConvertToChar());
    pair.Set("value", values[i].ConvertToChar());
    pairs.Push(pair);
  }
  report.Set("attributes", pairs);
  return status;
}

}  // namespace qorvri::tool
