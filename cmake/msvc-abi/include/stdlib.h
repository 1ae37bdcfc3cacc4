// Wine's <stdlib.h> with what the Universal C runtime's adds and the standard library
// uses: quick_exit and at_quick_exit, _set_abort_behavior, _wputenv_s, and the C++
// overloads of abs and div.
#pragma once

#include_next <stdlib.h>

// The functions the Universal C runtime deprecates, marked so (see string.h).
#ifdef __cplusplus
extern "C" {
#endif
_CRT_INSECURE_DEPRECATE(_dupenv_s) _ACRTIMP char* __cdecl getenv(const char*);
_CRT_INSECURE_DEPRECATE(_wdupenv_s) _ACRTIMP wchar_t* __cdecl _wgetenv(const wchar_t*);
_CRT_INSECURE_DEPRECATE(mbstowcs_s) _ACRTIMP size_t __cdecl mbstowcs(wchar_t*, const char*,
                                                                    size_t);
_CRT_INSECURE_DEPRECATE(wcstombs_s) _ACRTIMP size_t __cdecl wcstombs(char*, const wchar_t*,
                                                                    size_t);
_CRT_INSECURE_DEPRECATE(wctomb_s) _ACRTIMP int __cdecl wctomb(char*, wchar_t);
_CRT_INSECURE_DEPRECATE(_ecvt_s) _ACRTIMP char* __cdecl _ecvt(double, int, int*, int*);
_CRT_INSECURE_DEPRECATE(_fcvt_s) _ACRTIMP char* __cdecl _fcvt(double, int, int*, int*);
_CRT_INSECURE_DEPRECATE(_gcvt_s) _ACRTIMP char* __cdecl _gcvt(double, int, char*);
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif
// Runs the functions registered through at_quick_exit, but neither atexit handlers nor the
// destructors of static objects.
_ACRTIMP __declspec(noreturn) void __cdecl quick_exit(int _Code);
_ACRTIMP int __cdecl _crt_at_quick_exit(void(__cdecl* _Function)(void));
// The DLL exports the registration under the _crt_ name, so the standard name is an inline
// forwarder; 0 means success.
static __inline int __cdecl at_quick_exit(void(__cdecl* _Function)(void)) {
  return _crt_at_quick_exit(_Function);
}
// Only bits set in _Mask change: flags 0 with mask 1 clears bit 0 and leaves the others.
_ACRTIMP unsigned int __cdecl _set_abort_behavior(unsigned int _Flags, unsigned int _Mask);
_ACRTIMP errno_t __cdecl _wputenv_s(wchar_t const* _Name, wchar_t const* _Value);
_ACRTIMP long double __cdecl strtold(char const* _String, char** _EndPtr);
#ifdef __cplusplus
}

extern "C++" {
// Overloads need C++ linkage, as two C functions cannot share a name. The most negative value has
// no positive counterpart and must not be passed.
inline long __cdecl abs(long const _X) throw() { return labs(_X); }
// Narrowed to a 32-bit int, -5000000000 would become -705032704 and give 705032704; this overload
// keeps all 64 bits.
inline long long __cdecl abs(long long const _X) throw() { return llabs(_X); }
// Division truncates toward zero, so -7 by 2 gives quotient -3 and remainder -1. The divisor must
// not be zero.
inline ldiv_t __cdecl div(long const _A1, long const _A2) throw() { return ldiv(_A1, _A2); }
inline lldiv_t __cdecl div(long long const _A1, long long const _A2) throw() {
  return lldiv(_A1, _A2);
}
}
#endif
