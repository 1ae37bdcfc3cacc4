// "qorvri extprops NAME=VALUE..." or "--from FILE": writes the external properties file
// and prints its path.
#include <fstream>

#include "CommandLine.h"
#include "Commands.h"
#include "QORMisc.h"
#include "StatusText.h"
#include "SystemText.h"

namespace qorvri::tool {

namespace {

// A pair is split at its first tab when it has one, else at its first '='.
bool SplitPair(const std::string& text, std::string& name, std::string& value) {
  size_t at = text.find('\t');
  if (at == std::string::npos) at = text.find('=');
  if (at == std::string::npos) return false;
  name = text.substr(0, at);
  value = text.substr(at + 1);
  return true;
}

}  // namespace

int RunExtProps(const Arguments& args, Value& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {"--from"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  const std::string* from = parsed.Last("--from");
  if (from != nullptr && !parsed.positional.empty())
    return UsageError(report, "extprops takes NAME=VALUE pairs or --from FILE, not both");

  QORListValQORUnicodeString names, values;
  std::string name, value;
  if (from != nullptr) {
    std::ifstream in(PathOf(*from), std::ios::binary);
    if (!in) return UsageError(report, "cannot open " + *from);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      if (!SplitPair(line, name, value))
        return UsageError(report, *from + ": line " + std::to_string(number) +
                                      ": no tab or '=' between name and value");
      names.Append(name.c_str());
      values.Append(value.c_str());
    }
    if (in.bad()) return UsageError(report, "cannot read " + *from);
  } else {
    for (const std::string& pair : parsed.positional) {
      if (!SplitPair(pair, name, value))
        return UsageError(report, "\"" + pair + "\" is not NAME=VALUE");
      names.Append(name.c_str());
      values.Append(value.c_str());
    }
  }

  QORUnicodeString path;
  const int status = QORMisc::CreateExtPropFile(names, values, path);
  report.Set("status", status);
  report.Set("meaning", ExtPropsStatusMeaning(status));
  report.Set("pairs", names.Size());
  report.Set("path", path.ConvertToChar());
  return status;
}

}  // namespace qorvri::tool
