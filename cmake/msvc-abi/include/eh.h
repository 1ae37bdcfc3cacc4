// Exception handling support of the C runtime: the terminate and unexpected handlers and
// the structured-exception translator, with the linkage ucrtbase.dll and
// vcruntime140.dll export them under (C names for the handlers).
#pragma once
#define __WINE_EH_H  // Wine's own eh.h declares these with C++ linkage: not used
#include <corecrt_terminate.h>

#ifdef __cplusplus
extern "C" {
#endif
typedef void(__cdecl* unexpected_handler)(void);
typedef void(__cdecl* unexpected_function)(void);
struct _EXCEPTION_POINTERS;
typedef void(__cdecl* _se_translator_function)(unsigned int, struct _EXCEPTION_POINTERS*);
_ACRTIMP __declspec(noreturn) void __cdecl unexpected(void);
_ACRTIMP unexpected_handler __cdecl set_unexpected(unexpected_handler _NewUnexpectedHandler) throw();
_ACRTIMP unexpected_handler __cdecl _get_unexpected(void);
_VCRTIMP _se_translator_function __cdecl _set_se_translator(_se_translator_function _NewSETranslator);
#ifdef __cplusplus
}
#endif
