// The Visual C++ runtime's base header, as Microsoft's standard library expects it:
// the import and calling-convention macros, the language-level switches (_HAS_CXX17,
// ...), _NODISCARD, the helpers of the C headers, built over Wine's C runtime headers.
// Written for this build (see ../README.md); it declares only what the standard library
// and this project use.
#pragma once
#define _VCRUNTIME_H

#include <corecrt.h>
#include <sal.h>
#include <vadefs.h>

#define _VCRT_COMPILER_PREPROCESSOR 1

#ifndef _CRT_PACKING
#  define _CRT_PACKING 8
#endif
#ifndef _HAS_EXCEPTIONS
#  define _HAS_EXCEPTIONS 1
#endif

#define _CRT_STRINGIZE_(x) #x
#define _CRT_STRINGIZE(x) _CRT_STRINGIZE_(x)
#define _CRT_WIDE_(s) L##s
#define _CRT_WIDE(s) _CRT_WIDE_(s)
#define _CRT_CONCATENATE_(a, b) a##b
#define _CRT_CONCATENATE(a, b) _CRT_CONCATENATE_(a, b)
#define _CRT_UNPARENTHESIZE_(...) __VA_ARGS__
#define _CRT_UNPARENTHESIZE(...) _CRT_UNPARENTHESIZE_ __VA_ARGS__

#ifdef __cplusplus
#  define _CRT_BEGIN_C_HEADER __pragma(pack(push, _CRT_PACKING)) extern "C" {
#  define _CRT_END_C_HEADER } __pragma(pack(pop))
#  define _VCRT_NOALIAS __declspec(noalias)
#else
#  define _CRT_BEGIN_C_HEADER __pragma(pack(push, _CRT_PACKING))
#  define _CRT_END_C_HEADER __pragma(pack(pop))
#endif

// Every module of this build takes the runtime from its DLLs (/MD).
#ifndef _VCRTIMP
#  define _VCRTIMP __declspec(dllimport)
#endif
#ifndef _CRTIMP
#  define _CRTIMP __declspec(dllimport)
#endif
#ifndef _CRTIMP2
#  define _CRTIMP2
#endif
#ifndef _CRT_SATELLITE_CODECVT_IDS_NOIMPORT
#  define _CRT_SATELLITE_CODECVT_IDS_NOIMPORT
#endif
#ifndef _PGLOBAL
#  define _PGLOBAL
#endif
#ifndef _MRTIMP2
#  define _MRTIMP2
#endif
// The standard library's satellite DLLs (msvcp140_1.dll: memory resources,
// msvcp140_2.dll: special maths functions, msvcp140_codecvt_ids.dll).
#ifndef _CRT_SATELLITE_1
#  define _CRT_SATELLITE_1 __declspec(dllimport)
#endif
#ifndef _CRT_SATELLITE_2
#  define _CRT_SATELLITE_2 __declspec(dllimport)
#endif
#ifndef _CRT_SATELLITE_CODECVT_IDS
#  define _CRT_SATELLITE_CODECVT_IDS __declspec(dllimport)
#endif
#ifndef _VCRT_ALLOCATOR
#  define _VCRT_ALLOCATOR __declspec(allocator)
#endif
#ifndef _VCRT_RESTRICT
#  define _VCRT_RESTRICT __declspec(restrict)
#endif

#define __CRTDECL __cdecl
#define __CLRCALL_PURE_OR_CDECL __cdecl
#define __CLRCALL_OR_CDECL __cdecl
#define __CLR_OR_THIS_CALL
#define __CLRCALL_PURE_OR_STDCALL __stdcall
#define _CRT_JIT_INTRINSIC
#define _CRT_GUARDOVERFLOW
#define _CRT_HYBRIDPATCHABLE
#define _VCRT_EXPORT_STD
#define _MSVC_CONSTEXPR

// The language switches, from the standard the compiler is told (_MSVC_LANG).
#ifndef _HAS_CXX17
#  if defined(_MSVC_LANG) && _MSVC_LANG > 201402L
#    define _HAS_CXX17 1
#  else
#    define _HAS_CXX17 0
#  endif
#endif
#ifndef _HAS_CXX20
#  if _HAS_CXX17 && defined(_MSVC_LANG) && _MSVC_LANG > 201703L
#    define _HAS_CXX20 1
#  else
#    define _HAS_CXX20 0
#  endif
#endif
#ifndef _HAS_CXX23
#  if _HAS_CXX20 && defined(_MSVC_LANG) && _MSVC_LANG > 202002L
#    define _HAS_CXX23 1
#  else
#    define _HAS_CXX23 0
#  endif
#endif
#ifndef _HAS_CXX26
#  define _HAS_CXX26 0
#endif

#ifndef _HAS_NODISCARD
#  if defined(__has_cpp_attribute)
#    if __has_cpp_attribute(nodiscard) >= 201603L
#      define _HAS_NODISCARD 1
#    endif
#  endif
#endif
#ifndef _HAS_NODISCARD
#  define _HAS_NODISCARD 0
#endif
#if _HAS_NODISCARD
#  define _NODISCARD [[nodiscard]]
#else
#  define _NODISCARD
#endif

#define _CRT_DEPRECATE_TEXT(_Text) __declspec(deprecated(_Text))
// The C runtime functions the Universal C runtime deprecates (see qor_crt_deprecated.h).
#if defined(_CRT_SECURE_NO_WARNINGS) || defined(_CRT_SECURE_NO_DEPRECATE)
#  define _CRT_INSECURE_DEPRECATE(_Replacement)
#else
#  define _CRT_INSECURE_DEPRECATE(_Replacement)                                      \
    _CRT_DEPRECATE_TEXT("This function or variable may be unsafe. Consider using " #_Replacement \
                        " instead. To disable deprecation, use _CRT_SECURE_NO_WARNINGS.")
#endif
#if defined(_CRT_NONSTDC_NO_WARNINGS) || defined(_CRT_NONSTDC_NO_DEPRECATE)
#  define _CRT_NONSTDC_DEPRECATE(_NewName)
#else
#  define _CRT_NONSTDC_DEPRECATE(_NewName)                                               \
    _CRT_DEPRECATE_TEXT("The POSIX name for this item is deprecated. Instead, use the ISO C " \
                        "and C++ conformant name: " #_NewName ".")
#endif


#ifdef __cplusplus
#  define _VCRT_DEFINE_IID(x)
#endif
