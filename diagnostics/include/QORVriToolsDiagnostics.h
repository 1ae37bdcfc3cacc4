/// @file
/// Diagnostics of the exchange text files, for the command-line tool: the status the
/// library's reader gives a file, where and why reading stopped, and what was read
/// without a word although it is likely a mistake. A library of its own
/// (QORVriToolsDiagnostics), built from the same scanning code as QORVriTools, so that
/// nothing is added to the exported surface the host sees.
#pragma once

#include "QORVriToolsStatus.h"

#if defined(_WIN32)
#  if defined(QORVRIDIAG_BUILD)
#    define QORVRIDIAG_API __declspec(dllexport)
#  else
#    define QORVRIDIAG_API __declspec(dllimport)
#  endif
#else
/// Marks what the diagnostics library exports: dllexport while building it, dllimport
/// for its users; default visibility elsewhere.
#  define QORVRIDIAG_API __attribute__((visibility("default")))
#endif

extern "C" {

/// The kinds of exchange text file.
enum QORTextFileKind {
  QOR_TEXT_UNKNOWN = 0,  ///< to QORCheckTextFile: tell the kind from the content
  QOR_TEXT_ATTRIBUTES = 1,
  QOR_TEXT_AXIS = 2,
  QOR_TEXT_CORRESPONDENCE = 3
};

/// The severity of a problem. A note is no problem of the file: it says what the check
/// decided (the kind it read the file as, and why) and counts neither as an error nor as
/// a warning.
enum QORTextProblemSeverity {
  QOR_PROBLEM_WARNING = 0,
  QOR_PROBLEM_ERROR = 1,
  QOR_PROBLEM_NOTE = 2
};

/// What a diagnosis found. Every diagnosis fills all fields.
struct QORTextDiagnosis {
  /// The status the library's reader returns for the file (QORVriToolsStatus.h names
  /// them): GetListOfAttributes for an attributes file (qorvri::text::AttributesStatus),
  /// GetAxis (in a process whose name switch is still undecided) for an axis-system file
  /// (AxisStatus); for a correspondence file kCorrespondenceRead (0) when it was read to
  /// its end, kCorrespondenceNoPath (1) when the path gives no file name,
  /// kCorrespondenceUnreadable (2) when it cannot be opened or read. A file whose kind
  /// cannot be told gives kKindUnknown (3). A file may have errors with status 0
  /// (UTF-16 text read as an axis-system file gives no axis and status 0): errors, not
  /// status, say whether it is clean.
  int status;
  /// The line (from 1) and column (from 1, in bytes) the reason refers to; 0 when there
  /// is none (the file as a whole), and the column 1 when the whole line is meant.
  ///@{
  long line;
  long column;
  ///@}
  /// A short fixed name of the reason ("second-start", "cannot-open"); "" without error.
  char code[32];
  /// Why, in words a person can act on ("a second \"**attributes\" inside the block",
  /// "cannot open: No such file or directory"): the error that gives the status, or with
  /// status 0 the first error; "" when there is none. Where the first thing wrong stands
  /// before the place the reader stopped (a marker read as a number), line and reason
  /// name that first thing.
  char reason[160];
  /// Attributes: lines of the block. Axes: records read. Correspondence: entries.
  int items;
  /// Axes: name lines met (the library collects them only while its name switch is on).
  /// Correspondence: over-long lines skipped.
  int extra;
  /// Warnings handed to the sink (or that would have been, without one).
  int warnings;
  /// The kind the file was read as.
  int kind;
  /// The C library's error number of a failed open or read; 0 otherwise.
  int system_error;
  /// Errors found, each once: the one of the status, and those found after it (the
  /// diagnosis goes on where the reader stopped, at the next line or marker).
  int errors;
};

/// A problem: an error, or a warning of something the reader takes without a word that
/// is likely a mistake (a token that is not a number, "0,5" read as 0, a marker with a
/// blank after it). Valid during the call of the sink only.
struct QORTextProblem {
  long line;           ///< from 1; 0 for the file as a whole
  long column;         ///< from 1, in bytes; 0 with line 0
  const char* code;    ///< a short fixed name, as QORTextDiagnosis::code
  const char* reason;  ///< in words, as QORTextDiagnosis::reason
  int severity;        ///< QOR_PROBLEM_WARNING, QOR_PROBLEM_ERROR or QOR_PROBLEM_NOTE
};
/// Receives each problem, with the context given to QORCheckTextFile.
typedef void (*QORTextProblemSink)(const QORTextProblem* problem, void* context);

/// Each diagnosis passes path through the host's path-resolution rule, as the library
/// does, and reads the whole file once. It returns out->status; with a null out it
/// returns -1 and reads nothing.
///@{
QORVRIDIAG_API int QORDiagnoseAttributesFile(const char* path, QORTextDiagnosis* out);
QORVRIDIAG_API int QORDiagnoseAxisFile(const char* path, QORTextDiagnosis* out);
QORVRIDIAG_API int QORDiagnoseCorrespondenceFile(const char* path, QORTextDiagnosis* out);
///@}

/// Reads path as kind (QOR_TEXT_UNKNOWN: as the kind its content shows, see
/// QORGuessTextFileKind; when its first 8192 bytes show none and the file can be read
/// again from its start, as the rest of it shows) and fills out as the diagnoses above
/// do. Every problem, errors and warnings, goes to sink (which may be null) once the
/// file is read, in line and column order, each once; a file that cannot be opened or
/// read gives one error of line 0. Content that no reader takes as text is an error
/// whatever kind is asked: UTF-16 (a byte-order mark), lines that end with a carriage
/// return alone, and binary data (NUL bytes, or many control characters, in a file
/// without a marker line). A kind told from the content comes first, as a note of line
/// 0 with the code "kind-from-content" that says what told it. Content that shows
/// another kind than the one asked (a marker line of another kind) is an error,
/// "kind-mismatch".
QORVRIDIAG_API int QORCheckTextFile(const char* path, int kind, QORTextDiagnosis* out,
                                    QORTextProblemSink sink, void* context);

/// QORCheckTextFile with the tolerance of the frame judgement (QORJudgeFrame) that every
/// axis system of an axis-system file gets: each flaw of a frame is a warning on the
/// line of its "**axis", coded as QORFrameFlawCode names it. A tolerance that is negative
/// or not finite is QOR_FRAME_DEFAULT_TOLERANCE, as QORCheckTextFile takes it.
QORVRIDIAG_API int QORCheckTextFileWithTolerance(const char* path, int kind, double frameTolerance,
                                                 QORTextDiagnosis* out, QORTextProblemSink sink,
                                                 void* context);

/// The kind a file's content shows in its first 8192 bytes: the first marker line (or a
/// line that is one but for a byte-order mark, blanks or case) decides between
/// attributes and axis system; a file without one is an axis-system file when it has a
/// name line and a correspondence file when it has a line that gives an entry (text, a
/// tab, text). QOR_TEXT_UNKNOWN when nothing tells (an empty file, words without a tab,
/// UTF-16 or binary data), and -1 when the file cannot be opened or read.
QORVRIDIAG_API int QORGuessTextFileKind(const char* path);

/// The judgement of one frame (the twelve numbers of an axis record: origin, X, Y and Z
/// direction, in file order), in one place, so that every picture of the tool and every
/// report of `qorvri check` say the same of it. A frame is sound when its numbers are
/// finite and its three directions have length 1, are at right angles to one another and
/// make a right-handed system (X x Y points along Z), each within a tolerance.
///
/// The flaws, as bits of QORFrameJudgement::flaws.
enum QORFrameFlaw {
  QOR_FRAME_NOT_FINITE = 1,         ///< a number is not finite (NaN, infinity)
  QOR_FRAME_ZERO_DIRECTION = 2,     ///< a direction of length 0, within the tolerance
  QOR_FRAME_NOT_UNIT = 4,           ///< a direction whose length is not 1
  QOR_FRAME_NOT_PERPENDICULAR = 8,  ///< two directions not at right angles
  QOR_FRAME_FLAT = 16,              ///< the three directions lie in one plane: no handedness
  QOR_FRAME_LEFT_HANDED = 32        ///< X x Y points against Z
};

/// The tolerance QORJudgeFrame takes for a tolerance that is not finite or negative: a
/// length may differ from 1 and a cosine from 0 by this much; a length not above it is
/// 0, and a frame whose handedness (below) is not beyond it is flat. It takes directions
/// written with four decimals (0.7071) for unit directions.
#define QOR_FRAME_DEFAULT_TOLERANCE 1e-4

/// What QORJudgeFrame measured, so that a message can quote it. Directions are indexed
/// 0 (X), 1 (Y), 2 (Z); pairs 0 (X and Y), 1 (Y and Z), 2 (Z and X). What could not be
/// measured (a direction with a number that is not finite; an angle or the handedness of
/// a zero direction) is NaN.
struct QORFrameJudgement {
  /// The flaws found, QORFrameFlaw bits; 0 for a sound frame.
  unsigned flaws;
  /// The tolerance used.
  double tolerance;
  /// Bit i set: number i (0 to 11, in file order) is not finite.
  unsigned not_finite;
  /// Bit d set: direction d has length 0 (not more than the tolerance).
  unsigned zero;
  /// Bit d set: direction d has a length that differs from 1 by more than the tolerance
  /// (a zero direction is not counted here).
  unsigned not_unit;
  /// Bit p set: the directions of pair p have a cosine beyond the tolerance.
  unsigned not_perpendicular;
  /// The length of each direction.
  double length[3];
  /// The cosine of the angle of each pair.
  double cosine[3];
  /// The angle of each pair in degrees, 0 to 180.
  double angle[3];
  /// (X x Y) . Z of the directions scaled to length 1: +1 for a right-handed frame of
  /// perpendicular directions, -1 for a left-handed one, 0 for a flat one.
  double handedness;
};

/// Judges the frame of numbers (twelve numbers, not null) with tolerance (QOR_FRAME_
/// DEFAULT_TOLERANCE when it is negative or not finite), fills *out and returns its
/// flaws; -1 when numbers or out is null. Never fails otherwise, for any numbers.
QORVRIDIAG_API int QORJudgeFrame(const double* numbers, double tolerance, QORFrameJudgement* out);

/// A short fixed name of one flaw ("frame-not-unit"), "" for a value that is not one
/// QORFrameFlaw.
QORVRIDIAG_API const char* QORFrameFlawCode(int flaw);

/// Says in words what judgement measured of one flaw ("X has length 2, Z has length 0.5:
/// not 1"), with the measured values, into text (size bytes, always terminated); the
/// length of the whole sentence, or 0 when judgement does not have that flaw (text is
/// then "").
QORVRIDIAG_API int QORDescribeFrameFlaw(const QORFrameJudgement* judgement, int flaw, char* text,
                                        int size);

/// A rule of the checks: a code a diagnosis can give, what it means to a translator, and
/// an example that gives it and one that does not. The examples are file contents with
/// "\t" for a tab, "\r" for a carriage return, "\xHH" for any byte and "\{N:C}" for N
/// times the character C; any other backslash stands for itself; a line feed ends a line.
struct QORTextRule {
  const char* code;     ///< the problem's code ("second-start")
  const char* name;     ///< a short name, a few words
  const char* level;    ///< its level where nothing else is said: "error", "warning", "note"
  const char* kinds;    ///< the kinds of file it is given for ("attributes", "any", ...)
  const char* summary;  ///< one line: what it finds
  const char* why;      ///< why it matters to a translator
  const char* failing;  ///< an example that gives it; null where no content can (cannot-open)
  int failingKind;      ///< the kind the failing example is read as (QOR_TEXT_UNKNOWN: told)
  const char* passing;  ///< the same mended, which does not give it; null with failing
  int passingKind;      ///< the kind the passing example is read as
};

/// Every rule, in a fixed order (by kind of file, then as a file is read); *count (when
/// count is not null) is set to their number. The table lives as long as the library.
QORVRIDIAG_API const QORTextRule* QORTextRules(int* count);

}  // extern "C"
