// Module entry: on Windows the library asks not to be told of threads starting and
// ending; it has no per-thread state. Elsewhere the loader needs no entry.
#if defined(_WIN32)
#  include "WindowsApi.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}
#endif
