// Environment variables in tests: set or removed for a scope, the former value put back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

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
