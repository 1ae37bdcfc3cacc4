// Wine's <math.h> with what the Universal C runtime's adds and the standard library
// uses: the long double functions (long double is double here, so most are the double
// ones under another name, as the runtime's header defines them inline), the C99
// functions Wine's header does not declare, and fpclassify and signbit as functions
// for C++ rather than macros (the standard library brings the rest of that family).
#pragma once

#include_next <math.h>

#undef fpclassify
#undef signbit
#undef isinf
#undef isnan
#undef isnormal
#undef isfinite
#undef isgreater
#undef isgreaterequal
#undef isless
#undef islessequal
#undef islessgreater
#undef isunordered

#ifdef __cplusplus
extern "C" {
#endif
// Both match their plain types, which tells callers that float and double expressions are
// evaluated without extra precision.
typedef float float_t;
typedef double double_t;
// The three test functions classify the value behind the pointer and back the fpclassify overloads
// below. The pointer is not const, so those overloads pass the address of their own copy.
_ACRTIMP short __cdecl _dtest(double* _Px);
_ACRTIMP short __cdecl _fdtest(float* _Px);
_ACRTIMP short __cdecl _ldtest(long double* _Px);
// Nonzero when the sign bit is set; signbit for long double rests on it.
_ACRTIMP int __cdecl _ldsign(long double _X);
_ACRTIMP double __cdecl nan(char const* _X);
_ACRTIMP float __cdecl nanf(char const* _X);

// From here to truncl there are declarations only, so the linker must find each body in the
// runtime under its plain C name. The functions after them have their bodies here.
_ACRTIMP long double __cdecl acoshl(long double _X);
_ACRTIMP long double __cdecl asinhl(long double _X);
_ACRTIMP long double __cdecl atanhl(long double _X);
_ACRTIMP long double __cdecl cbrtl(long double _X);
_ACRTIMP long double __cdecl copysignl(long double _Number, long double _Sign);
_ACRTIMP double __cdecl erfc(double _X);
_ACRTIMP float __cdecl erfcf(float _X);
_ACRTIMP long double __cdecl erfcl(long double _X);
_ACRTIMP long double __cdecl erfl(long double _X);
_ACRTIMP long double __cdecl exp2l(long double _X);
_ACRTIMP long double __cdecl expm1l(long double _X);
_ACRTIMP long double __cdecl fdiml(long double _X, long double _Y);
// Rounds once, after the addition, so _X * _Y + _Z is no substitute: its separate rounding of the
// product can change the last bits.
_ACRTIMP double __cdecl fma(double _X, double _Y, double _Z);
_ACRTIMP float __cdecl fmaf(float _X, float _Y, float _Z);
_ACRTIMP long double __cdecl fmal(long double _X, long double _Y, long double _Z);
_ACRTIMP long double __cdecl fmaxl(long double _X, long double _Y);
_ACRTIMP long double __cdecl fminl(long double _X, long double _Y);
_ACRTIMP int __cdecl ilogbl(long double _X);
_ACRTIMP long double __cdecl lgammal(long double _X);
// Rounds by the current rounding mode, whereas llroundl takes halves away from zero: 2.5 gives 2
// in the default mode here and 3 there.
_ACRTIMP long long __cdecl llrintl(long double _X);
_ACRTIMP long long __cdecl llroundl(long double _X);
_ACRTIMP long double __cdecl log1pl(long double _X);
_ACRTIMP long double __cdecl log2l(long double _X);
_ACRTIMP long double __cdecl logbl(long double _X);
// long has 32 bits on Windows, so results beyond 2147483647 need the llrintl and llroundl forms.
_ACRTIMP long __cdecl lrintl(long double _X);
_ACRTIMP long __cdecl lroundl(long double _X);
_ACRTIMP long double __cdecl nanl(char const* _X);
_ACRTIMP long double __cdecl nearbyintl(long double _X);
_ACRTIMP long double __cdecl nextafterl(long double _X, long double _Y);
// The target is long double in all three nexttoward functions; only the first argument and the
// result change type.
_ACRTIMP double __cdecl nexttoward(double _X, long double _Y);
_ACRTIMP float __cdecl nexttowardf(float _X, long double _Y);
_ACRTIMP long double __cdecl nexttowardl(long double _X, long double _Y);
_ACRTIMP long double __cdecl remainderl(long double _X, long double _Y);
// Returns the remainder and stores the low bits of the rounded quotient, with its sign, through
// _Z.
_ACRTIMP long double __cdecl remquol(long double _X, long double _Y, int* _Z);
_ACRTIMP long double __cdecl rintl(long double _X);
_ACRTIMP long double __cdecl roundl(long double _X);
_ACRTIMP long double __cdecl scalblnl(long double _X, long _Y);
_ACRTIMP long double __cdecl scalbnl(long double _X, int _Y);
_ACRTIMP long double __cdecl tgammal(long double _X);
_ACRTIMP long double __cdecl truncl(long double _X);

// The cast selects the double function; without it, a C++ long double overload in scope could be
// chosen instead and lead back here. Nothing is lost, as both types have the same format. Being
// static, each source file gets its own copy and the linker sees no duplicates.
static __inline long double __cdecl acosl(long double _X) { return acos((double)_X); }
static __inline long double __cdecl asinl(long double _X) { return asin((double)_X); }
static __inline long double __cdecl atanl(long double _X) { return atan((double)_X); }
static __inline long double __cdecl ceill(long double _X) { return ceil((double)_X); }
static __inline long double __cdecl coshl(long double _X) { return cosh((double)_X); }
static __inline long double __cdecl cosl(long double _X) { return cos((double)_X); }
static __inline long double __cdecl expl(long double _X) { return exp((double)_X); }
static __inline long double __cdecl fabsl(long double _X) { return fabs((double)_X); }
static __inline long double __cdecl floorl(long double _X) { return floor((double)_X); }
static __inline long double __cdecl log10l(long double _X) { return log10((double)_X); }
static __inline long double __cdecl logl(long double _X) { return log((double)_X); }
static __inline long double __cdecl sinhl(long double _X) { return sinh((double)_X); }
static __inline long double __cdecl sinl(long double _X) { return sin((double)_X); }
static __inline long double __cdecl sqrtl(long double _X) { return sqrt((double)_X); }
static __inline long double __cdecl tanhl(long double _X) { return tanh((double)_X); }
static __inline long double __cdecl tanl(long double _X) { return tan((double)_X); }
static __inline long double __cdecl atan2l(long double _Y, long double _X) {
  return atan2((double)_Y, (double)_X);
}
// Despite its name, _Y is the dividend: fmodl(7, 3) is 1.
static __inline long double __cdecl fmodl(long double _Y, long double _X) {
  return fmod((double)_Y, (double)_X);
}
// _Y is the base and _X the exponent: powl(2, 3) is 8.
static __inline long double __cdecl powl(long double _Y, long double _X) {
  return pow((double)_Y, (double)_X);
}
static __inline long double __cdecl hypotl(long double _Y, long double _X) {
  return hypot((double)_Y, (double)_X);
}
// Splits into a fraction from 0.5 up to 1 and a power of two: 8 gives 0.5 and stores 4. ldexpl
// puts them together again.
static __inline long double __cdecl frexpl(long double _X, int* _Y) { return frexp((double)_X, _Y); }
static __inline long double __cdecl ldexpl(long double _X, int _Y) { return ldexp((double)_X, _Y); }
static __inline long double __cdecl modfl(long double _X, long double* _Y) {
  // modf wants a double*, and long double* is a different type even at equal width, so the whole
  // part goes through a local. For -2.5 it stores -2 and returns -0.5.
  double _F = 0;
  long double const _Result = modf((double)_X, &_F);
  *_Y = _F;
  return _Result;
}
#ifdef __cplusplus
}

extern "C++" {
// Overloads need C++ linkage, as C names cannot differ by parameter type alone. The macros of
// these names had to be undefined above, or they would expand inside these definitions.
inline int fpclassify(float _X) throw() { return _fdtest(&_X); }
inline int fpclassify(double _X) throw() { return _dtest(&_X); }
// long double is a type of its own, and without this overload such a call would be ambiguous
// between float and double.
inline int fpclassify(long double _X) throw() { return _ldtest(&_X); }
// Reads the sign bit rather than comparing with zero, so -0.0 gives true, which _X < 0 would miss.
// The comparison turns the helper's nonzero int into a bool.
inline bool signbit(float _X) throw() { return _fdsign(_X) != 0; }
inline bool signbit(double _X) throw() { return _dsign(_X) != 0; }
inline bool signbit(long double _X) throw() { return _ldsign(_X) != 0; }
}
#endif
