// A scratch DLL with only the runtime's own TLS directory: the check clears it.
extern "C" __declspec(dllexport) int ScratchValue() { return 1; }
