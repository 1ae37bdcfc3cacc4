// Environment variables in tests: set or removed for a scope, the former value put back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qorvri::test {

// An environment variable as UTF-8, nothing when unset; on Windows read from the
// process's UTF-16 block, as the stand-in and the tool read it.
std::optional<std::string> GetEnvironment(const std::string& name);
// Sets name to the UTF-8 value, or removes it when there is none. (On Windows an empty
// value removes the variable too.)
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

inline void SetEnvironment(const char* name, const char* value) {
  SetEnvironment(std::string(name),
                 value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

// Removes every variable the stand-in reads (QORHOST_*) and the two the library reads
// (TALVEXATTRIBUTECORRESPONDENCE, QORTemp), so that a test sees only the settings it
// makes itself, whatever the caller's environment holds.
void ClearHostEnvironment();

// Sets (or, with null or std::nullopt, removes) an environment variable and puts back
// its earlier value when it goes.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    _old = GetEnvironment(name);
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
