// Uses the installed headers and libraries: the library's marker and a service class,
// the host's string type, and the stand-in's control surface.
#include <QORHostControl.h>
#include <QORMisc.h>
#include <QORUnicodeString.h>
#include <QORVriIntServices.h>
#include <QORVriToolsExport.h>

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
  std::puts("consumer ok");
  return 0;
}
