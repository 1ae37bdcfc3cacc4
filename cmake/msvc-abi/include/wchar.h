// Wine's <wchar.h> with what the Universal C runtime's adds and the standard library
// uses: mbstate_t as the runtime's 8-byte _Mbstatet (Wine has an int, which would change
// the layout of std::fpos and the mangled names of every function that takes one), and
// the inline functions the runtime's header defines (mbsinit, fwide, the v*wscanf family).
#pragma once

#include <corecrt.h>

#ifndef _MBSTATET_DEFINED
#  define _MBSTATET_DEFINED
typedef struct _Mbstatet {
  unsigned long _Wchar;
  unsigned short _Byte, _State;
} _Mbstatet;
#endif

#define mbstate_t __qor_wine_mbstate_t
#include_next <wchar.h>
#undef mbstate_t
typedef _Mbstatet mbstate_t;

// The functions the Universal C runtime deprecates, marked so (see string.h).
#ifdef __cplusplus
extern "C" {
#endif
_CRT_INSECURE_DEPRECATE(wcscpy_s) _ACRTIMP wchar_t* __cdecl wcscpy(wchar_t*, const wchar_t*);
_CRT_INSECURE_DEPRECATE(wcscat_s) _ACRTIMP wchar_t* __cdecl wcscat(wchar_t*, const wchar_t*);
_CRT_INSECURE_DEPRECATE(wcsncpy_s) _ACRTIMP wchar_t* __cdecl wcsncpy(wchar_t*, const wchar_t*,
                                                                    size_t);
_CRT_INSECURE_DEPRECATE(wcsncat_s) _ACRTIMP wchar_t* __cdecl wcsncat(wchar_t*, const wchar_t*,
                                                                    size_t);
#ifdef __cplusplus
}
#endif

#include <stdio.h>

#ifdef __cplusplus
// The conversions take the runtime's state; Wine declares them with its int. The same
// functions, called with the state they really take.
extern "C++" {
inline size_t __cdecl mbrlen(char const* _Ch, size_t _SizeInBytes, mbstate_t* _State) {
  return ::mbrlen(_Ch, _SizeInBytes, reinterpret_cast<__qor_wine_mbstate_t*>(_State));
}
inline size_t __cdecl mbrtowc(wchar_t* _DstCh, char const* _SrcCh, size_t _SizeInBytes,
                              mbstate_t* _State) {
  return ::mbrtowc(_DstCh, _SrcCh, _SizeInBytes,
                   reinterpret_cast<__qor_wine_mbstate_t*>(_State));
}
inline size_t __cdecl mbsrtowcs(wchar_t* _Dest, char const** _PSrc, size_t _Count,
                                mbstate_t* _State) {
  return ::mbsrtowcs(_Dest, _PSrc, _Count, reinterpret_cast<__qor_wine_mbstate_t*>(_State));
}
inline size_t __cdecl wcrtomb(char* _Dest, wchar_t _Source, mbstate_t* _State) {
  return ::wcrtomb(_Dest, _Source, reinterpret_cast<__qor_wine_mbstate_t*>(_State));
}
inline size_t __cdecl wcsrtombs(char* _Dest, wchar_t const** _PSource, size_t _Count,
                                mbstate_t* _State) {
  return ::wcsrtombs(_Dest, _PSource, _Count, reinterpret_cast<__qor_wine_mbstate_t*>(_State));
}
}
#endif

#ifdef __cplusplus
extern "C" {
#endif
static __inline int __cdecl mbsinit(mbstate_t const* _P) { return _P == NULL || _P->_Wchar == 0; }
static __inline int __cdecl fwide(FILE* _F, int _Mode) {
  (void)_F;
  return _Mode;
}
_ACRTIMP int __cdecl __stdio_common_vfwscanf(unsigned __int64 _Options, FILE* _Stream,
                                             wchar_t const* _Format, _locale_t _Locale,
                                             va_list _ArgList);
_ACRTIMP int __cdecl __stdio_common_vswscanf(unsigned __int64 _Options, wchar_t const* _Buffer,
                                             size_t _BufferCount, wchar_t const* _Format,
                                             _locale_t _Locale, va_list _ArgList);
static __inline int __cdecl vfwscanf(FILE* _Stream, wchar_t const* _Format, va_list _ArgList) {
  return __stdio_common_vfwscanf(0, _Stream, _Format, NULL, _ArgList);
}
static __inline int __cdecl vwscanf(wchar_t const* _Format, va_list _ArgList) {
  return vfwscanf(stdin, _Format, _ArgList);
}
static __inline int __cdecl vswscanf(wchar_t const* _Buffer, wchar_t const* _Format,
                                     va_list _ArgList) {
  return __stdio_common_vswscanf(0, _Buffer, (size_t)-1, _Format, NULL, _ArgList);
}
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP long double __cdecl wcstold(wchar_t const* _String, wchar_t** _EndPtr);
#ifdef __cplusplus
}
#endif
