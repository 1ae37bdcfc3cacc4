// The rules of check, from the diagnostics' catalogue, for the commands that show them
// and the SARIF log that lists them.
#pragma once

#include <string>
#include <vector>

#include "QORVriToolsDiagnostics.h"

namespace qorvri::tool {

// Every rule, in the catalogue's order.
std::vector<const QORTextRule*> AllRules();
// The rule of code, or null.
const QORTextRule* FindRule(const std::string& code);

}  // namespace qorvri::tool
