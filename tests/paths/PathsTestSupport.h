// Helpers of the path-service tests: reading the stand-in's journal and setting an
// environment variable for one test.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "QORHostControl.h"

namespace qorvri::test {

// The journal entries of one host call, in call order.
inline std::vector<qorhost::control::JournalEntry> CallsOf(const std::string& call) {
  std::vector<qorhost::control::JournalEntry> found;
  for (const auto& entry : qorhost::control::Journal())
    if (entry.call == call) found.push_back(entry);
  return found;
}

// The names of the host calls made, in order.
inline std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const auto& entry : qorhost::control::Journal()) names.push_back(entry.call);
  return names;
}

// Sets (or, with std::nullopt, removes) an environment variable and puts back its
// earlier value when it goes.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    Set(value);
  }
  ~ScopedEnv() { Set(_old); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
#if defined(_WIN32)
    _putenv_s(_name.c_str(), value ? value->c_str() : "");
#else
    if (value)
      setenv(_name.c_str(), value->c_str(), 1);
    else
      unsetenv(_name.c_str());
#endif
  }
  std::string _name;
  std::optional<std::string> _old;
};

}  // namespace qorvri::test
