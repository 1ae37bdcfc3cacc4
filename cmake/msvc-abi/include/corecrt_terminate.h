// The terminate handler family as ucrtbase.dll exports it: C names, so extern "C"
// (Wine's eh.h declares them with C++ linkage, which would mangle the names).
#pragma once
#include <vcruntime.h>

#ifdef __cplusplus
extern "C" {
#endif
typedef void(__cdecl* terminate_handler)(void);
typedef void(__cdecl* terminate_function)(void);
_ACRTIMP __declspec(noreturn) void __cdecl abort(void);
_ACRTIMP __declspec(noreturn) void __cdecl terminate(void) throw();
_ACRTIMP terminate_handler __cdecl set_terminate(terminate_handler _NewTerminateHandler) throw();
_ACRTIMP terminate_handler __cdecl _get_terminate(void);
#ifdef __cplusplus
}
#endif
