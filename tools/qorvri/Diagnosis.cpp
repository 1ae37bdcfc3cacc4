// Messages of the diagnoses.
#include "Diagnosis.h"

#include "Columns.h"
#include "Utf8.h"

namespace qorvri::tool {

std::string ProblemLine(const std::string& file, long line, long column, const char* severity,
                        const std::string& reason) {
  std::string text = file + ":";
  if (line > 0) text += std::to_string(line) + ":" + std::to_string(column > 0 ? column : 1) + ":";
  // Always valid UTF-8: a byte of the file that is not shows as its Latin-1 character.
  return ToValidUtf8(text + " " + severity + ": " + reason);
}

std::string DiagnosisMessage(const std::string& file, const std::string& path,
                             const QORTextDiagnosis& diagnosis) {
  if (diagnosis.reason[0] == '\0') return "";
  ColumnMap columns(path);
  return ProblemLine(ShownName(file), diagnosis.line,
                     columns.CharacterColumn(diagnosis.line, diagnosis.column), "error",
                     diagnosis.reason);
}

std::string FileProblem(const std::string& file, const std::string& reason) {
  return ProblemLine(ShownName(file), 0, 0, "error", reason);
}

}  // namespace qorvri::tool
