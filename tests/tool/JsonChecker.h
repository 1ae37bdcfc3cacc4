// The tool's JSON as the tests read it: what the tool prints must parse back (with
// nlohmann-json, see JsonChecker.cpp), and the values it holds are then checked member
// by member in this small tree.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qorvri::test {

struct Json {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;  // UTF-8, escapes decoded
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  // The member named key; a null value when there is none (check Has first).
  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t index) const { return items.at(index); }
  bool Has(const std::string& key) const;
};

// Parses exactly one JSON value (white space around it allowed). On failure returns
// false and says where and why in error.
bool ParseJson(const std::string& text, Json& value, std::string& error);

}  // namespace qorvri::test
