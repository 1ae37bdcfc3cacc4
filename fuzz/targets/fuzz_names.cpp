// Name look-ups and back-quote removal on arbitrary names: QORGetNameCorrespondence
// against a table loaded once, at start, from a fixed file (the table loads once per
// process), and StripBackQuotes; both with two strings and with one string as input
// and output.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CorrespondenceModel.h"
#include "FuzzSupport.h"
#include "QORMisc.h"

namespace {

using namespace qorvri::fuzz;

// Keys in both cases, a key ending with a space, a duplicate key, an empty target, a
// target holding a tab, a non-ASCII key, and lines that add nothing.
const char kTable[] =
    "  flange\t Flansch  \n"
    "Bolt\tSchraube\n"
    "bolt\tzweiter\n"
    "nut \tMutter\n"
    "\xc3\xa4rger\tTrouble\n"
    "empty\t\n"
    "tabbed\ta\tb\n"
    "\tno key\n"
    "no tab here\n"
    "   \n"
    "\n"
    "last\tline without line feed";

Correspondence& Table() {
  static Correspondence table;
  return table;
}

std::string Text(const QORUnicodeString& s) { return s.ConvertToChar(); }

std::string Unquoted(const std::string& name) {
  const QORUnicodeString s(name.c_str());
  if (s.GetLengthInChar() > 2 && name.front() == '`' && name.back() == '`')
    return name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitialiseProcess();
  const std::string& file =
      WriteScratch2(reinterpret_cast<const uint8_t*>(kTable), sizeof kTable - 1);
  SetVariable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  FUZZ_CHECK(CorrespondenceOf(std::string(kTable, sizeof kTable - 1), Table()));
  // The first call loads the table; later changes of the file or the variable are not seen.
  QORUnicodeString in("dir\\FLANGE");
  QORUnicodeString out;
  QORMisc::QORGetNameCorrespondence(in, out);
  FUZZ_CHECK(Text(out) == "Flansch");
  SetVariable("TALVEXATTRIBUTECORRESPONDENCE", nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);
  name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
  const LocaleWatch locale;

  const std::string expected = Lookup(Table(), name);
  QORUnicodeString in(name.c_str());
  QORUnicodeString out("stale");
  QORMisc::QORGetNameCorrespondence(in, out);
  FUZZ_CHECK(Text(out) == expected);
  FUZZ_CHECK(Text(in) == name);
  QORUnicodeString same(name.c_str());
  QORMisc::QORGetNameCorrespondence(same, same);
  FUZZ_CHECK(Text(same) == expected);

  const std::string unquoted = Unquoted(name);
  QORUnicodeString quoted(name.c_str());
  QORUnicodeString stripped("stale");
  QORMisc::StripBackQuotes(quoted, stripped);
  FUZZ_CHECK(Text(stripped) == unquoted);
  FUZZ_CHECK(Text(quoted) == name);
  QORMisc::StripBackQuotes(quoted, quoted);
  FUZZ_CHECK(Text(quoted) == unquoted);

  locale.Verify();
  return 0;
}
