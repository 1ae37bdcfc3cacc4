// The stand-in host's settings given as options of the tool.
#include "HostSettings.h"

#include <cstdlib>
#include <memory>

#include "QORHostControl.h"
#include "QORHostFiles.h"
#include "QORHostSettings.h"

namespace qorvri::tool {

// Carries the host options from the parsed command line to the host in two steps, then resolves
// paths under the result. Reading changes only the settings object, which may be partly filled
// when an error text comes back, so it has to succeed before ApplyHostSettings is called.
// LibraryPath asks the host for its current setting, so its answer depends on what was applied
// before it.
std::optional<std::string> ReadHostSettings(const ParsedArguments& parsed, HostSettings& settings) {
  if (const std::string* temp = parsed.Last("--temp")) settings.temporaryDirectory = *temp;
  const auto dl = parsed.values.find("--dlname");
  if (dl != parsed.values.end()) {
    for (const std::string& definition : dl->second) {
      const size_t eq = definition.find('=');
      // The first '=' splits, so "A=B=C" defines A as "B=C" and "A=" gives an empty directory,
      // while "=B" is refused.
      if (eq == std::string::npos || eq == 0)
        return "--dlname wants NAME=DIR, not \"" + definition + "\"";
      settings.dlNames.emplace_back(definition.substr(0, eq), definition.substr(eq + 1));
    }
  }
  settings.supportDLName = parsed.Has("--support-dlname");
  settings.trace = parsed.Has("--trace");
  return std::nullopt;
}

void ApplyHostSettings(const HostSettings& settings) {
  namespace control = qorhost::control;
  // The optional is tested, not the text: --temp "" still reaches the host and overrides the
  // environment.
  if (settings.temporaryDirectory) control::SetTempDirectory(*settings.temporaryDirectory);
  for (const auto& [name, directory] : settings.dlNames) control::DefineDLName(name, directory);
  if (settings.supportDLName) control::SetSupportDLName(static_cast<short>(1));
  if (settings.trace) control::SetTraceActive(true);
}

std::optional<std::string> LibraryPath(const std::string& path) {
  if (QORVrdDevFlags::SupportDLName() == 0) return path;
  QORUnicodeString* real = nullptr;
  QORGetRealPath(QORUnicodeString(path.c_str()), &real, 0);
  // Takes ownership of the string the host allocated, so it is freed on both returns below.
  const std::unique_ptr<QORUnicodeString> owned(real);
  if (!owned) return std::nullopt;
  return std::string(owned->ConvertToChar());
}

}  // namespace qorvri::tool
