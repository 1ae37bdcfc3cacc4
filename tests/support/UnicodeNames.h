// Folder and file names in the scripts people name their files in, for the tests that
// every file service takes them on every platform.
#pragma once

#include <ostream>
#include <string>

namespace qorvri::test {

struct UnicodeName {
  const char* script;
  std::string directory;
  std::string file;  // without extension
};

inline std::ostream& operator<<(std::ostream& out, const UnicodeName& name) {
  return out << name.script;
}

// Each row puts its script in both the folder's and the file's name.
inline const UnicodeName kUnicodeNames[] = {
    {"Cyrillic", "папка", "деталь"},
    {"Greek", "φάκελος", "εξάρτημα"},
    {"CJK", "図面フォルダ", "部品図"},
    {"Emoji", "🔩 bolts", "bolt 🔩"},  // outside the Basic Multilingual Plane
    {"Latin1", "Café", "äfile"},
    {"Spaces", "my parts", "a part file"},
};

// gtest's name of a row.
struct ScriptName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.script;
  }
};

}  // namespace qorvri::test
