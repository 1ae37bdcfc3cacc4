// Where and why the library's reader stopped in a file, as one message.
#include "Diagnosis.h"

namespace qorvri::tool {

std::string DiagnosisMessage(const std::string& file, const QORTextDiagnosis& diagnosis) {
  if (diagnosis.reason[0] == '\0') return "";
  std::string message = file + ": ";
  if (diagnosis.line > 0) message += "line " + std::to_string(diagnosis.line) + ": ";
  return message + diagnosis.reason;
}

}  // namespace qorvri::tool
