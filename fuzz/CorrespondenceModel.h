// The name correspondence file and lookups, computed from file bytes and names, for
// the correspondence fuzz targets. Upper-casing is the host string's own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "QORUnicodeString.h"

namespace qorvri::fuzz {

using Correspondence = std::vector<std::pair<std::string, std::string>>;

inline std::string StripSpaces(const std::string& s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

inline std::string Upper(const std::string& s) {
  QORUnicodeString u(s.c_str());
  u.ToUpper();
  return u.ConvertToChar();
}

// The entries of a file, or false when the bytes leave what the format fixes (a zero
// byte, a carriage return not before a line feed, a line over 127 characters).
inline bool CorrespondenceOf(const std::string& bytes, Correspondence& table) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool terminated = end != std::string::npos;
    if (!terminated) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (terminated && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 127 || line.find('\r') != std::string::npos ||
        line.find('\0') != std::string::npos)
      return false;
    line = StripSpaces(line);
    const size_t tab = line.find('\t');
    if (line.empty() || tab == std::string::npos || tab == 0) continue;
    table.emplace_back(Upper(line.substr(0, tab)), StripSpaces(line.substr(tab + 1)));
  }
  return true;
}

// What QORGetNameCorrespondence gives for name with the table.
inline std::string Lookup(const Correspondence& table, const std::string& name) {
  const size_t slash = name.rfind('\\');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const std::string key = Upper(base);
  for (const auto& entry : table)
    if (entry.first == key) return entry.second;
  return base;
}

}  // namespace qorvri::fuzz
