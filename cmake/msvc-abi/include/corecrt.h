// Wine's <corecrt.h> with what the Universal C runtime's own declares there and the
// standard library relies on: the multibyte state, the invalid-parameter reports and
// the runtime's own headers it brings in (errno.h, vcruntime.h).
#pragma once

#include_next <corecrt.h>

#ifndef _MBSTATET_DEFINED
#  define _MBSTATET_DEFINED
typedef struct _Mbstatet {
  unsigned long _Wchar;
  unsigned short _Byte, _State;
} _Mbstatet;
#endif

#ifndef _CRT_SECURE_CPP_OVERLOAD_STANDARD_NAMES
#  define _CRT_SECURE_CPP_OVERLOAD_STANDARD_NAMES 0
#endif
#ifndef _CRT_FUNCTIONS_REQUIRED
#  define _CRT_FUNCTIONS_REQUIRED 1
#endif

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP void __cdecl _invalid_parameter_noinfo(void);
_ACRTIMP __declspec(noreturn) void __cdecl _invalid_parameter_noinfo_noreturn(void);
_ACRTIMP __declspec(noreturn) void __cdecl _invoke_watson(wchar_t const* _Expression,
                                                          wchar_t const* _FunctionName,
                                                          wchar_t const* _FileName,
                                                          unsigned int _LineNo,
                                                          unsigned __int64 _Reserved);
// The current locale's code page, name and longest character, as the runtime keeps them.
_ACRTIMP unsigned int __cdecl ___lc_codepage_func(void);
_ACRTIMP wchar_t** __cdecl ___lc_locale_name_func(void);
_ACRTIMP int __cdecl ___mb_cur_max_func(void);
#ifdef __cplusplus
}
#endif

#include <vcruntime.h>
#include <errno.h>
