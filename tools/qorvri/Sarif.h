// check's findings as a SARIF 2.1.0 log, the form code-scanning services of CI platforms
// take in: one run of the tool, one result per problem (rule = the problem's code), the
// whole catalogue of rules in tool.driver.rules.
#pragma once

#include <string>
#include <vector>

#include "Report.h"

namespace qorvri::tool {

class SarifLog {
 public:
  explicit SarifLog(Report& report) : _report(report) {}

  // A result: level "error", "warning" or "note"; line 0 for the file as a whole.
  void Result(const std::string& file, long line, long column, const char* level,
              const std::string& rule, const std::string& message);
  // A file checked: its kind ("attributes", ...; null when none was told) and how it was
  // decided ("option", "content", with the reason of the content), given as the artifact's
  // properties.
  void Artifact(const std::string& file, const char* kind, const char* kindFrom,
                const std::string& kindReason);
  // Ends the log: the tool, its rules, and whether the check passed.
  void End(int exitStatus);

 private:
  void Begin();

  Report& _report;
  bool _begun = false;
  bool _any = false;
  std::string _file, _uri;  // the file of the last result, and its URI as JSON
  std::string _artifacts;   // the artifacts member's items, written at the end
};

// A file name as a URI reference: relative as it is, absolute as a file: URI, with what
// a URI cannot hold percent-encoded.
std::string UriOf(const std::string& file);

}  // namespace qorvri::tool
