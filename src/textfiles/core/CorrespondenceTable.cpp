// The name correspondence table.
#include "CorrespondenceTable.h"

namespace qorvri::text {

CorrespondenceTable::CorrespondenceTable() = default;
CorrespondenceTable::~CorrespondenceTable() = default;

bool CorrespondenceTable::OnEntry(const QORUnicodeString& key, const QORUnicodeString& target,
                                  long /*lineNumber*/) noexcept {
  try {
    _correspondenceKeys.Append(key);
  } catch (...) {
    return false;
  }
  try {
    _correspondenceNames.Append(target);
  } catch (...) {
    return false;  // the key just added has no target; Find never gives it
  }
  ++_entries;
  if (_indexComplete) {
    try {
      _index.emplace(key.ConvertToChar(), _entries);  // an earlier equal key stays
    } catch (...) {
      _indexComplete = false;
    }
  }
  return true;
}

int CorrespondenceTable::Find(const QORUnicodeString& key) const noexcept {
  try {
    if (_indexComplete) {
      const auto found = _index.find(std::string(key.ConvertToChar()));
      if (found == _index.end()) return 0;
      // Equal strings have equal narrow forms; only a narrow form that stands for
      // more than one string makes the list search below necessary.
      if (_correspondenceKeys[found->second] == key) return found->second;
    }
    const int at = _correspondenceKeys.Locate(key, 1);
    return at <= _entries ? at : 0;
  } catch (...) {
    return 0;
  }
}

const QORUnicodeString& CorrespondenceTable::Target(int position) const {
  return _correspondenceNames[position];
}

}  // namespace qorvri::text
