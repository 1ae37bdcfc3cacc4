// Messages of the diagnoses.
#include "Diagnosis.h"

#include "Utf8.h"

namespace qorvri::tool {

std::string ProblemLine(const std::string& file, long line, long column, const char* severity,
                        const std::string& reason) {
  std::string text = file + ":";
  if (line > 0) text += std::to_string(line) + ":" + std::to_string(column > 0 ? column : 1) + ":";
  // Always valid UTF-8: a byte of the file that is not shows as its Latin-1 character.
  return ToValidUtf8(text + " " + severity + ": " + reason);
}

std::string DiagnosisMessage(const std::string& file, const QORTextDiagnosis& diagnosis) {
  if (diagnosis.reason[0] == '\0') return "";
  std::string message = file + ":";
  if (diagnosis.line > 0) message += std::to_string(diagnosis.line) + ":";
  return message + " " + diagnosis.reason;
}

}  // namespace qorvri::tool
