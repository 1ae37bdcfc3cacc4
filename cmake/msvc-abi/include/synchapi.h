// Wine's <synchapi.h> holds only the WaitOnAddress family and is not complete by itself;
// the SDK's also brings the one-time initialisation and the slim locks, which Wine
// declares in <winbase.h>. The standard library's sources include it alone.
#pragma once

#include <windows.h>
#include_next <synchapi.h>
