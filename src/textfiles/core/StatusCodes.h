// The status codes of the exchange text file services, one enumeration per service,
// with the values their callers have always been given. Shared by the library, the
// diagnostics library and the command-line tool, so that a number means one thing.
#pragma once

namespace qorvri::text {

// QORMisc::GetListOfAttributes.
enum AttributesStatus : int {
  kAttributesRead = 0,         // every block line gave a name and value pair
  kAttributesIncomplete = 1,   // no path or file name, no block, an empty block, or a
                               // block line without a tab (the other pairs are kept)
  kAttributesUnreadable = 2,   // the file cannot be opened or read
  kAttributesFormatError = 3,  // broken block structure, an over-long line, no memory
};

// What a block read to its end gives: kAttributesIncomplete when it held no line or a
// line without a tab, else kAttributesRead.
constexpr AttributesStatus AttributesBlockStatus(int lines, int pairs) noexcept {
  return lines == 0 || pairs < lines ? kAttributesIncomplete : kAttributesRead;
}

// QORMisc::GetAxis.
enum AxisStatus : int {
  kAxisRead = 0,         // read to the end
  kAxisNoPath = 1,       // empty, null or unresolvable path
  kAxisUnreadable = 2,   // the file cannot be opened or read
  kAxisFormatError = 3,  // a format error, over-long lines and numbers included
  kAxisNoMemory = 4,     // memory ran out
};

// QORMisc::CreateExtPropFile.
enum ExtPropsStatus : int {
  kExtPropsWritten = 0,
  kExtPropsCannotWrite = 5,     // the file could not be opened, written or closed
  kExtPropsNothingToWrite = 6,  // no pair, lists of different sizes, no path
};

// The diagnosis of a correspondence file (the table itself has no status).
enum CorrespondenceStatus : int {
  kCorrespondenceRead = 0,
  kCorrespondenceNoPath = 1,
  kCorrespondenceUnreadable = 2,
};

// The name-collection switch of the axis reader: undecided until the first name line
// (on) or "**endaxis" (off) a call meets.
enum AxisNameMode : int {
  kNameModeUndecided = -1,
  kNameModeOff = 0,
  kNameModeOn = 1,
};

}  // namespace qorvri::text
