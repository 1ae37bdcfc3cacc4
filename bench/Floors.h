// The bare floors: the C library's own pace on the same files, keeping nothing (fgets,
// fscanf), and the floors of the writer and the lookup. The readers are judged against
// the same-work floors of SameWorkFloors.h; these show what the C library alone costs.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvri::bench {

// What a floor read saw, so that the work cannot be optimised away and can be
// compared with the library's result.
struct FloorResult {
  long records = 0;  // pairs or axes
  double checksum = 0;
  bool ok = false;
};

// fgets + strrchr: finds the attributes block and splits every line at its last tab.
FloorResult ReadAttributesBare(const char* path);

// The same scan, keeping each pair as two std::string in two std::vector: what plain
// C++ pays to hand a million pairs back, beside the floor that keeps nothing.
FloorResult ReadAttributesToStrings(const char* path, std::vector<std::string>& names,
                                    std::vector<std::string>& values);

// fgets for the marker and name lines, fscanf("%31s") + strtod for the numbers.
FloorResult ReadAxisBare(const char* path);

// fprintf of name, tab, value and line end, flushed after each line as the writer does.
bool WriteFloor(const char* path, const std::vector<std::string>& names,
                const std::vector<std::string>& values);

// A hashed table of upper-cased keys: base name after the last backslash, upper-cased
// into a stack buffer, one lookup, the target copied out.
class LookupFloor {
 public:
  explicit LookupFloor(const char* correspondencePath);
  size_t Size() const { return _targets.size(); }
  void Lookup(const char* name, std::string& out) const;

 private:
  std::vector<std::string> _keys;
  std::vector<std::string> _targets;
  std::unordered_map<std::string_view, size_t> _index;
};

}  // namespace qorvri::bench
