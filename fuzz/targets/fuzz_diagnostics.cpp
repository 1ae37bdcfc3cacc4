// The diagnostics library of the command-line tool against the library on the same
// file bytes: the status it reports is the one the library's reader gives, its reason
// is a terminated text that is empty exactly on success, and its counts agree with
// what the reader handed out.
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
  FUZZ_CHECK((d.code[0] == '\0') == (d.status == 0));
  FUZZ_CHECK(d.items >= 0 && d.extra >= 0 && d.warnings >= 0);
}

// Every warning names a place in the file and says something.
void CheckWarning(const QORTextProblem* warning, void* count) {
  FUZZ_CHECK(warning->line >= 1 && warning->column >= 1);
  FUZZ_CHECK(warning->code[0] != '\0' && warning->reason[0] != '\0');
  ++*static_cast<int*>(count);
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
  FUZZ_CHECK((d.reason[0] == '\0') == (attributes == 0));

  QORRawCollPV axes;
  int count = -1;
  const int axis = QORMisc::GetAxis(path.c_str(), count, axes, nullptr);
  for (int i = 1; i <= axes.Size(); ++i) delete[] static_cast<double*>(axes[i]);
  d = QORTextDiagnosis{};
  CheckDiagnosis(d, QORDiagnoseAxisFile(path.c_str(), &d));
  FUZZ_CHECK(d.status == axis);
  FUZZ_CHECK((d.reason[0] == '\0') == (axis == 0));
  if (axis == 0) FUZZ_CHECK(d.items == count);

  d = QORTextDiagnosis{};
  CheckDiagnosis(d, QORDiagnoseCorrespondenceFile(path.c_str(), &d));
  FUZZ_CHECK(d.status == 0);

  // Told by its content, the file is read as one of the kinds, or said to be none.
  int warnings = 0;
  d = QORTextDiagnosis{};
  CheckDiagnosis(d, QORCheckTextFile(path.c_str(), QOR_TEXT_UNKNOWN, &d, &CheckWarning, &warnings));
  FUZZ_CHECK(warnings == d.warnings);
  FUZZ_CHECK(d.kind == QORGuessTextFileKind(path.c_str()));
  if (d.kind == QOR_TEXT_ATTRIBUTES) FUZZ_CHECK(d.status == attributes);
  if (d.kind == QOR_TEXT_AXIS) FUZZ_CHECK(d.status == axis);

  locale.Verify();
  return 0;
}
