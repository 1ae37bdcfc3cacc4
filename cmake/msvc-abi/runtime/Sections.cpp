// The bounds of the initializer tables: the linker sorts the .CRT$X* sections by name,
// so the *A entries come before and the *Z entries after everything the compiler put in
// .CRT$XCU, .CRT$XIU and the others. Merged into .rdata, read only.
#include "Runtime.h"

#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
#pragma section(".CRT$XPA", long, read)
#pragma section(".CRT$XPZ", long, read)
#pragma section(".CRT$XTA", long, read)
#pragma section(".CRT$XTZ", long, read)

extern "C" {
__declspec(allocate(".CRT$XIA")) _PIFV __xi_a[] = {nullptr};
__declspec(allocate(".CRT$XIZ")) _PIFV __xi_z[] = {nullptr};
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = {nullptr};
__declspec(allocate(".CRT$XPA")) _PVFV __xp_a[] = {nullptr};
__declspec(allocate(".CRT$XPZ")) _PVFV __xp_z[] = {nullptr};
__declspec(allocate(".CRT$XTA")) _PVFV __xt_a[] = {nullptr};
__declspec(allocate(".CRT$XTZ")) _PVFV __xt_z[] = {nullptr};
}
#pragma comment(linker, "/merge:.CRT=.rdata")

// The C runtime's floating-point support is asked for by this symbol; its value is
// the one the compiler has always looked for.
extern "C" int _fltused = 0x9875;

extern "C" {
_onexit_table_t __qor_module_atexit_table = {nullptr, nullptr, nullptr};
bool __qor_module_is_dll = false;

bool __qor_run_initializers() {
  // _initterm and _initterm_e skip the null entries, the bounds' own included.
  if (_initterm_e(__xi_a, __xi_z) != 0) return false;
  _initterm(__xc_a, __xc_z);
  return true;
}

void __qor_run_terminators() {
  _initterm(__xp_a, __xp_z);
  _initterm(__xt_a, __xt_z);
}

// atexit and _onexit of this module: into its own table in a DLL, so that they run when
// it is unloaded; into the C runtime's in an executable. The compiler registers every
// static object's destructor this way.
int __cdecl atexit(_PVFV function) {
  if (__qor_module_is_dll) return _register_onexit_function(&__qor_module_atexit_table, function);
  return _crt_atexit(function);
}

typedef int(__cdecl* _onexit_t)(void);
_onexit_t __cdecl _onexit(_onexit_t function) {
  return atexit(reinterpret_cast<_PVFV>(function)) == 0 ? function : nullptr;
}
}
