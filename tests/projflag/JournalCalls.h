// Reading the stand-in's journal in the project-flag tests.
#pragma once

#include <string>
#include <vector>

#include "QORHostControl.h"

namespace qorvri::test {

// The argument lists of every journal entry of call, in order.
inline std::vector<std::vector<std::string>> CallsOf(const char* call) {
  std::vector<std::vector<std::string>> found;
  for (const auto& e : qorhost::control::Journal())
    if (e.call == call) found.push_back(e.args);
  return found;
}

}  // namespace qorvri::test
