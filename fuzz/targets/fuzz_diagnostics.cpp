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
  FUZZ_CHECK(d.line >= 0);
  FUZZ_CHECK(d.items >= 0 && d.extra >= 0);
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

  locale.Verify();
  return 0;
}
