// Writes the benchmark inputs. The text imitates what translators meet in customer
// files: attribute names of CAD systems, values that are mostly short (numbers, dates,
// part numbers) with some long descriptions and a little non-ASCII text.
#include "BenchInputs.h"

#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace qorvri::bench {
namespace {

// splitmix64: small, fast and the same on every platform, unlike std's distributions.
class Random {
 public:
  // Equal seeds give equal sequences. Each generating function below starts its own Random, so its
  // draws do not depend on which others ran before it.
  explicit Random(uint64_t seed) : _state(seed) {}
  uint64_t Next() {
    // The state itself only steps by an odd constant and so passes through all 2^64 values before
    // it repeats; the next lines mix a copy of it.
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in [0, n).
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // The top 53 bits divided by 2^53: every result is exact in a double and lies in [0, 1), never 1
  // itself.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  // The array is taken by reference so that N is deduced. Entries are equally likely, so a
  // repeated entry gains weight: four of the twelve kPrefixes are empty, which leaves a third of
  // the names without a prefix.
  template <size_t N>
  const char* Pick(const char* const (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  uint64_t _state;
};

// Covers the exits that do not go through Close; the result of fclose is lost here. unique_ptr
// does not call it for a null pointer.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Entries are picked by index, so adding, removing or reordering words in this or the following
// tables changes the generated files and keys.
const char* const kWords[] = {
    "PartNumber",   "Revision",      "Material",     "Description",    "Designer",   "Mass",
    "Density",      "Volume",        "SurfaceArea",  "Supplier",       "Finish",     "Tolerance",
    "CreationDate", "ModifiedBy",    "Project",      "DrawingNumber",  "Weight",     "Color",
    "Coating",      "HeatTreatment", "Standard",     "Nomenclature",   "Definition", "Source",
    "Status",       "Owner",         "Checker",      "ApprovalDate",   "Thickness",  "Hardness",
    "CostCenter",   "Batch",         "SerialNumber", "Classification", "Customer",   "Program",
    "Version",      "Units",         "Scale",        "Sheet"};
const char* const kPrefixes[] = {"",     "",      "",     "",         "User_", "CATIA_",
                                 "PRT_", "ATTR_", "Std.", "Custom\\", "SW-",   "NX_"};
const char* const kSuffixes[] = {"", "", "", "", "_1", "_2", "_EN", "_DE", " (mm)", "_Ref"};
const char* const kPeople[] = {"J. Smith", "Anna Müller", "K. Tanaka",    "P. Dubois",
                               "M. Rossi", "L. Nowak",    "S. Johansson", "R. García"};
const char* const kMaterials[] = {"Steel AISI 304", "Aluminium 6061-T6", "ABS",
                                  "PA66-GF30",      "Ti-6Al-4V",         "S235JR",
                                  "EN-GJL-250",     "Brass CuZn39Pb3"};
const char* const kDescriptions[] = {
    "Bracket, left hand, machined from bar stock",
    "Housing cover with four M6 tapped holes and an O-ring groove",
    "Shaft Ø12 h7, ground, case hardened to 58 HRC",
    "Sub-assembly of the rear axle mounting, see drawing for torque values",
    "Gasket",
    "Weld nut M8 DIN 929",
    "Spacer sleeve 10x14x25, deburred, all edges 0.2x45°",
    "Main frame weldment - paint after assembly, masking per drawing note 4"};

// The picks are separate statements, which fixes the order of the draws. "CATIA_", "Mass" and
// "_EN" give "CATIA_Mass_EN".
std::string Name(Random& r) {
  std::string name = r.Pick(kPrefixes);
  name += r.Pick(kWords);
  name += r.Pick(kSuffixes);
  // A few names hold a tab of their own: the split is at the last tab of the line.
  if (r.Below(500) == 0) name += "\tAlt";
  return name;
}

// The case labels are the weights: two in ten values are decimals, and the other kinds have one in
// ten each.
std::string Value(Random& r) {
  char buf[96];
  switch (r.Below(10)) {
    case 0:
    case 1:
      std::snprintf(buf, sizeof buf, "%.3f", r.Unit() * 1000.0);
      return buf;
    case 2:
      std::snprintf(buf, sizeof buf, "%d", r.Below(100000));
      return buf;
    case 3:
      // Years run from 2010 to 2025. Days stop at 28, so the date exists in every month.
      std::snprintf(buf, sizeof buf, "20%02d-%02d-%02d", 10 + r.Below(16), 1 + r.Below(12),
                    1 + r.Below(28));
      return buf;
    case 4:
      std::snprintf(buf, sizeof buf, "PN-%06d-%c", r.Below(1000000), 'A' + r.Below(6));
      return buf;
    case 5:
      return r.Pick(kPeople);
    case 6:
      return r.Pick(kMaterials);
    case 7:
      return r.Pick(kDescriptions);
    case 8:
      return r.Below(2) ? "Yes" : "No";
    default:
      // A quarter of these are empty, which makes the attributes line end in its tab. The others
      // end in a space whenever the empty suffix is picked.
      return r.Below(4) == 0 ? "" : std::string(r.Pick(kWords)) + " " + r.Pick(kSuffixes);
  }
}

// One attributes line of at most 127 characters.
std::string AttributeLine(Random& r) {
  std::string line = Name(r);
  line += '\t';
  line += Value(r);
  // With the present tables the longest line has 101 bytes: a name of 30, the tab and a
  // description of 70. The cut keeps the limit if longer entries are added, since the floors' line
  // buffer has room for 127 characters and the line end.
  if (line.size() > 127) line.resize(127);
  return line;
}

// The numbers come in fixed, integer, full-precision and exponent notation, so a reader has to
// parse them all. The default takes two of the six draws.
std::string Number(Random& r) {
  char buf[40];
  switch (r.Below(6)) {
    case 0:
      return r.Below(2) ? "1.000000" : "0.000000";
    case 1:
      return r.Below(2) ? "0" : "1";
    case 2:
      // 17 significant digits bring back the same double when read. The text has at most 23
      // characters, within the 31 that ReadAxisBare takes for a token.
      std::snprintf(buf, sizeof buf, "%.17g", r.Unit() * 2.0 - 1.0);
      return buf;
    case 3:
      std::snprintf(buf, sizeof buf, "%.6e", (r.Unit() - 0.5) * 1e-3);
      return buf;
    default:
      std::snprintf(buf, sizeof buf, "%.6f", (r.Unit() - 0.5) * 2000.0);
      return buf;
  }
}

// The pointer is released first, or FileCloser would close the file a second time. fclose writes
// out what is still buffered, so its result shows a failure that the buffering had hidden.
bool Close(File& f) { return std::fclose(f.release()) == 0; }

}  // namespace

AttributesStats WriteAttributesFile(const std::string& path, int lines) {
  AttributesStats stats;
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return stats;
  Random r(0xA77121B5);
  std::fputs("# Attributes exported by the benchmark generator\n", f.get());
  // A line with a tab outside the block: a reader that ignores the markers counts one pair too
  // many.
  std::fputs("Source\tbenchmark\n", f.get());
  std::fputs("**attributes\n", f.get());
  for (int i = 0; i < lines; ++i) {
    const std::string line = AttributeLine(r);
    std::fputs(line.c_str(), f.get());
    std::fputc('\n', f.get());
    // Only the last tab is the split; an earlier one belongs to the name. "Mass", tab, "Alt", tab,
    // "Yes" has 12 bytes and counts as 11.
    stats.textBytes += static_cast<long>(line.size()) - 1;  // the split tab is no text
    ++stats.lines;
  }
  std::fputs("**endattributes\n", f.get());
  std::fputs("lines after the block are never read\n", f.get());
  if (!Close(f)) stats.lines = -1;
  return stats;
}

// Failure is -1 rather than 0, because 0 is the proper result for a file without systems.
int WriteAxisFile(const std::string& path, int systems) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return -1;
  Random r(0xA815);
  std::fputs("# Axis systems exported by the benchmark generator\n\n", f.get());
  for (int i = 0; i < systems; ++i) {
    std::string numbers[12];
    for (std::string& n : numbers) n = Number(r);
    std::fputs("**axis\n", f.get());
    // Of 20 equally likely draws, 0 to 9 give one line, 10 to 16 three lines and 17 to 19 a line
    // for each number.
    const int layout = r.Below(20);
    if (layout < 10) {  // one line of twelve
      // The blank goes before every number but the first, so the line has none at its end.
      for (int k = 0; k < 12; ++k) std::fprintf(f.get(), k ? " %s" : "%s", numbers[k].c_str());
      std::fputc('\n', f.get());
    } else if (layout < 17) {  // three lines of four: origin and axes, tab-separated
      // The line ends follow k = 3, 7 and 11.
      for (int k = 0; k < 12; ++k)
        std::fprintf(f.get(), "%s%c", numbers[k].c_str(), k % 4 == 3 ? '\n' : '\t');
    } else {  // one a line, with an empty line between origin and axes
      for (int k = 0; k < 12; ++k) {
        std::fprintf(f.get(), "%s\n", numbers[k].c_str());
        // k = 2 is the third number, the last one of the origin.
        if (k == 2) std::fputc('\n', f.get());
      }
    }
    std::fprintf(f.get(), "name\tAxis System.%d\n", i + 1);
    std::fputs("**endaxis\n", f.get());
    // About one block in ten is followed by an empty line, which readers must accept between axes.
    if (r.Below(10) == 0) std::fputs("\n", f.get());
  }
  if (!Close(f)) return -1;
  return systems;
}

// Every key takes exactly two picks whatever the table size, which is what makes a small table the
// start of a large one. An additional draw that depended on keys would break this.
std::vector<std::string> CorrespondenceKeys(int keys) {
  Random r(0xC0AA);
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(keys));
  for (int i = 0; i < keys; ++i) {
    char suffix[16];
    // The index after the last underscore is what makes keys unique, in upper case too, since
    // words and prefixes repeat.
    std::snprintf(suffix, sizeof suffix, "_%d", i);
    std::string key = r.Pick(kPrefixes);
    // Lookups search for what follows the last backslash, so a key holding one could never be
    // found. The pick is still made, and the key merely goes without a prefix.
    if (key.find('\\') != std::string::npos) key.clear();  // a key is a base name
    key += r.Pick(kWords);
    key += suffix;
    out.push_back(key);
  }
  return out;
}

void WriteCorrespondenceFile(const std::string& path, int keys) {
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return;
  Random r(0xC0AB);
  for (const std::string& key : CorrespondenceKeys(keys)) {
    // "PRT_Mass_12" becomes "PRT Mass 12". Every key holds at least the underscore before its
    // index, so a target always differs from its key and a hit can be told from a name returned
    // unchanged.
    std::string target = key;
    for (char& c : target)
      if (c == '_') c = ' ';
    // Now and then the spaces a hand-edited file has around its fields.
    if (r.Below(8) == 0)
      std::fprintf(f.get(), "  %s\t %s  \n", key.c_str(), target.c_str());
    else
      std::fprintf(f.get(), "%s\t%s\n", key.c_str(), target.c_str());
  }
  Close(f);
}

std::vector<std::string> LookupQueries(int keys, int count) {
  // The keys are generated again rather than read from the file. keys must be above 0 when count
  // is, because Below divides by it.
  const std::vector<std::string> table = CorrespondenceKeys(keys);
  Random r(0x100C);
  const char* const dirs[] = {"", "C:\\Data\\Parts\\", "ENG\\Assembly\\Rear Axle\\",
                              "\\\\server\\share\\proj\\"};
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string name = table[static_cast<size_t>(r.Below(keys))];
    // Each letter has one chance in three of becoming lower case, so a lookup has to fold case to
    // find the key.
    for (char& c : name)
      if (r.Below(3) == 0) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Keys end in digits, so a name ending in "_X" cannot match one.
    if (i % 4 == 3) name += "_X";  // no such key
    out.push_back(r.Pick(dirs) + name);
  }
  return out;
}

// names[i] belongs to values[i]. Earlier contents of both vectors are dropped, and the
// 127-character limit of AttributeLine is not applied.
void WriterPairs(int pairs, std::vector<std::string>& names, std::vector<std::string>& values) {
  Random r(0x3717E);
  names.clear();
  values.clear();
  names.reserve(static_cast<size_t>(pairs));
  values.reserve(static_cast<size_t>(pairs));
  for (int i = 0; i < pairs; ++i) {
    names.push_back(Name(r));
    values.push_back(Value(r));
  }
}

std::string LongPath(bool nonAscii) {
  std::string path = nonAscii ? "C:\\Données" : "C:\\Donnees";
  char component[8];
  for (int i = 0; i < kLongPathSlashes; ++i) {
    // i = 0 gives "/b000" followed by a backslash and x, i = 1 gives "/d001". The remainder by
    // 1000 keeps three digits, so a component always fits its buffer.
    std::snprintf(component, sizeof component, "/%c%03d", i % 7 == 0 ? 'b' : 'd', i % 1000);
    path += component;
    if (i % 7 == 0) path += "\\x";
  }
  return path;
}

std::string AttributesPath(const std::string& dir) { return dir + "/attributes.txt"; }
std::string AxisPath(const std::string& dir) { return dir + "/axis.txt"; }
// The size is part of the name, so tables of different sizes lie side by side in one folder.
std::string CorrespondencePath(const std::string& dir, int keys) {
  return dir + "/correspondence-" + std::to_string(keys) + ".txt";
}

bool WriteStandardSet(const std::string& dir) {
  if (WriteAttributesFile(AttributesPath(dir), kAttributeLines).lines != kAttributeLines)
    return false;
  if (WriteAxisFile(AxisPath(dir), kAxisSystems) != kAxisSystems) return false;
  for (int keys : kLoadSizes) WriteCorrespondenceFile(CorrespondencePath(dir, keys), keys);
  // Sizes that are also in kLoadSizes are written again with the same content, because the seeds
  // are fixed.
  for (int keys : kTableSizes) WriteCorrespondenceFile(CorrespondencePath(dir, keys), keys);
  return true;
}

}  // namespace qorvri::bench
