// The entry point of a DLL (_DllMainCRTStartup, which lld-link chooses for /DLL): on
// load, the /GS cookie, the module's atexit table and its initializers, then the
// module's DllMain; on unload, DllMain first, then the module's atexit functions and
// destructors in reverse order, then its termination tables.
#include "Runtime.h"

typedef void* HINSTANCE;
typedef unsigned long DWORD;
typedef int BOOL;

extern "C" BOOL __stdcall DllMain(HINSTANCE module, DWORD reason, void* reserved);

namespace {
constexpr DWORD kProcessDetach = 0;
constexpr DWORD kProcessAttach = 1;

// Whether the initializers ran, so that an unload after a failed load undoes only
// what was done.
bool initialized = false;
}  // namespace

extern "C" BOOL __stdcall _DllMainCRTStartup(HINSTANCE module, DWORD reason, void* reserved) {
  if (reason == kProcessAttach) {
    __security_init_cookie();
    __qor_module_is_dll = true;
    if (_initialize_onexit_table(&__qor_module_atexit_table) != 0) return 0;
    if (!__qor_run_initializers()) {
      _execute_onexit_table(&__qor_module_atexit_table);
      return 0;
    }
    initialized = true;
    if (!DllMain(module, reason, reserved)) {
      // The loader will not call the entry point again: undo the initializers now.
      _execute_onexit_table(&__qor_module_atexit_table);
      __qor_run_terminators();
      initialized = false;
      return 0;
    }
    return 1;
  }
  const BOOL result = DllMain(module, reason, reserved);
  if (reason == kProcessDetach && initialized) {
    _execute_onexit_table(&__qor_module_atexit_table);
    __qor_run_terminators();
    initialized = false;
  }
  return result;
}
