/// @file
/// The statuses of the file services, by name: what QORMisc's readers and writer return
/// and what the diagnostics library reports. The numbers are those the services have
/// always returned; callers compare against them, so a value here never changes.
#pragma once

namespace qorvri::text {

/// What every reader returns when it could not open its file: the path gave no file
/// name, or the file named cannot be opened or read. The readers' own enumerations
/// below take these values from here, so the three agree by construction.
enum OpenStatus : int {
  kOpened = 0,      ///< the file is open; the reader goes on
  kNoPath = 1,      ///< null, empty or unresolvable path
  kUnreadable = 2,  ///< the file cannot be opened or read
};

/// QORMisc::GetListOfAttributes.
enum AttributesStatus : int {
  kAttributesRead = kOpened,            ///< every block line gave a name and value pair
  kAttributesNoPath = kNoPath,          ///< null, empty or unresolvable path
  kAttributesIncomplete = 1,            ///< no block, an empty block, or a block line
                                        ///< without a tab (the other pairs are kept)
  kAttributesUnreadable = kUnreadable,  ///< the file cannot be opened or read
  kAttributesFormatError = 3,           ///< broken block structure, an over-long line,
                                        ///< no memory
};

/// QORMisc::GetAxis.
enum AxisStatus : int {
  kAxisRead = kOpened,            ///< read to the end
  kAxisNoPath = kNoPath,          ///< null, empty or unresolvable path
  kAxisUnreadable = kUnreadable,  ///< the file cannot be opened or read
  kAxisFormatError = 3,           ///< a format error, over-long lines and numbers included
  kAxisNoMemory = 4,              ///< memory ran out
};

/// QORMisc::CreateExtPropFile.
enum ExtPropsStatus : int {
  kExtPropsWritten = 0,
  kExtPropsCannotWrite = 5,     ///< the file could not be opened, written or closed
  kExtPropsNothingToWrite = 6,  ///< no pair, lists of different sizes, no path
};

/// The diagnosis of a correspondence file (the table itself has no status).
enum CorrespondenceStatus : int {
  kCorrespondenceRead = kOpened,
  kCorrespondenceNoPath = kNoPath,
  kCorrespondenceUnreadable = kUnreadable,
};

/// The diagnosis of a file whose kind cannot be told (QORCheckTextFile).
enum KindStatus : int {
  kKindUnknown = 3,
};

}  // namespace qorvri::text
