// The DllMain of a DLL that has none of its own: in an object of its own, so that the
// linker takes it only when the module defines none.
typedef void* HINSTANCE;
typedef unsigned long DWORD;
typedef int BOOL;

extern "C" BOOL __stdcall DllMain(HINSTANCE, DWORD, void*) { return 1; }
