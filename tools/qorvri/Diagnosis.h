// Where and why the library's reader stopped in a file, as one message a person can
// act on: "FILE: line 7: a second "**attributes" inside the block".
#pragma once

#include <string>

#include "QORVriToolsDiagnostics.h"

namespace qorvri::tool {

// The message of a diagnosis of file; "" when it found nothing wrong.
std::string DiagnosisMessage(const std::string& file, const QORTextDiagnosis& diagnosis);

}  // namespace qorvri::tool
