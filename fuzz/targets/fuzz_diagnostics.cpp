// The diagnostics library of the command-line tool against the library on the same
// file bytes: the status it reports is the one the library's reader gives, its reason
// is a terminated text that is empty exactly when it found no error (a status other
// than 0 always has one), its counts agree with what the reader handed out, and every
// problem reaches the sink once, in line and column order.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "QORMisc.h"
#include "QORVriToolsDiagnostics.h"

namespace {

using qorvri::fuzz::LocaleWatch;

void CheckDiagnosis(const QORTextDiagnosis& d, int returned) {
  FUZZ_CHECK(returned == d.status);
  FUZZ_CHECK(std::memchr(d.reason, '\0', sizeof d.reason) != nullptr);
  FUZZ_CHECK(std::memchr(d.code, '\0', sizeof d.code) != nullptr);
  FUZZ_CHECK(d.line >= 0 && d.column >= 0);
  FUZZ_CHECK((d.line == 0) == (d.column == 0));
  FUZZ_CHECK((d.code[0] == '\0') == (d.errors == 0));
  FUZZ_CHECK(d.status == 0 || d.errors > 0);
  FUZZ_CHECK(d.items >= 0 && d.extra >= 0 && d.warnings >= 0);
}

struct Seen {
  int errors = 0;
  int warnings = 0;
  long line = 0;
  long column = 0;
};

// Every problem says something; they come in line and column order, those of the file as
// a whole (line 0) first; notes count neither as errors nor as warnings.
void CheckProblem(const QORTextProblem* problem, void* context) {
  Seen& seen = *static_cast<Seen*>(context);
  FUZZ_CHECK(problem->code[0] != '\0' && problem->reason[0] != '\0');
  FUZZ_CHECK(problem->line >= 0 && (problem->line == 0) == (problem->column == 0));
  FUZZ_CHECK(problem->severity == QOR_PROBLEM_ERROR || problem->severity == QOR_PROBLEM_WARNING ||
             problem->severity == QOR_PROBLEM_NOTE);
  FUZZ_CHECK(problem->line > seen.line ||
             (problem->line == seen.line && problem->column >= seen.column));
  seen.line = problem->line;
  seen.column = problem->column;
  if (problem->severity != QOR_PROBLEM_NOTE)
    ++(problem->severity == QOR_PROBLEM_ERROR ? seen.errors : seen.warnings);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qorvri::fuzz::InitialiseProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = qorvri::fuzz::WriteScratch(data, size);
  const LocaleWatch locale;

  QORListValQORUnicodeString names;
  QORListValQORUnicodeString values;
  const int attributes =
      QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values);
  QORTextDiagnosis d{};
  CheckDiagnosis(d, QORDiagnoseAttributesFile(path.c_str(), &d));
  FUZZ_CHECK(d.status == attributes);
  FUZZ_CHECK(attributes == 0 || d.reason[0] != '\0');

  QORRawCollPV axes;
  int count = -1;
  const int axis = QORMisc::GetAxis(path.c_str(), count, axes, nullptr);
  for (int i = 1; i <= axes.Size(); ++i) delete[] static_cast<double*>(axes[i]);
  d = QORTextDiagnosis{};
  CheckDiagnosis(d, QORDiagnoseAxisFile(path.c_str(), &d));
  FUZZ_CHECK(d.status == axis);
  FUZZ_CHECK(axis == 0 || d.reason[0] != '\0');
  if (axis == 0) FUZZ_CHECK(d.items == count);

  d = QORTextDiagnosis{};
  CheckDiagnosis(d, QORDiagnoseCorrespondenceFile(path.c_str(), &d));
  FUZZ_CHECK(d.status == 0);

  // Told by its content, the file is read as one of the kinds, or said to be none.
  Seen seen;
  d = QORTextDiagnosis{};
  CheckDiagnosis(d, QORCheckTextFile(path.c_str(), QOR_TEXT_UNKNOWN, &d, &CheckProblem, &seen));
  FUZZ_CHECK(seen.warnings == d.warnings && seen.errors == d.errors);
  FUZZ_CHECK(d.kind == QORGuessTextFileKind(path.c_str()));
  if (d.kind == QOR_TEXT_ATTRIBUTES) FUZZ_CHECK(d.status == attributes);
  if (d.kind == QOR_TEXT_AXIS) FUZZ_CHECK(d.status == axis);

  locale.Verify();
  return 0;
}
