// The attributes reader on arbitrary file bytes: GetListOfAttributes, checked against
// the file format computed from the bytes wherever the format fixes the outcome (no
// zero byte, carriage returns only before a line feed, no line over 127 characters),
// and against general invariants everywhere: statuses from the table, equal list
// lengths, empty lists on the statuses that say so, pairs that stand in the file, and
// an unchanged numeric locale.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QORMisc.h"

namespace {

using qorvri::fuzz::LocaleWatch;

struct Expected {
  int status = 0;
  std::vector<std::string> names;
  std::vector<std::string> values;
};

// The lines of the file as the format reads them, or false when the bytes leave what
// the format fixes.
bool LinesOf(const std::string& bytes, std::vector<std::string>& lines) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool terminated = end != std::string::npos;
    if (!terminated) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (terminated && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 127) return false;
    if (line.find('\r') != std::string::npos || line.find('\0') != std::string::npos) return false;
    lines.push_back(line);
    start = end + 1;
  }
  return true;
}

Expected Model(const std::vector<std::string>& lines) {
  Expected e;
  bool inBlock = false;
  bool done = false;
  std::vector<std::string> block;
  for (const std::string& line : lines) {
    if (line == "**attributes") {
      if (inBlock) {
        e.status = 3;
        done = true;
        break;
      }
      inBlock = true;
    } else if (line == "**endattributes") {
      e.status = inBlock ? 0 : 3;
      done = true;
      break;
    } else if (inBlock) {
      block.push_back(line);
    }
  }
  if (!done) e.status = inBlock ? 3 : 0;
  if (e.status != 0) return e;
  for (const std::string& line : block) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos) continue;
    e.names.push_back(line.substr(0, tab));
    e.values.push_back(line.substr(tab + 1));
  }
  if (block.empty() || e.names.size() < block.size()) e.status = 1;
  return e;
}

std::vector<std::string> Texts(const QORListValQORUnicodeString& list) {
  std::vector<std::string> texts;
  for (int i = 1; i <= list.Size(); ++i) texts.emplace_back(list[i].ConvertToChar());
  return texts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const QORUnicodeString path(qorvri::fuzz::WriteScratch(data, size).c_str());

  QORListValQORUnicodeString names;
  QORListValQORUnicodeString values;
  names.Append(QORUnicodeString("stale"));
  values.Append(QORUnicodeString("stale"));
  const LocaleWatch locale;
  const int status = QORMisc::GetListOfAttributes(path, names, values);
  locale.Verify();

  const std::vector<std::string> n = Texts(names);
  const std::vector<std::string> v = Texts(values);
  FUZZ_CHECK(status >= 0 && status <= 3);
  FUZZ_CHECK(n.size() == v.size());
  if (status == 2 || status == 3) FUZZ_CHECK(n.empty());
  if (status == 0) FUZZ_CHECK(!n.empty());
  for (size_t i = 0; i < n.size(); ++i) {
    FUZZ_CHECK(v[i].find('\t') == std::string::npos);
    FUZZ_CHECK(bytes.find(n[i] + "\t" + v[i]) != std::string::npos);
  }

  std::vector<std::string> lines;
  if (!LinesOf(bytes, lines)) return 0;
  const Expected e = Model(lines);
  FUZZ_CHECK(status == e.status);
  FUZZ_CHECK(n == e.names);
  FUZZ_CHECK(v == e.values);
  return 0;
}
