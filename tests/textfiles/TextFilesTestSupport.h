// Helpers of the exchange text file tests: environment variables set for a scope, the
// host lists as vectors, and readable names for the outputs.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "QORUnicodeString.h"
#include "TempDir.h"

namespace qorvri::test {

inline void SetEnvironment(const char* name, const char* value) {
  SetEnvironment(std::string(name),
                 value != nullptr ? std::optional<std::string>(value) : std::nullopt);
}

// Sets (or, with null, removes) an environment variable and puts it back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : _name(name) {
    _old = GetEnvironment(name);
    SetEnvironment(name, value);
  }
  ~ScopedEnvironment() { SetEnvironment(_name.c_str(), _old ? _old->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string _name;
  std::optional<std::string> _old;
};

inline std::vector<std::string> Strings(const QORListValQORUnicodeString& list) {
  std::vector<std::string> out;
  for (int i = 1; i <= list.Size(); ++i) out.emplace_back(list[i].ConvertToChar());
  return out;
}

inline QORListValQORUnicodeString List(const std::vector<std::string>& items) {
  QORListValQORUnicodeString list;
  for (const auto& item : items) list.Append(QORUnicodeString(item.c_str()));
  return list;
}

}  // namespace qorvri::test
