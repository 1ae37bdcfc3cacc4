// Wine's <crtdbg.h> with the report destinations of the debug runtime's reports. This
// build has no debug runtime, so, as in the release runtime, setting them does nothing.
#pragma once

#include_next <crtdbg.h>

typedef void* _HFILE;
#ifndef _CRTDBG_MODE_FILE
#  define _CRTDBG_MODE_FILE 0x1
#  define _CRTDBG_MODE_DEBUG 0x2
#  define _CRTDBG_MODE_WNDW 0x4
#  define _CRTDBG_REPORT_MODE -1
#  define _CRTDBG_INVALID_HFILE ((_HFILE)(__int64)-1)
#  define _CRTDBG_HFILE_ERROR ((_HFILE)(__int64)-2)
#  define _CRTDBG_FILE_STDOUT ((_HFILE)(__int64)-4)
#  define _CRTDBG_FILE_STDERR ((_HFILE)(__int64)-5)
#  define _CRTDBG_REPORT_FILE ((_HFILE)(__int64)-6)
#endif
#ifndef _CrtSetReportFile
#  define _CrtSetReportFile(t, f) ((_HFILE)0)
#endif
