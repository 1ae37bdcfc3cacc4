// The columns check reports count characters (Unicode code points), as SARIF's
// "unicodeCodePoints" says, while the diagnoses give byte columns: each file is read once
// more, forward only, to turn one into the other, holding no more of a line than the
// column asked for.
#pragma once

#include <string>

#include "SystemText.h"

namespace qorvri::tool {

class ColumnMap {
 public:
  // Reads path (a UTF-8 name) once a column needs it; a file that cannot be opened (a
  // logical path the host resolves) keeps byte columns.
  explicit ColumnMap(const std::string& path);

  // The character column of byte column column (from 1) of line (from 1): the code
  // points before it plus one, a byte that is not part of UTF-8 counting as one, as the
  // reports show it. Asked in line and column order; 0 and 1 stay as they are.
  long CharacterColumn(long line, long column);

 private:
  bool Next(char& c);  // the next byte of the file; false at its end
  bool Peek(char& c);

  std::string _path;
  bool _opened = false;
  File _file;
  long _line = 1;       // the line the position is in
  std::string _prefix;  // of that line, the bytes read so far
  bool _atEnd = false;  // the position is at the line feed that ends the line (unread)
  char _buffer[65536];
  std::size_t _size = 0, _at = 0;
};

}  // namespace qorvri::tool
