// What the status codes of the file services and the host's result codes mean, in
// words a person can act on.
#pragma once

#include <string>

namespace qorvri::tool {

// The meaning of a status of the attributes reader; pairs says whether any attribute
// came back (status 1 then means that lines without a tab were skipped).
std::string AttributesStatusMeaning(int status, bool pairs);
// The meaning of a status of the axis-system reader.
std::string AxisStatusMeaning(int status);
// The meaning of a status of the external properties writer.
std::string ExtPropsStatusMeaning(int status);
// A host result code as "0x80004005 (E_FAIL)".
std::string ResultText(long result);
// Sets key to the result code as a number (its 32-bit signed value) and key + "_name"
// to its name ("E_FAIL"), or its hexadecimal form when it has no name.
class Report;
void SetResult(Report& report, const std::string& key, long result);

}  // namespace qorvri::tool
