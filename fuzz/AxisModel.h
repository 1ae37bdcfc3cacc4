// The axis-system file format, computed from file bytes, for the axis fuzz targets:
// the outcome the format fixes for a call in a process whose name switch is decided.
// Numbers follow the format's decimal syntax (not the wider one of "%lf", which would
// also take hexadecimal, "inf" and "nan").
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace qorvri::fuzz {

struct AxisRecord {
  double values[12];
  bool converted[12];  // the token began with a number; other entries have no value
};

struct AxisExpected {
  int status = 0;
  std::vector<AxisRecord> records;
  std::vector<std::string> names;
};

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of the leading decimal number of a token (optional sign, digits, optional
// "." and fraction digits, at least one digit, optional exponent), read where the
// decimal separator is "."; false when the token does not begin with one.
inline bool DecimalValue(const std::string& token, double& value) {
  size_t p = 0;
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) ++p;
  size_t digits = 0;
  while (p < token.size() && token[p] >= '0' && token[p] <= '9') ++p, ++digits;
  if (p < token.size() && token[p] == '.') {
    ++p;
    while (p < token.size() && token[p] >= '0' && token[p] <= '9') ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p < token.size() && (token[p] == 'e' || token[p] == 'E')) {
    size_t q = p + 1;
    if (q < token.size() && (token[q] == '+' || token[q] == '-')) ++q;
    if (q < token.size() && token[q] >= '0' && token[q] <= '9') {
      while (q < token.size() && token[q] >= '0' && token[q] <= '9') ++q;
      p = q;
    }
  }
  value = std::strtod(token.substr(0, p).c_str(), nullptr);
  return true;
}

// False when the bytes leave what the format fixes: a zero byte, a carriage return not
// before a line feed, a line over 127 characters or a run of more than 31 characters
// that are not white space.
inline bool AxisInDomain(const std::string& bytes) {
  size_t lineLength = 0;
  size_t run = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0') return false;
    if (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return false;
    if (c == '\n') {
      lineLength = 0;
    } else if (c != '\r' && ++lineLength > 127) {
      return false;
    }
    run = IsBlank(c) ? 0 : run + 1;
    if (run > 31) return false;
  }
  return true;
}

// mode: the process's name switch, -1 undecided, 0 off, 1 on; the first name line or
// "**endaxis" read while it is undecided decides it, as in the reader. collect: the call
// was given a names list.
inline AxisExpected AxisModel(const std::string& bytes, int& mode, bool collect) {
  AxisExpected e;
  size_t pos = 0;
  bool inside = false;
  // One line from pos without its line end; false at end of file.
  auto readLine = [&](std::string& line) {
    if (pos >= bytes.size()) return false;
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    line = bytes.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r' && end < bytes.size()) line.pop_back();
    pos = end < bytes.size() ? end + 1 : end;
    return true;
  };
  auto fail = [&](int status) {
    e.status = status;
    e.records.clear();
  };
  std::string line;
  while (true) {
    if (!readLine(line)) {
      if (inside) fail(3);
      return e;
    }
    if (line == "**axis") {
      if (inside) return fail(3), e;
      AxisRecord r{};
      for (int k = 0; k < 12; ++k) {
        while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
        if (pos >= bytes.size()) return fail(3), e;
        const size_t begin = pos;
        while (pos < bytes.size() && !IsBlank(bytes[pos])) ++pos;
        const std::string token = bytes.substr(begin, pos - begin);
        r.converted[k] = DecimalValue(token, r.values[k]);
      }
      // The rest of the twelfth number's line must be empty.
      std::string rest;
      if (readLine(rest) && !rest.empty()) return fail(3), e;
      e.records.push_back(r);
      inside = true;
    } else if (line == "**endaxis") {
      if (mode == -1) mode = 0;
      if (!inside) return fail(3), e;
      inside = false;
    } else if (line.compare(0, 5, "name\t") == 0) {
      if (mode == -1) mode = 1;
      if (mode == 1 && collect) e.names.push_back(line.substr(line.rfind('\t') + 1));
    } else if (inside) {
      return fail(3), e;
    }
  }
}

}  // namespace qorvri::fuzz
