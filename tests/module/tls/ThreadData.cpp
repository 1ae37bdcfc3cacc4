// A scratch DLL with native thread-local data in its TLS template: each thread would
// lose its copy if the directory were cleared, so the check must refuse.
extern "C" {
__attribute__((section(".tls$AAB"), used)) int scratchPerThread = 5;
__declspec(dllexport) int ScratchValue() { return scratchPerThread; }
}
