/// @file
/// QORMisc: services for the exchange text files (attributes, axis systems, external
/// properties) and for attribute names. Every member is static; the class holds no data.
#pragma once

#include "QORUnicodeString.h"
#include "QORVriToolsExport.h"
#include "QORVriToolsStatus.h"

/// No exception leaves a member. When memory runs out or a host call fails by throwing,
/// each member gives the failure form written at its declaration.
///
/// Threads: every member may be called from any number of threads at once. Nothing a
/// member does is seen by other threads of the process: the numeric locale is switched
/// for the calling thread alone. Callers share only what the members document as
/// process-wide (the correspondence table, the axis name mode, the external properties
/// file); the arguments of one call are the caller's own and are not guarded.
class QORVRITOOLS_API QORMisc {
 public:
  /// Copies nothing (the class holds no data) and returns *this.
  QORMisc& operator=(const QORMisc& other);

  /// Reduces name to the text after its last backslash and maps that base name through
  /// the correspondence table, matched without regard to letter case. The table is
  /// loaded once per process from the file that TALVEXATTRIBUTECORRESPONDENCE names (a
  /// line longer than 127 characters is skipped; a read error ends the load).
  /// output becomes the target name, or the base name when there is no entry. name and
  /// output may be the same string. Out of memory, output becomes empty (a string that is
  /// both keeps the name). Threads
  /// that make the first call at the same time wait for the one load; every later call
  /// only reads the table.
  static void QORGetNameCorrespondence(QORUnicodeString& name, QORUnicodeString& output);

  /// output becomes name without one enclosing pair of back-quotes; a name of fewer than
  /// three characters, or not back-quoted at both ends, is copied unchanged. name and
  /// output may be the same string. Out of memory, output becomes empty (a string that is
  /// both keeps the name).
  static void StripBackQuotes(QORUnicodeString& name, QORUnicodeString& output);

  /// Reads the block between "**attributes" and "**endattributes" of an attributes file;
  /// each block line is split at its last tab into a name and a value. Both lists are
  /// emptied first. Status (qorvri::text::AttributesStatus): kAttributesRead (0) every
  /// block line gave a pair; kAttributesNoPath (1) empty or unresolvable path;
  /// kAttributesIncomplete (1) no block, an empty block (lists empty) or a line without a
  /// tab (lists hold the other pairs); kAttributesUnreadable (2) the file cannot be
  /// opened or read; kAttributesFormatError (3) format error, a block line longer than
  /// 127 characters included, or memory ran out (lists empty).
  static int GetListOfAttributes(const QORUnicodeString& path, QORListValQORUnicodeString& names,
                                 QORListValQORUnicodeString& values);

  /// Reads an axis-system file into one heap record of twelve doubles per axis.
  ///
  /// The records (release each with delete[]) are appended to axes; count is their
  /// number. With a names list, the names of name lines are collected once the process's
  /// name mode is on. The mode is decided once per process, by the first name line (on)
  /// or "**endaxis" (off) that any call meets; calls running at that moment follow that
  /// one decision.
  ///
  /// An empty path returns kAxisNoPath (1) and touches nothing. Otherwise as the narrow
  /// overload.
  static int GetAxis(const QORUnicodeString& path, int& count, QORRawCollPV& axes,
                     QORListValQORUnicodeString* names);

  /// Reads the axis-system file at path, as the overload above, and returns its status.
  ///
  /// The outputs are emptied first (records of an earlier call are not released).
  ///
  /// Status (qorvri::text::AxisStatus): kAxisRead (0) read to the end; kAxisNoPath (1)
  /// null or unresolvable path; kAxisUnreadable (2) the file cannot be opened or read
  /// (count 0, lists empty); kAxisFormatError (3) format error (a line longer than 127
  /// characters or a number longer than 31 inside an axis included); kAxisNoMemory (4)
  /// out of memory (count 0, records released; names read so far stay).
  ///
  /// A number is the token's leading decimal number with "." as separator, in every
  /// locale; a token without one gives a quiet NaN. While the call runs, the calling
  /// thread's numeric locale is "English" (on POSIX systems, which have none of that
  /// name, "C"); no other thread sees a change, and the calling thread's setting is the
  /// same after the call as before it.
  static int GetAxis(const char* path, int& count, QORRawCollPV& axes,
                     QORListValQORUnicodeString* names);

  /// Writes the pairs of names and values to "ExternalProperties.txt" and sets path to it.
  ///
  /// The file is written anew in the host's temporary directory (else in QORTemp), one
  /// "name<TAB>value" line per pair. path is the joined, unresolved path on success and
  /// "" after every failure.
  ///
  /// Status (qorvri::text::ExtPropsStatus): kExtPropsWritten (0) written;
  /// kExtPropsCannotWrite (5) the file could not be opened, written or closed, or memory
  /// ran out once the file was open; kExtPropsNothingToWrite (6) the names list is empty,
  /// the lists differ in size, the path cannot be resolved or memory ran out before the
  /// file was opened.
  ///
  /// On POSIX systems the name is written only when it is absent (it is then created
  /// with mode 0600) or names a regular file of the effective user with a single link; a
  /// symbolic link (never followed), a FIFO, a device, a directory, a hard link or
  /// another user's file gives 5 and is left as it was.
  ///
  /// The file name is fixed, so every call writes the same file: calls in this process
  /// are serialised, and each call's file is whole when it returns, but what a caller
  /// reads there later is the file of the last call made by any thread (or by another
  /// process, which nothing serialises with).
  static int CreateExtPropFile(const QORListValQORUnicodeString& names,
                               const QORListValQORUnicodeString& values, QORUnicodeString& path);

 private:
  /// The lines of the attributes block of the file at path, as strdup copies that the
  /// caller frees. Status: kAttributesRead, kAttributesNoPath null or unresolvable path,
  /// kAttributesUnreadable cannot open or read (lines empty), kAttributesFormatError
  /// format error or no memory for a copy (the lines collected before it stay in lines).
  static int GetAttributesAsList(const char* path, QORRawCollPV& lines);
};
