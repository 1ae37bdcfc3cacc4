// What the pieces of this build's per-module runtime share: the initializer tables the
// linker gathers from the .CRT$X* sections, the module's own atexit table, and the
// ucrtbase.dll entry points they call. Visual C++ links the same pieces into every
// module from its msvcrt.lib; these are written from what the compiler emits and what
// the Universal C runtime exports.
#pragma once

#include <stddef.h>

extern "C" {

typedef void(__cdecl* _PVFV)(void);
typedef int(__cdecl* _PIFV)(void);

// The C initializers (.CRT$XI*), the C++ dynamic initializers (.CRT$XC*), the
// pre-termination (.CRT$XP*) and termination (.CRT$XT*) tables; each starts with its
// *_a entry and ends with its *_z entry, the compiler's entries sorted between them.
extern _PIFV __xi_a[], __xi_z[];
extern _PVFV __xc_a[], __xc_z[];
extern _PVFV __xp_a[], __xp_z[];
extern _PVFV __xt_a[], __xt_z[];

struct _onexit_table_t {
  _PVFV* _first;
  _PVFV* _last;
  _PVFV* _end;
};

__declspec(dllimport) int __cdecl _initterm_e(_PIFV* first, _PIFV* last);
__declspec(dllimport) void __cdecl _initterm(_PVFV* first, _PVFV* last);
__declspec(dllimport) int __cdecl _initialize_onexit_table(_onexit_table_t* table);
__declspec(dllimport) int __cdecl _register_onexit_function(_onexit_table_t* table, _PVFV function);
__declspec(dllimport) int __cdecl _execute_onexit_table(_onexit_table_t* table);
__declspec(dllimport) int __cdecl _crt_atexit(_PVFV function);
__declspec(dllimport) int __cdecl _crt_at_quick_exit(_PVFV function);

void __cdecl __security_init_cookie(void);

// The module's own atexit table: a DLL's destructors and atexit functions run when it
// is unloaded, an executable's when the process exits (through the C runtime's table).
// Set up by a DLL's entry point before its initializers run.
extern _onexit_table_t __qor_module_atexit_table;
extern bool __qor_module_is_dll;

// Runs the C and C++ initializers of the module; false when a C initializer failed.
bool __qor_run_initializers();
// Runs the module's pre-termination and termination tables.
void __qor_run_terminators();
}
