// Diagnostics of the exchange text files, for the command-line tool: the status the
// library's reader gives a file, and where and why reading stopped. A library of its
// own (QORVriToolsDiagnostics), built from the same scanning code as QORVriTools, so
// that nothing is added to the exported surface the host sees.
#pragma once

#if defined(_WIN32)
#  if defined(QORVRIDIAG_BUILD)
#    define QORVRIDIAG_API __declspec(dllexport)
#  else
#    define QORVRIDIAG_API __declspec(dllimport)
#  endif
#else
#  define QORVRIDIAG_API __attribute__((visibility("default")))
#endif

extern "C" {

// What a diagnosis found. Every diagnosis fills all fields.
struct QORTextDiagnosis {
  // The status the library's reader returns for the file: GetListOfAttributes for an
  // attributes file, GetAxis (in a process whose name switch is still undecided) for an
  // axis-system file; for a correspondence file 0 when it was read to its end, 1 when
  // the path gives no file name, 2 when it cannot be opened or read.
  int status;
  // The line (from 1) the reason refers to; 0 when there is none.
  long line;
  // Why, in words a person can act on ("a second \"**attributes\" inside the block",
  // "11 numbers before the end of the file", "longer than 127 characters"); "" when
  // status is 0.
  char reason[96];
  // Attributes: lines of the block. Axes: records read. Correspondence: entries.
  int items;
  // Axes: name lines met (the library collects them only while its name switch is on).
  // Correspondence: over-long lines skipped; line holds the first of them when the
  // status is 0.
  int extra;
};

// Each diagnosis passes path through the host's path-resolution rule, as the library
// does, and reads the whole file. It returns out->status; with a null out it returns -1
// and reads nothing.
QORVRIDIAG_API int QORDiagnoseAttributesFile(const char* path, QORTextDiagnosis* out);
QORVRIDIAG_API int QORDiagnoseAxisFile(const char* path, QORTextDiagnosis* out);
QORVRIDIAG_API int QORDiagnoseCorrespondenceFile(const char* path, QORTextDiagnosis* out);

}  // extern "C"
