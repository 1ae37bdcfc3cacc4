// Wine's <excpt.h> with the structured-exception intrinsics' names that the SDK always
// declares (Wine only with USE_COMPILER_EXCEPTIONS): GetExceptionCode and its family,
// which clang-cl knows as built-ins inside __except.
#pragma once

#include_next <excpt.h>

#ifndef GetExceptionCode
#  define GetExceptionCode _exception_code
#  define exception_code _exception_code
#  define GetExceptionInformation (struct _EXCEPTION_POINTERS*)_exception_info
#  define exception_info (struct _EXCEPTION_POINTERS*)_exception_info
#  define AbnormalTermination _abnormal_termination
#  define abnormal_termination _abnormal_termination
#  ifdef __cplusplus
extern "C" {
#  endif
unsigned long __cdecl _exception_code(void);
void* __cdecl _exception_info(void);
int __cdecl _abnormal_termination(void);
#  ifdef __cplusplus
}
#  endif
#endif
