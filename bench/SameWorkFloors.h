// Floors that do the library's work with the host's own string and list types: the
// same outputs, built the least costly way plain code knows. Against these, a ratio
// shows what the library's own code costs, whatever the host's strings cost.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "Floors.h"
#include "QORUnicodeString.h"

namespace qorvri::bench {

// Attributes built as GetListOfAttributes's declaration says: every block line first
// kept as a malloc'ed copy in a raw list (the two-step read through GetAttributesAsList),
// then each copy split at its last tab into the two host string lists and freed.
FloorResult ReadAttributesHostCopies(const char* path, QORListValQORUnicodeString& names,
                                     QORListValQORUnicodeString& values);

// The same lists built straight from the block, without the line copies: the gap to
// the row above is what the copies of the two-step read cost.
FloorResult ReadAttributesHostDirect(const char* path, QORListValQORUnicodeString& names,
                                     QORListValQORUnicodeString& values);

// Axis systems as the library hands them back: both lists emptied first (the records
// they pointed to are the caller's and already released), a new double[12] per axis in
// the raw list and every name in the string list; numbers converted with
// std::from_chars straight from the line.
FloorResult ReadAxisHost(const char* path, QORRawCollPV& axes, QORListValQORUnicodeString& names);

// The pairs of two host lists written as the writer writes them (one writev of name,
// tab, value and line feed a pair, straight to the file), with the host's trace tested
// twice a pair as the writer must; the trace is off.
bool WriteHostFloor(const char* path, const QORListValQORUnicodeString& names,
                    const QORListValQORUnicodeString& values);

// The correspondence table written the obvious way over the host's strings and lists.
// Load makes, for every line, the host calls the load makes (a host string of the
// line, Strip of its spaces, FindPosition of the tab string, SubString of key and
// target, Strip of the target, ToUpper of the key, an Append to each list) and keeps
// an unordered_map from the narrow form of each key to its first position. Lookup makes
// the host calls of a lookup (SearchSubString of the backslash, SubString of the base
// name, a copy of it upper-cased with ToUpper, the assignment of the answer) around one
// probe of that map.
class HostCorrespondenceFloor {
 public:
  // Lines are read with fgets into a buffer of 128; false when the file cannot be opened.
  bool Load(const char* path);
  void Lookup(const QORUnicodeString& name, QORUnicodeString& out) const;
  int Size() const { return _keys.Size(); }
  void Clear();

 private:
  QORListValQORUnicodeString _keys;
  QORListValQORUnicodeString _names;
  // Views of the keys' narrow forms: the list never moves an entry it holds.
  std::unordered_map<std::string_view, int> _index;
};

// Every slash of the path turned into a backslash in one pass over its narrow form,
// and the result assigned back once.
void ReplaceSlashesFloor(QORUnicodeString& path);

}  // namespace qorvri::bench
