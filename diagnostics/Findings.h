// What a diagnosis found, gathered as it reads: the first error into the caller's
// QORTextDiagnosis, each warning to the caller's sink as it is met.
#pragma once

#include <cstddef>
#include <cstdio>

#include "QORVriToolsDiagnostics.h"
#include "ScanStop.h"

namespace qorvri::diag {

class Findings {
 public:
  Findings(QORTextDiagnosis& out, QORTextProblemSink sink, void* context) noexcept;

  // A warning, handed to the sink at once.
  void Warn(long line, long column, const char* code, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 5, 6)))
#endif
      ;
  // The error that the diagnosis reports; a later one replaces it.
  void Fail(int status, long line, long column, const char* code, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 6, 7)))
#endif
      ;
  // Where and why a scan stopped, as it said it.
  void Stop(const text::ScanStop& stop) noexcept;

  QORTextDiagnosis& out;

 private:
  QORTextProblemSink _sink;
  void* _context;
};

// How a line is one of the markers but for a byte-order mark, blanks or letter case.
struct LookAlike {
  bool found = false;
  long line = 0;
  long column = 0;
  const char* code = "";
  char reason[128] = {};
};

// Whether line (of length characters, at lineNumber) is marker but for a byte-order
// mark before it, blanks or tabs around it, or the case of its letters; fills like.
bool LooksLike(const char* line, std::size_t length, long lineNumber, const char* marker,
               LookAlike& like) noexcept;

// Whether line begins like a name line ("name" and a tab) but is none: another case of
// the letters, or (with blankForTab) a blank where the tab belongs.
bool LooksLikeNameLine(const char* line, std::size_t length, bool blankForTab) noexcept;

// The diagnoses of each kind, on an open file.
void DiagnoseAttributes(std::FILE* file, Findings& findings) noexcept;
void DiagnoseAxes(std::FILE* file, Findings& findings) noexcept;
void DiagnoseCorrespondence(std::FILE* file, Findings& findings) noexcept;
// The kind the content shows, read from the start of the file; -1 on a read error.
int GuessKind(std::FILE* file) noexcept;

}  // namespace qorvri::diag
