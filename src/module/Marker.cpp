// The marker export, by which the host recognises the library.
#include "QORVriToolsExport.h"

extern "C" QORVRITOOLS_API int ORVANE_QPL2_INTERNAL_QORVriTools() { return 1; }
