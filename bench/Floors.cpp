// The raw floors of the benchmarks.
#include "Floors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qorvri::bench {
namespace {

// Closes the file on each return path of the readers. The result of fclose is dropped, as nothing
// was written.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads one line into buf (room for 127 characters, the line end and the zero) and
// cuts its line end; false at end of file.
bool ReadLine(std::FILE* f, char (&buf)[130]) {
  // fgets takes at most 129 characters here, so a longer line arrives in pieces over several
  // calls.
  if (std::fgets(buf, sizeof buf, f) == nullptr) return false;
  size_t n = std::strlen(buf);
  // The line feed has to go first, because a carriage return is only the last character once it is
  // cut: five characters "abc", CR, LF become three.
  if (n > 0 && buf[n - 1] == '\n') buf[--n] = '\0';
  if (n > 0 && buf[n - 1] == '\r') buf[--n] = '\0';
  return true;
}

}  // namespace

// ok becomes true only at an end marker that follows a start marker; a file that stops inside the
// block keeps its counts but not ok.
FloorResult ReadAttributesBare(const char* path) {
  FloorResult result;
  File f(std::fopen(path, "r"));
  if (!f) return result;
  char line[130];
  bool inBlock = false;
  while (ReadLine(f.get(), line)) {
    if (std::strcmp(line, "**attributes") == 0) {
      inBlock = true;
    } else if (std::strcmp(line, "**endattributes") == 0) {
      result.ok = inBlock;
      return result;
    } else if (inBlock) {
      char* tab = std::strrchr(line, '\t');
      if (tab == nullptr) continue;
      *tab = '\0';
      ++result.records;
      // Adds the lengths of name and value without the split tab, the same measure as
      // AttributesStats::textBytes. "Mass", tab, "Alt", tab, "Yes" adds 8 + 3.
      result.checksum +=
          static_cast<double>(tab - line) + static_cast<double>(std::strlen(tab + 1));
    }
  }
  return result;
}

// Pairs are appended and the vectors are not cleared, while records counts this call's pairs only.
FloorResult ReadAttributesToStrings(const char* path, std::vector<std::string>& names,
                                    std::vector<std::string>& values) {
  FloorResult result;
  File f(std::fopen(path, "r"));
  if (!f) return result;
  char line[130];
  bool inBlock = false;
  while (ReadLine(f.get(), line)) {
    if (std::strcmp(line, "**attributes") == 0) {
      inBlock = true;
    } else if (std::strcmp(line, "**endattributes") == 0) {
      result.ok = inBlock;
      return result;
    } else if (inBlock) {
      char* tab = std::strrchr(line, '\t');
      if (tab == nullptr) continue;
      // Built from the range up to the tab, so the line needs no zero written into it.
      names.emplace_back(line, tab);
      values.emplace_back(tab + 1);
      ++result.records;
    }
  }
  return result;
}

FloorResult ReadAxisBare(const char* path) {
  FloorResult result;
  File f(std::fopen(path, "r"));
  if (!f) return result;
  char line[130];
  bool inAxis = false;
  while (ReadLine(f.get(), line)) {
    if (std::strcmp(line, "**axis") == 0) {
      // A second start marker before the end marker leaves ok false.
      if (inAxis) return result;
      double record[12];
      char token[32];
      for (double& value : record) {
        // %s skips blanks, tabs and line ends alike, so one loop reads all the layouts
        // WriteAxisFile produces. The width of 31 leaves room for the zero.
        if (std::fscanf(f.get(), "%31s", token) != 1) return result;
        value = std::strtod(token, nullptr);
      }
      // fscanf stops in front of the line end after the twelfth number. This call consumes it and
      // rejects the axis if more text follows.
      if (!ReadLine(f.get(), line) || line[0] != '\0') return result;
      for (double value : record) result.checksum += value;
      ++result.records;
      inAxis = true;
    } else if (std::strcmp(line, "**endaxis") == 0) {
      if (!inAxis) return result;
      inAxis = false;
    } else if (std::strncmp(line, "name\t", 5) == 0) {
      // The comparison has proved that there is a tab, so strrchr cannot return null. "Axis
      // System.1" adds 13.
      result.checksum += static_cast<double>(std::strlen(std::strrchr(line, '\t') + 1));
    } else if (inAxis) {
      // Unknown lines, empty ones included, are errors inside an axis but are passed over outside
      // it.
      return result;
    }
  }
  result.ok = !inAxis;
  return result;
}

bool WriteFloor(const char* path, const std::vector<std::string>& names,
                const std::vector<std::string>& values) {
  std::FILE* f = std::fopen(path, "w");
  if (f == nullptr) return false;
  bool ok = true;
  for (size_t i = 0; ok && i < names.size(); ++i)
    ok = std::fprintf(f, "%s\t%s\n", names[i].c_str(), values[i].c_str()) >= 0 &&
         std::fflush(f) == 0;
  // fclose stands first so that the file is closed even when a write has failed.
  return std::fclose(f) == 0 && ok;
}

// A file that cannot be opened leaves the table empty, with Size() 0. Two spaces, "Mass_1", tab, "
// Mass 1  " gives the key "MASS_1" and the target "Mass 1".
LookupFloor::LookupFloor(const char* correspondencePath) {
  File f(std::fopen(correspondencePath, "r"));
  if (!f) return;
  char line[130];
  while (ReadLine(f.get(), line)) {
    char* begin = line;
    while (*begin == ' ') ++begin;
    char* tab = std::strchr(begin, '\t');
    if (tab == nullptr || tab == begin) continue;
    *tab = '\0';
    std::string key = begin;
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    std::string target = tab + 1;
    // For a target of spaces only, nothing is found and the whole string is erased; the next line
    // then works on an empty string.
    target.erase(0, target.find_first_not_of(' '));
    target.erase(target.find_last_not_of(' ') + 1);
    _keys.push_back(std::move(key));
    _targets.push_back(std::move(target));
  }
  // The index holds views into the strings of _keys, so it is built only after the last push_back:
  // a growing vector moves its strings and would leave the views dangling. _keys must not change
  // afterwards.
  _index.reserve(_keys.size());
  for (size_t i = 0; i < _keys.size(); ++i) _index.emplace(_keys[i], i);  // first one wins
}

// "ENG\mass_1" is searched as "MASS_1". At most 128 characters of the base name are used, for the
// search and for the answer alike.
void LookupFloor::Lookup(const char* name, std::string& out) const {
  const char* slash = std::strrchr(name, '\\');
  const char* base = slash == nullptr ? name : slash + 1;
  char upper[128];
  size_t n = 0;
  for (; base[n] != '\0' && n < sizeof upper; ++n) {
    const char c = base[n];
    upper[n] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
  }
  // The view carries its length, so upper needs no terminating zero and no string is allocated for
  // the search.
  const auto it = _index.find(std::string_view(upper, n));
  // A name without an entry comes back without its directory but in its own case.
  if (it == _index.end())
    out.assign(base, n);
  else
    out = _targets[it->second];
}

}  // namespace qorvri::bench
