// The external properties writer on arbitrary names and values: the input, cut at its
// zero bytes, gives names and values in turn. With as many values as names (and at
// least one) the file holds exactly one name<TAB>value line per pair, byte for byte, and
// the path is the one the host made, unless a write failed from outside (a full disk):
// then status 5, an empty path and a beginning of the lines; otherwise status 6, an empty
// path and no file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QORHostControl.h"
#include "QORHostFiles.h"
#include "QORMisc.h"

namespace {

using qorvri::fuzz::LocaleWatch;

std::string Directory() {
  static const std::string dir = [] {
    const uint8_t none = 0;
    const std::filesystem::path scratch(qorvri::fuzz::WriteScratch2(&none, 0));
    return scratch.parent_path().string();
  }();
  return dir;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  qorhost::control::SetTempDirectory(Directory());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      fields.emplace_back();
    else
      fields.back().push_back(static_cast<char>(data[i]));
  }
  if (size == 0) fields.clear();
  QORListValQORUnicodeString names;
  QORListValQORUnicodeString values;
  std::string expected;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i % 2 == 0) {
      names.Append(QORUnicodeString(fields[i].c_str()));
      expected += fields[i] + "\t";
    } else {
      values.Append(QORUnicodeString(fields[i].c_str()));
      expected += fields[i] + "\n";
    }
  }

#if defined(_WIN32)
  // Written in text mode: each line feed, a field's own included, is CR LF in the file.
  std::string lines;
  for (const char c : expected) {
    if (c == '\n') lines.push_back('\r');
    lines.push_back(c);
  }
  expected = lines;
#endif

  char made[QOR_MAX_PATH] = {};
  QORMakePath(Directory().c_str(), "ExternalProperties.txt", made);
  std::remove(made);
  QORUnicodeString path("stale");
  const LocaleWatch locale;
  const int status = QORMisc::CreateExtPropFile(names, values, path);
  locale.Verify();

  if (names.Size() == 0 || names.Size() != values.Size()) {
    FUZZ_CHECK(status == 6);
    FUZZ_CHECK(std::string(path.ConvertToChar()).empty());
    FUZZ_CHECK(!std::filesystem::exists(made));
    return 0;
  }
  if (status == 5) {
    // A write that failed from outside (a full disk): reported as CreateExtPropFile's
    // declaration says, with an empty path and the file holding no more than a
    // beginning of the lines.
    FUZZ_CHECK(std::string(path.ConvertToChar()).empty());
    const std::string written = ReadAll(made);
    FUZZ_CHECK(expected.compare(0, written.size(), written) == 0);
    return 0;
  }
  FUZZ_CHECK(status == 0);
  FUZZ_CHECK(std::string(path.ConvertToChar()) == made);
  FUZZ_CHECK(ReadAll(made) == expected);
  return 0;
}
