// The correspondence loader on arbitrary file bytes. The table loads once per process,
// so each input is loaded in a child process forked from a parent that never loaded
// one: the child loads the input as its table, checks look-ups of every key it should
// hold (in other letter cases and behind a directory too) and of names taken from the
// input, and exits with its verdict. libFuzzer sees no coverage from the children, so
// this target mutates its seeds without guidance; the look-up target fuzzes the
// look-ups with guidance.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CorrespondenceModel.h"
#include "FuzzSupport.h"
#include "QORMisc.h"

namespace {

using namespace qorvri::fuzz;

std::string Lower(const std::string& s) {
  std::string lower = s;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string LookUp(const std::string& name) {
  QORUnicodeString in(name.c_str());
  QORUnicodeString out("stale");
  QORMisc::QORGetNameCorrespondence(in, out);
  return out.ConvertToChar();
}

// In the child: loads the table from the scratch file and checks it.
void LoadAndCheck(const std::string& bytes) {
  const LocaleWatch locale;
  Correspondence table;
  const bool fixed = CorrespondenceOf(bytes, table);
  // Every call gives the base name or a target name; with a table the format fixes,
  // exactly the modelled one.
  std::vector<std::string> names = {"", "x", "dir\\", "a\\b\\c"};
  for (const auto& entry : table) {
    names.push_back(entry.first);
    names.push_back(Lower(entry.first));
    names.push_back("C:\\dir\\" + entry.first);
  }
  size_t start = 0;
  while (start < bytes.size() && names.size() < 64) {
    const size_t end = std::min(bytes.find_first_of("\t\n", start), bytes.size());
    names.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  for (std::string& name : names) {
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    const std::string got = LookUp(name);
    if (fixed) FUZZ_CHECK(got == Lookup(table, name));
  }
  locale.Verify();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitialiseProcess();
  NoMemoryWatchThread(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& file = WriteScratch(data, size);
  SetVariable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  RunInChild(LoadAndCheck, bytes, SampleLeakCheck());
  return 0;
}
