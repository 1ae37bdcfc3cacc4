// Wine's <time.h> with what the Universal C runtime's adds and the standard library
// uses: timespec and timespec_get, and the _s forms of localtime and gmtime (inline over
// the 64-bit entry points, as time_t is 64 bits).
#pragma once

#include_next <time.h>

// The functions the Universal C runtime deprecates, marked so (see string.h).
#ifdef __cplusplus
extern "C" {
#endif
_CRT_INSECURE_DEPRECATE(_localtime64_s) _ACRTIMP struct tm* __cdecl _localtime64(
    const __time64_t*);
_CRT_INSECURE_DEPRECATE(_gmtime64_s) _ACRTIMP struct tm* __cdecl _gmtime64(const __time64_t*);
_CRT_INSECURE_DEPRECATE(_ctime64_s) _ACRTIMP char* __cdecl _ctime64(const __time64_t*);
_CRT_INSECURE_DEPRECATE(asctime_s) _ACRTIMP char* __cdecl asctime(const struct tm*);
_CRT_INSECURE_DEPRECATE(localtime_s) static inline struct tm* localtime(const time_t*);
_CRT_INSECURE_DEPRECATE(gmtime_s) static inline struct tm* gmtime(const time_t*);
_CRT_INSECURE_DEPRECATE(ctime_s) static inline char* ctime(const time_t*);
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif
#ifndef _CRT_TIMESPEC_DEFINED
#  define _CRT_TIMESPEC_DEFINED
struct _timespec32 {
  __time32_t tv_sec;
  long tv_nsec;
};
struct _timespec64 {
  __time64_t tv_sec;
  long tv_nsec;
};
struct timespec {
  time_t tv_sec;
  long tv_nsec;
};
#endif
#ifndef TIME_UTC
#  define TIME_UTC 1
#endif
_ACRTIMP int __cdecl _timespec64_get(struct _timespec64* _Ts, int _Base);
_ACRTIMP errno_t __cdecl _gmtime64_s(struct tm* _Tm, __time64_t const* _Time);
static __inline int __cdecl timespec_get(struct timespec* const _Ts, int const _Base) {
  return _timespec64_get((struct _timespec64*)_Ts, _Base);
}
static __inline errno_t __cdecl localtime_s(struct tm* const _Tm, time_t const* const _Time) {
  return _localtime64_s(_Tm, _Time);
}
static __inline errno_t __cdecl gmtime_s(struct tm* const _Tm, time_t const* const _Time) {
  return _gmtime64_s(_Tm, _Time);
}
#ifdef __cplusplus
}
#endif
