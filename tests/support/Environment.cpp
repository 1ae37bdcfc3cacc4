// Environment variables in tests, as UTF-8 on every platform.
#include "Environment.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "ProcessEnvironment.h"
#include "TempDir.h"

namespace qorvri::test {

// As the stand-in reads it: on Windows the process's own UTF-16 block.
std::optional<std::string> GetEnvironment(const std::string& name) {
  return qorvri::platform::EnvironmentValue(name.c_str());
}

void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
  // An empty value removes the variable.
  _wputenv_s(NativePath(name).c_str(), value ? NativePath(*value).c_str() : L"");
#else
  if (value)
    setenv(name.c_str(), value->c_str(), 1);
  else
    unsetenv(name.c_str());
#endif
}

void ClearHostEnvironment() {
  std::vector<std::string> names = {"TALVEXATTRIBUTECORRESPONDENCE", "QORTemp"};
  for (std::string& name : qorvri::platform::EnvironmentNames())
    if (name.rfind("QORHOST_", 0) == 0) names.push_back(std::move(name));
  for (const std::string& name : names) SetEnvironment(name, std::nullopt);
}

}  // namespace qorvri::test
