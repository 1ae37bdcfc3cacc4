// The attributes file reader: the block's lines, then their name and value pairs.
#include <cstdlib>
#include <cstring>
#include <new>

#include "Empty.h"
#include "QORMisc.h"
#include "core/AttributesScan.h"
#include "core/ResolvedFile.h"

namespace {

using namespace qorvri::text;

// Copies n bytes, at least 1 and at most kMaxLineLength + 1, in words that overlap at
// the end instead of a call: a line of the block is short, and most are copied in one
// to three moves.
inline void CopyShort(char* to, const char* from, std::size_t n) noexcept {
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// A malloc'ed copy of the line and its zero, as strdup makes it; the length is known
// already, and is at most kMaxLineLength.
char* DuplicateLine(const char* line, std::size_t length) noexcept {
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy != nullptr) CopyShort(copy, line, length + 1);
  return copy;
}

// Keeps each block line as a malloc'ed copy in the caller's list. A class of its own,
// not an AttributeLineSink, so that the scan's call of OnLine is inlined.
class CopyingSink final {
 public:
  explicit CopyingSink(QORRawCollPV& lines) : _lines(lines) {}
  bool OnLine(const char* line, std::size_t length, long /*lineNumber*/) noexcept {
    char* copy = DuplicateLine(line, length);
    if (copy == nullptr) return false;
    try {
      _lines.Append(copy);
      return true;
    } catch (...) {
      std::free(copy);
      return false;
    }
  }

 private:
  QORRawCollPV& _lines;
};

// Frees the copies from entry `from` on and empties the list.
void FreeLines(QORRawCollPV& lines, int from = 1) noexcept {
  try {
    for (int i = from, n = lines.Size(); i <= n; ++i) std::free(lines[i]);
    lines.RemoveAll(QORCollec::ReleaseMemory);
  } catch (...) {
    // The host list failed while being emptied: what it still points to is lost, which
    // is better than a second free.
  }
}

// Owns the block lines of one GetListOfAttributes call: the loop frees each copy it
// has split, the owner those it did not reach, on every path.
struct LineCopies {
  QORRawCollPV lines{0};
  int split = 0;  // entries 1..split are freed already
  ~LineCopies() { FreeLines(lines, split + 1); }
};

}  // namespace

int QORMisc::GetAttributesAsList(const char* path, QORRawCollPV& lines) {
  try {
    lines.RemoveAll(QORCollec::ReleaseMemory);
  } catch (...) {
    return kAttributesFormatError;  // as for a copy that cannot be made
  }
  qorvri::FilePtr file;
  if (const int status = StatusOf(OpenResolvedForReading(path, file)); status != kOpened)
    return status;
  LineReader reader(file.get());
  CopyingSink sink(lines);
  const ScanStop stop = ScanAttributesUnobserved(reader, sink);
  // A file that cannot be read is one that cannot be opened: nothing of it is handed out.
  if (stop.status == kScanReadError) FreeLines(lines);
  return stop.status;
}

int QORMisc::GetListOfAttributes(const QORUnicodeString& path, QORListValQORUnicodeString& names,
                                 QORListValQORUnicodeString& values) {
  try {
    names.RemoveAll(QORCollec::ReleaseMemory);
    values.RemoveAll(QORCollec::ReleaseMemory);
    if (path.GetLengthInChar() == 0) return kAttributesNoPath;
    LineCopies copies;
    int status = GetAttributesAsList(path.ConvertToChar(), copies.lines);
    const int count = copies.lines.Size();
    int pairs = 0;
    if (status == kAttributesRead) {
      for (int i = 1; i <= count; ++i) {
        char* line = static_cast<char*>(copies.lines[i]);
        char* tab = std::strrchr(line, '\t');
        if (tab != nullptr) {
          *tab = '\0';
          names.Append(QORUnicodeString(line));
          values.Append(QORUnicodeString(tab + 1));
          ++pairs;
        }
        // Each copy goes as soon as it is split, so that the heap can hand its block to
        // the strings that follow; the owner frees the rest on every path.
        std::free(line);
        copies.split = i;
      }
      status = AttributesBlockStatus(count, pairs);
    }
    return status;
  } catch (...) {
    // A host string or list ran out of memory: the pairs are incomplete, so none stay.
    qorvri::Empty(names, QORCollec::ReleaseMemory);
    qorvri::Empty(values, QORCollec::ReleaseMemory);
    return kAttributesFormatError;
  }
}
