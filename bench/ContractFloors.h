// Same-work floors: the file services' contracts written the plainest way over the
// host's own types, every check the contract makes included, the same host calls and
// copies, and the same statuses. A ratio of the library to one of these is what the
// library's own code costs; bench/FloorsTest (tests/bench) holds each to the library's
// outputs, entry by entry and bit for bit.
#pragma once

#include <string_view>
#include <unordered_map>

#include "QORUnicodeString.h"

namespace qorvri::bench {

// GetListOfAttributes: the block's lines first kept as malloc'ed copies in a raw list
// (the contract's two-step read), then each copy split at its last tab into the two
// lists and freed. The statuses of the library: 1 for no path, no block, an empty block
// or a line without a tab; 2 for a file that cannot be opened or read; 3 for a second
// "**attributes", "**endattributes" before one, the end of the file inside the block or
// a line of the block longer than 127 characters (a longer line outside the block is
// passed over).
int AttributesFloor(const QORUnicodeString& path, QORListValQORUnicodeString& names,
                    QORListValQORUnicodeString& values);

// GetAxis: both outputs emptied first; the numeric locale switched to "C" for the read
// and put back; a new double[12] a record in the raw list, its numbers the whitespace-
// separated tokens after "**axis" on any number of lines of any length (a token longer
// than 31 characters is a format error; what does not begin with a digit, or a point
// and a digit, after one sign is not a number: "inf", "+-5"); the twelfth number ends
// its line (a blank after it is a format error). Name lines are collected once the
// process's switch is on: the first name line or "**endaxis" any call meets decides it
// (its own switch, apart from the library's). Records are released after a failed read,
// names too after a read error. Statuses as the library's.
int AxisFloor(const QORUnicodeString& path, int& count, QORRawCollPV& axes,
              QORListValQORUnicodeString* names);

// CreateExtPropFile: "ExternalProperties.txt" in the host's temporary directory (or
// QORTemp), through the same path resolution; one call at a time; opened as the library
// opens it (no symbolic link followed, no FIFO blocking, only this user's plain file with
// one link, emptied once known), one writev a line carried on after a short or
// interrupted write (each line goes out as it is written), the host's trace tested
// twice a pair. 0, 5 or 6 and the path as the library gives them.
int WriterFloor(const QORListValQORUnicodeString& names, const QORListValQORUnicodeString& values,
                QORUnicodeString& path);

// The correspondence table over the host's strings and lists, with an unordered_map
// from the narrow form of each key to its first position.
class CorrespondenceFloor {
 public:
  // The load as the contract makes it: the file named by TALVEXATTRIBUTECORRESPONDENCE
  // opened through the path resolution; lines of at most 127 characters (longer ones
  // skipped); for each a host string, Strip of its spaces only where its first or last
  // byte is one, FindPosition of the tab, SubString of key and target, Strip of the
  // target only where it begins or ends with a space, ToUpper of the key, an Append to
  // each list. false when there is no table.
  bool Load();
  // The obvious load (a reference, not a floor): fgets into a buffer of 128 and every
  // Strip made whether a space is there or not.
  bool LoadObvious(const char* path);
  // A lookup's host calls (SearchSubString of the backslash, SubString of the base name,
  // a copy of it upper-cased with ToUpper, the assignment of the answer) around one
  // probe of the map.
  void Lookup(const QORUnicodeString& name, QORUnicodeString& out) const;
  int Size() const { return _keys.Size(); }
  const QORUnicodeString& Key(int i) const { return _keys[i]; }
  const QORUnicodeString& Target(int i) const { return _targets[i]; }

 private:
  void Add(QORUnicodeString&& key, QORUnicodeString&& target);

  QORListValQORUnicodeString _keys;
  QORListValQORUnicodeString _targets;
  // Views of the keys' narrow forms: the list never moves an entry it holds.
  std::unordered_map<std::string_view, int> _index;
};

}  // namespace qorvri::bench
