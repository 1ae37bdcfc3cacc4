// The name correspondence: the table a process reads once, at its first lookup, and the
// back-quote stripping of names. Every test here runs in a process of its own (see
// FreshProcess.h).
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Environment.h"
#include "FreshProcess.h"
#include "QORMisc.h"
#include "Watchdog.h"

namespace {

using qorvri::test::ScopedEnv;
namespace control = qorhost::control;

using FirstUse = qorvri::test::FreshProcessTest;

// ---- the name correspondence table ----

class Correspondence : public FirstUse {
 protected:
  std::string Lookup(const char* name) {
    QORUnicodeString in(name);
    // The old content would show up in the result if the lookup returned without writing its
    // output.
    QORUnicodeString out("from before");
    QORMisc::QORGetNameCorrespondence(in, out);
    EXPECT_STREQ(in.ConvertToChar(), name);
    QORUnicodeString both(name);
    // With one string as both arguments, a lookup that wrote its output before it had finished
    // with the input would give another answer here.
    QORMisc::QORGetNameCorrespondence(both, both);
    EXPECT_STREQ(both.ConvertToChar(), out.ConvertToChar()) << "input and output as one";
    return out.ConvertToChar();
  }
};

TEST_F(Correspondence, MapsBaseNamesThroughTheFileReadOnce) {
  // With the tab and "abc" this key makes a line of exactly 127 characters, the longest that is
  // taken. The line of 120 "L" has 132 and is passed over.
  const std::string key123(123, 'k');
  // A line is split at its first tab, so "two" maps to a text that holds a tab itself. Leading
  // blanks of the key and blanks at both ends of the target go, but a blank before the tab stays
  // part of the key. The explicit length 16 keeps the NUL byte in the "nul" line.
  const std::string file =
      temp.Write("names.txt",
                 "  material\t  Werkstoff  \n"
                 "spaced \tSpaced key\n"
                 "two\ttabs\there\n"
                 "empty\t\n"
                 "\tleading tab\n"
                 "no tab at all\n"
                 "\n"
                 "     \n"
                 "Dup\tfirst\n"
                 "DUP\tsecond\n"
                 "a/b\tslashes\n" +
                     key123 + "\tabc\n" + std::string(120, 'L') +
                     "\tlong target\n"
                     "after\tlong\n"
                     "crlf\tCR LF\r\n"
                     "crcrlf\tx\r\r\n"
                     // Spaces at one end only; a NUL byte ends the line's text.
                     "lead\t  target\n"
                     "trail\ttarget  \n"
                     "  onlylead\tx\n"
                     "onlytrail\ty  \n"
                     "\xC3\xBCmlaut \t Gr\xC3\xB6\xC3\x9F"
                     "e \n" +
                     std::string("nul\tvalue \0rest\n", 16) + "last\tno line feed");
  // The variable must be set before the first Lookup, because that call settles the table for the
  // rest of the process.
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  // The name is cut after its last backslash, then looked up without regard to case:
  // "dir\\sub\\material" becomes "material" and gives "Werkstoff". A slash does not separate, so
  // "x/a/b" misses the key "a/b". A name without an entry comes back as its base name, and of
  // "Dup" and "DUP" the first in the file wins.
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"MATERIAL", "Werkstoff"},
      {"dir\\sub\\material", "Werkstoff"},
      {"Dir\\MaTeRiAl", "Werkstoff"},
      {"material ", "material "},  // no key ends with a space here
      {"spaced ", "Spaced key"},
      {"spaced", "spaced"},
      {"x\\two", "tabs\there"},
      {"empty", ""},
      {"leading tab", "leading tab"},
      {"dup", "first"},
      {"a/b", "slashes"},
      {"x/a/b", "x/a/b"},
      {"dir\\", ""},
      {"unknown", "unknown"},
      {"p\\q\\unknown", "unknown"},
      {key123.c_str(), "abc"},
      {"after", "long"},
      {"crlf", "CR LF"},
      {"crcrlf", "x\r"},
      {"last", "no line feed"},
      {"lead", "target"},
      {"trail", "target"},
      {"onlylead", "x"},
      {"ONLYTRAIL", "y"},
      {"\xC3\xBCmlaut ",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"nul", "value"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Lookup(c.in), c.out) << c.in;

  // The over-long line was skipped whole, not split into entries.
  EXPECT_EQ(Lookup(std::string(120, 'L').c_str()), std::string(120, 'L'));
  EXPECT_EQ(Lookup("ong target"), "ong target");

  // Read once: neither a changed nor a removed file changes an answer, and later calls
  // do not even look at the environment.
  control::EnableJournal(true);
  EXPECT_EQ(Lookup("material"), "Werkstoff");
  // The journal was switched on after the table had been read, so being empty speaks for the later
  // lookups alone.
  EXPECT_TRUE(control::Journal().empty());
  // The new content changes a known key and adds an unknown one, so a second reading would show in
  // either lookup.
  temp.Write("names.txt", "material\tchanged\nunknown\tnow known\n");
  EXPECT_EQ(Lookup("material"), "Werkstoff");
  EXPECT_EQ(Lookup("unknown"), "unknown");
  std::filesystem::remove(file);
  ScopedEnv elsewhere("TALVEXATTRIBUTECORRESPONDENCE", temp.File("gone").c_str());
  EXPECT_EQ(Lookup("material"), "Werkstoff");
  EXPECT_EQ(Lookup("after"), "long");
}

TEST_F(Correspondence, AnUnsetVariableKeepsBaseNamesForever) {
  ScopedEnv unset("TALVEXATTRIBUTECORRESPONDENCE", nullptr);
  // This first lookup finds no variable and fixes that state, so the valid file named afterwards
  // has no effect. The folder part is still cut off.
  EXPECT_EQ(Lookup("dir\\material"), "material");
  const std::string file = temp.Write("names.txt", "material\tWerkstoff\n");
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  EXPECT_EQ(Lookup("dir\\material"), "material");
}

TEST_F(Correspondence, AFileThatCannotBeOpenedIsNotRetried) {
  // The path is named before the file exists. The first lookup fails to open it, and creating it
  // at the same path later must not bring a new attempt.
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", temp.File("names.txt").c_str());
  EXPECT_EQ(Lookup("material"), "material");
  temp.Write("names.txt", "material\tWerkstoff\n");
  EXPECT_EQ(Lookup("material"), "material");
}

TEST_F(Correspondence, ADirectoryGivesBaseNamesWithoutHanging) {
  // Where a directory can be opened, reading it fails without ever reaching an end of file, so the
  // reading loop has to stop on the error too.
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", temp.path().string().c_str());
  EXPECT_EQ(Lookup("a\\material"), "material");
}

// Tables of as many entries as the index holds before it grows (16, 32, 64, ...): a name
// the table lacks still gives its base name at once, and every key is found.
class CorrespondenceAtGrowth : public Correspondence, public testing::WithParamInterface<int> {};

TEST_P(CorrespondenceAtGrowth, AMissingNameGivesItsBaseName) {
  const int entries = GetParam();
  std::string text;
  for (int i = 1; i <= entries; ++i)
    text += "key" + std::to_string(i) + "\tTarget " + std::to_string(i) + "\n";
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", temp.Write("names.txt", text).c_str());
  EXPECT_EQ(
      qorvri::test::WithinBound("a lookup of a name the table lacks", std::chrono::seconds(60),
                                [this] { return Lookup("dir\\missing"); }),
      "missing");
  for (int i = 1; i <= entries; ++i)
    EXPECT_EQ(Lookup(("dir\\KEY" + std::to_string(i)).c_str()), "Target " + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Entries, CorrespondenceAtGrowth, testing::Values(16, 32, 64, 128, 1024));

// The variable is UTF-8 like every name: a file in a folder named in several scripts.
TEST_F(Correspondence, AFileNamedInAnyScriptIsRead) {
  // No single-byte code page holds all these scripts, and the emoji needs two UTF-16 units, so the
  // path survives only if it is handled as Unicode throughout.
  const std::string folder = "таблица φάκελος 図面 🔩 Café";
  temp.Directory(folder);
  const std::string file = temp.Write(folder + "/имена äöü.txt", "material\tWerkstoff\n");
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", file.c_str());
  EXPECT_EQ(Lookup("dir\\material"), "Werkstoff");
}

TEST_F(Correspondence, TheVariableIsResolved) {
  temp.Write("names.txt", "material\tWerkstoff\n");
  // The name has to be defined and its support switched on before the first lookup, which resolves
  // the variable and reads the table in one go.
  control::DefineDLName("NAMESDIR", temp.path().string());
  control::SetSupportDLName(1);
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", "NAMESDIR\\names.txt");
  EXPECT_EQ(Lookup("material"), "Werkstoff");
}

// ---- back-quotes ----

TEST(StripBackQuotes, RemovesOneEnclosingPair) {
  // A pair is removed only if something stands between its quotes: "``" stays, while "```" gives
  // "`". One pair goes at most, so "``x``" keeps its inner quotes.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"`name`", "name"}, {"```", "`"},       {"``", "``"},       {"`", "`"},
      {"", ""},           {"`name", "`name"}, {"name`", "name`"}, {"``x``", "`x`"},
      {"`a`b`", "a`b"},   {"plain", "plain"}, {"`ä`", "ä"},
  };
  for (const auto& c : cases) {
    QORUnicodeString name(c.in);
    // The preset text shows that the output is written even when there is nothing to strip.
    QORUnicodeString output("from before");
    QORMisc::StripBackQuotes(name, output);
    EXPECT_STREQ(output.ConvertToChar(), c.out) << c.in;
    EXPECT_STREQ(name.ConvertToChar(), c.in);
    // Input and output may be one string.
    QORUnicodeString both(c.in);
    QORMisc::StripBackQuotes(both, both);
    EXPECT_STREQ(both.ConvertToChar(), c.out) << c.in;
  }
}

}  // namespace
