// Wine's <stdio.h> with the Universal C runtime's inline v*scanf functions, which the
// standard library names, over the runtime's common scanf entry points.
#pragma once

#include_next <stdio.h>

// The functions the Universal C runtime deprecates, marked so (see string.h).
#ifdef __cplusplus
extern "C" {
#endif
// Redeclares functions the included header already declares, so that the attribute is added to
// them. Parameters, return type and calling convention must therefore match the earlier
// declarations. The macro argument is quoted in the message, here "Consider using fopen_s
// instead"; with _CRT_SECURE_NO_WARNINGS defined the macro is empty and a plain redeclaration
// remains.
_CRT_INSECURE_DEPRECATE(fopen_s) _ACRTIMP FILE* __cdecl fopen(const char*, const char*);
_CRT_INSECURE_DEPRECATE(freopen_s) _ACRTIMP FILE* __cdecl freopen(const char*, const char*, FILE*);
_CRT_INSECURE_DEPRECATE(_wfopen_s) _ACRTIMP FILE* __cdecl _wfopen(const wchar_t*, const wchar_t*);
_CRT_INSECURE_DEPRECATE(_wfreopen_s) _ACRTIMP FILE* __cdecl _wfreopen(const wchar_t*,
                                                                     const wchar_t*, FILE*);
_CRT_INSECURE_DEPRECATE(tmpnam_s) _ACRTIMP char* __cdecl tmpnam(char*);
// The static inline functions have no DLL entry point: their bodies are compiled into each source
// that uses them.
_CRT_INSECURE_DEPRECATE(sprintf_s) static inline int WINAPIV sprintf(char*, const char*, ...);
_CRT_INSECURE_DEPRECATE(vsprintf_s) static inline int __cdecl vsprintf(char*, const char*,
                                                                      va_list);
_CRT_INSECURE_DEPRECATE(sscanf_s) static inline int WINAPIV sscanf(const char*, const char*, ...);
_CRT_INSECURE_DEPRECATE(fscanf_s) static inline int WINAPIV fscanf(FILE*, const char*, ...);
_CRT_INSECURE_DEPRECATE(scanf_s) static inline int WINAPIV scanf(const char*, ...);
_CRT_INSECURE_DEPRECATE(_snprintf_s) static inline int WINAPIV _snprintf(char*, size_t,
                                                                        const char*, ...);
_CRT_INSECURE_DEPRECATE(_vsnprintf_s) static inline int __cdecl _vsnprintf(char*, size_t,
                                                                          const char*, va_list);
// The POSIX names have a switch of their own, _CRT_NONSTDC_NO_WARNINGS; the one for the insecure
// functions does not silence them.
_CRT_NONSTDC_DEPRECATE(_fileno) static inline int fileno(FILE*);
_CRT_NONSTDC_DEPRECATE(_fdopen) static inline FILE* fdopen(int, const char*);
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int __cdecl __stdio_common_vfscanf(unsigned __int64 _Options, FILE* _Stream,
                                            char const* _Format, _locale_t _Locale,
                                            va_list _ArgList);
_ACRTIMP int __cdecl __stdio_common_vsscanf(unsigned __int64 _Options, char const* _Buffer,
                                            size_t _BufferCount, char const* _Format,
                                            _locale_t _Locale, va_list _ArgList);
// The extra level of indirection is needed because the caller receives the addresses of the
// stream's own base, position and count fields, not copies of their values.
_ACRTIMP int __cdecl _get_stream_buffer_pointers(FILE* _Stream, char*** _Base, char*** _Ptr,
                                                 int** _Count);
// Options 0 asks for no special behaviour, and a null locale means the current one.
static __inline int __cdecl vfscanf(FILE* _Stream, char const* _Format, va_list _ArgList) {
  return __stdio_common_vfscanf(0, _Stream, _Format, NULL, _ArgList);
}
static __inline int __cdecl vscanf(char const* _Format, va_list _ArgList) {
  return vfscanf(stdin, _Format, _ArgList);
}
// (size_t)-1 is the largest size_t and stands for "no length given", so _Buffer must be
// null-terminated: the terminator is what ends the scan.
static __inline int __cdecl vsscanf(char const* _Buffer, char const* _Format, va_list _ArgList) {
  return __stdio_common_vsscanf(0, _Buffer, (size_t)-1, _Format, NULL, _ArgList);
}
#ifdef __cplusplus
}
#endif
