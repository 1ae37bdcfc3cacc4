// The input files of the benchmarks: an attributes file, an axis-system file and name
// correspondence files, written into a folder with a fixed seed so that every run (and
// the Python script) reads the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qorvri::bench {

// Sizes of the standard set.
inline constexpr int kAttributeLines = 1000000;
inline constexpr int kAxisSystems = 100000;
inline constexpr int kWriterPairs = 100000;
inline constexpr int kTableSizes[] = {10, 1000, 10000, 1000000};
// Tables whose load is timed; the empty one gives the first call's fixed cost.
inline constexpr int kLoadSizes[] = {0, 1000, 10000, 100000, 1000000};
inline constexpr int kLongPathSlashes = 40000;

// What a written attributes file holds, for checking a reader's result.
struct AttributesStats {
  long lines = 0;      // block lines, all of them name, tab, value
  long textBytes = 0;  // bytes of all names and values, without terminators
};

// Writes an attributes file of `lines` block lines of realistic names and values
// (each line at most 127 characters), with a few header lines before the block.
AttributesStats WriteAttributesFile(const std::string& path, int lines);

// Writes an axis-system file of `systems` axes, their twelve numbers spread as real
// files spread them (one line of 12, three lines of 4, one a line), each with a name
// line before its end marker. Returns the number of axes written.
int WriteAxisFile(const std::string& path, int systems);

// The first `keys` entries of one key sequence, so that a small table is the start of
// a large one. Keys are unique when upper-cased.
std::vector<std::string> CorrespondenceKeys(int keys);

// Writes a correspondence file of `keys` entries: key, tab, target name.
void WriteCorrespondenceFile(const std::string& path, int keys);

// `count` names to look up in a table of `keys` entries, drawn from the whole table:
// directory, backslash, key in mixed case; every fourth one has no entry.
std::vector<std::string> LookupQueries(int keys, int count);

// Distinct names per lookup run: a few hundred, as one translator run meets, and
// thousands spread over the whole table, which no longer stay in the processor's
// caches.
inline constexpr int kQueriesHot = 256;
inline constexpr int kQueriesSpread = 4096;

// Names and values for the writer: `pairs` of each, as in an attributes file.
void WriterPairs(int pairs, std::vector<std::string>& names, std::vector<std::string>& values);

// A path of kLongPathSlashes components, each a slash and four characters, with
// backslashes among them; with nonAscii its first component is "Données".
std::string LongPath(bool nonAscii);

// Paths of the standard set inside dir.
std::string AttributesPath(const std::string& dir);
std::string AxisPath(const std::string& dir);
std::string CorrespondencePath(const std::string& dir, int keys);

// Writes the whole standard set into dir (which must exist); false on a write error.
bool WriteStandardSet(const std::string& dir);

}  // namespace qorvri::bench
