// Where and why the library's reader stopped in a file, in the form editors and CI
// systems read: "FILE:7:1: error: a second "**attributes" inside the block".
#pragma once

#include <string>

#include "QORVriToolsDiagnostics.h"

namespace qorvri::tool {

// "FILE:LINE:COLUMN: severity: reason"; "FILE: severity: reason" without a line.
std::string ProblemLine(const std::string& file, long line, long column, const char* severity,
                        const std::string& reason);

// The one-line message of a diagnosis of the file at path, shown as file: in the form of
// check, "FILE:LINE:COLUMN: error: reason" ("FILE: error: reason" without a line), the
// column in characters; "" when it found nothing wrong.
std::string DiagnosisMessage(const std::string& file, const std::string& path,
                             const QORTextDiagnosis& diagnosis);

// A problem of file as a whole (it cannot be opened, ...): "FILE: error: reason".
std::string FileProblem(const std::string& file, const std::string& reason);

}  // namespace qorvri::tool
