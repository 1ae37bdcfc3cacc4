// Where and why the library's reader stopped in a file, in the form editors and CI
// systems read: "FILE:7:1: error: a second "**attributes" inside the block".
#pragma once

#include <string>

#include "QORVriToolsDiagnostics.h"

namespace qorvri::tool {

// "FILE:LINE:COLUMN: severity: reason"; "FILE: severity: reason" without a line.
std::string ProblemLine(const std::string& file, long line, long column, const char* severity,
                        const std::string& reason);

// The one-line message of a diagnosis, "FILE:LINE: reason" ("FILE: reason" without a
// line); "" when it found nothing wrong.
std::string DiagnosisMessage(const std::string& file, const QORTextDiagnosis& diagnosis);

}  // namespace qorvri::tool
