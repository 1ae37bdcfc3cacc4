// Reading the stand-in's journal of the host calls the library made.
#pragma once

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

// The argument lists of the journal entries of one host call, in call order.
inline std::vector<std::vector<std::string>> ArgsOf(const std::string& call) {
  std::vector<std::vector<std::string>> found;
  for (const auto& entry : qorhost::control::Journal())
    if (entry.call == call) found.push_back(entry.args);
  return found;
}

// The names of the host calls made, in order.
inline std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const auto& entry : qorhost::control::Journal()) names.push_back(entry.call);
  return names;
}

}  // namespace qorvri::test
