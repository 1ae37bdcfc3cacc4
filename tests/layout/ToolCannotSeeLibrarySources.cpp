// Compiled with the include path of the command-line tool, this must not build: the
// library's reading core is private to the library and the diagnostics library.
#include "ResolvedFile.h"

int QorvriToolLayoutProbe() { return 0; }
