// Wine's <io.h> with the wide form of _sopen_s, which the Universal C runtime's
// declares (in corecrt_wio.h) and ucrtbase.dll exports.
#pragma once

#include_next <io.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP errno_t __cdecl _wsopen_s(int* _FileHandle, wchar_t const* _FileName, int _OpenFlag,
                                   int _ShareFlag, int _PermissionFlag);
#ifdef __cplusplus
}
#endif
