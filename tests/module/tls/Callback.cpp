// A scratch DLL with a TLS callback of its own: clearing the directory would stop it
// from running, so the check must refuse.
#include <windows.h>

namespace {
void NTAPI OnThreadNotification(PVOID, DWORD, PVOID) {}
}  // namespace

extern "C" {
__attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK kScratchTlsCallback =
    OnThreadNotification;
__declspec(dllexport) int ScratchValue() { return 1; }
}
