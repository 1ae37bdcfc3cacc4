// The module's TLS directory, for a module with thread-local data (the compiler's
// references to _tls_index pull this object in, and lld-link writes the directory when
// _tls_used is defined): the template of the data between _tls_start and _tls_end (the
// compiler's .tls$ sections sort between them), the index the loader fills, and the
// callback list (.CRT$XL*). A module with no thread-local data gets none of this.
#pragma section(".tls", long, read, write)
#pragma section(".tls$ZZZ", long, read, write)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLZ", long, read)

typedef void(__stdcall* TlsCallback)(void*, unsigned long, void*);

extern "C" {
unsigned long _tls_index = 0;

__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;

__declspec(allocate(".CRT$XLA")) TlsCallback __xl_a = nullptr;
__declspec(allocate(".CRT$XLZ")) TlsCallback __xl_z = nullptr;

// IMAGE_TLS_DIRECTORY64: the addresses are 64-bit, as pointers are here.
struct TlsDirectory {
  void* startOfRawData;
  void* endOfRawData;
  void* addressOfIndex;
  void* addressOfCallbacks;
  unsigned long sizeOfZeroFill;
  unsigned long characteristics;
};

extern const TlsDirectory _tls_used = {&_tls_start, &_tls_end, &_tls_index, &__xl_a + 1, 0, 0};
}
