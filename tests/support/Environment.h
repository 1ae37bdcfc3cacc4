// Environment variables in tests: set or removed for a scope, the former value put back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#if !defined(_WIN32)
extern char** environ;
#endif

namespace qorvri::test {

// Sets name to value, or removes it when value is null. (On Windows an empty value
// removes the variable too.)
inline void SetEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

// Removes every variable the stand-in reads (QORHOST_*) and the two the library reads
// (TALVEXATTRIBUTECORRESPONDENCE, QORTemp), so that a test sees only the settings it
// makes itself, whatever the caller's environment holds.
inline void ClearHostEnvironment() {
#if defined(_WIN32)
  char** environment = _environ;
#else
  char** environment = environ;
#endif
  std::vector<std::string> names = {"TALVEXATTRIBUTECORRESPONDENCE", "QORTemp"};
  for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name.rfind("QORHOST_", 0) == 0) names.push_back(name);
  }
  for (const std::string& name : names) SetEnvironment(name.c_str(), nullptr);
}

// Sets (or, with null or std::nullopt, removes) an environment variable and puts back
// its earlier value when it goes.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    SetEnvironment(name, value);
  }
  ScopedEnv(const char* name, const std::optional<std::string>& value)
      : ScopedEnv(name, value ? value->c_str() : nullptr) {}
  ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
  ~ScopedEnv() { SetEnvironment(_name.c_str(), _old ? _old->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string _name;
  std::optional<std::string> _old;
};

}  // namespace qorvri::test
