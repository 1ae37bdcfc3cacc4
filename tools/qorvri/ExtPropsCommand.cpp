// "qorvri extprops NAME=VALUE..." or "--from FILE": writes the external properties file
// and prints its path.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "CommandLine.h"
#include "Commands.h"
#include "QORHostFiles.h"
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

// Why the file could not be written, as far as the tool can tell without writing it.
std::string WriteFailure(int status, const std::string& folder) {
  if (status == 6) return ExtPropsStatusMeaning(status);
  const std::string place = folder.empty() ? "." : folder;
  std::error_code error;
  const auto state = std::filesystem::status(PathOf(place), error);
  if (error) return "cannot create: " + place + ": " + error.message();
  if (!std::filesystem::is_directory(state)) return "cannot create: " + place + " is not a folder";
  return "cannot create, write or close the file";
}

}  // namespace

int RunExtProps(const Arguments& args, Report& report) {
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

  // Where the library will write, found as it finds it, to say so before and after.
  const char* host = QORGetTempDirectory();
  const char* variable = host == nullptr ? QORGetEnv("QORTemp") : nullptr;
  const std::string folder = host != nullptr ? host : variable != nullptr ? variable : "";
  char made[QOR_MAX_PATH];
  QORMakePath(folder.empty() ? nullptr : folder.c_str(), "ExternalProperties.txt", made);
  std::error_code ignored;
  const bool existed = std::filesystem::exists(PathOf(made), ignored);

  QORUnicodeString path;
  const int status = QORMisc::CreateExtPropFile(names, values, path);
  report.Set("status", status);
  report.Set("pairs", names.Size());
  report.Set("folder_from", host != nullptr       ? "the host's temporary directory"
                            : variable != nullptr ? "QORTemp"
                                                  : "neither (the current folder)");
  if (status == 0) {
    report.Set("path", path.ConvertToChar());
    const std::filesystem::path absolute =
        std::filesystem::absolute(PathOf(path.ConvertToChar()), ignored);
    report.Set("absolute_path", Utf8Of(absolute));
    if (folder.empty())
      report.Set("note",
                 "neither the host's temporary directory nor QORTemp is set: the file went to "
                 "the current folder");
    report.Set("replaced", existed);
    return status;
  }
  report.Set("path", "");
  report.Set("tried", made);
  report.Set("message", std::string(made) + ": " + WriteFailure(status, folder));
  return status;
}

}  // namespace qorvri::tool
