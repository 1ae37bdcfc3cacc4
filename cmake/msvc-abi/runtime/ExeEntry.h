// The entry point of a console program, narrow or wide: the /GS cookie, the command
// line and environment as the program's main takes them, its initializers, then main,
// whose result is the process's exit status (exit runs the atexit functions and static
// destructors). Included once for main and once for wmain.
#include "Runtime.h"

extern "C" {
enum _crt_argv_mode {
  _crt_argv_no_arguments,
  _crt_argv_unexpanded_arguments,
  _crt_argv_expanded_arguments
};
enum _crt_app_type { _crt_unknown_app, _crt_console_app, _crt_gui_app };
__declspec(dllimport) void __cdecl _set_app_type(_crt_app_type type);
__declspec(dllimport) int __cdecl _configure_narrow_argv(_crt_argv_mode mode);
__declspec(dllimport) int __cdecl _configure_wide_argv(_crt_argv_mode mode);
__declspec(dllimport) int __cdecl _initialize_narrow_environment(void);
__declspec(dllimport) int __cdecl _initialize_wide_environment(void);
__declspec(dllimport) char** __cdecl _get_initial_narrow_environment(void);
__declspec(dllimport) wchar_t** __cdecl _get_initial_wide_environment(void);
__declspec(dllimport) int* __cdecl __p___argc(void);
__declspec(dllimport) char*** __cdecl __p___argv(void);
__declspec(dllimport) wchar_t*** __cdecl __p___wargv(void);
__declspec(dllimport) __declspec(noreturn) void __cdecl exit(int status);
__declspec(dllimport) __declspec(noreturn) void __cdecl _exit(int status);
}
