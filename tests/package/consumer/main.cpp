// Uses every installed header and calls into every installed library: the library's
// marker and a service class, the host's string type and the stand-in's control
// surface (qorhost), and the diagnostics library. The test that builds this fails when
// a header is installed that is not included here.
#include <QORBaseUnknown.h>
#include <QORHostControl.h>
#include <QORHostExport.h>
#include <QORHostFiles.h>
#include <QORHostSettings.h>
#include <QORHostTypes.h>
#include <QORInterfaces.h>
#include <QORMisc.h>
#include <QORObjectModeler.h>
#include <QORStoreCurrentCompInfo.h>
#include <QORTie.h>
#include <QORUnicodeString.h>
#include <QORVriIntServices.h>
#include <QORVriToolsDiagnostics.h>
#include <QORVriToolsExport.h>
#include <QORVriToolsStatus.h>

#include <cstdio>
#include <cstring>

int main() {
  qorhost::control::Reset();
  if (ORVANE_QPL2_INTERNAL_QORVriTools() != 1) {
    std::puts("marker did not answer 1");
    return 1;
  }
  QORMisc a, b;
  if (&(a = b) != &a) return 2;
  QORUnicodeString text("consumer");
  if (std::strcmp(text.ConvertToChar(), "consumer") != 0) return 3;
  // A diagnosis without a place for its result reads nothing and answers -1.
  if (QORDiagnoseAttributesFile("unused.txt", nullptr) != -1) return 4;
  // A file that is not there: the reader and the diagnosis say so by the same name.
  QORUnicodeString missing("consumer-no-such-file.txt");
  QORListValQORUnicodeString names, values;
  if (QORMisc::GetListOfAttributes(missing, names, values) != qorvri::text::kAttributesUnreadable)
    return 5;
  QORTextDiagnosis diagnosis;
  if (QORDiagnoseAttributesFile(missing.ConvertToChar(), &diagnosis) !=
      qorvri::text::kAttributesUnreadable)
    return 6;
  std::puts("consumer ok");
  return 0;
}
