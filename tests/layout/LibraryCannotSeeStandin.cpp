// Compiled with the include path of the library itself, this must not build: the
// stand-in's control surface is for tests and tools, never for the library.
#include "QORHostControl.h"

int QorvriLayoutProbe() { return 0; }
