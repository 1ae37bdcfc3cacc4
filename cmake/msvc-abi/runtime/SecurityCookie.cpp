// The /GS stack cookie of the module: a value hard to guess, set before any code it
// guards runs, checked at the return of every function the compiler protects. A
// mismatch is reported to vcruntime140.dll, which ends the process.
typedef unsigned long long u64;

// Its Windows calls are kernel32.dll's, whatever else the module links.
#pragma comment(lib, "kernel32.lib")

extern "C" {
// The value it has before __security_init_cookie, as Visual C++ chooses it.
u64 __security_cookie = 0x00002B992DDFA232ull;
u64 __security_cookie_complement = ~0x00002B992DDFA232ull;

__declspec(dllimport) __declspec(noreturn) void __cdecl __report_gsfailure(u64 cookie);

struct FileTime {
  unsigned long low, high;
};
__declspec(dllimport) void __stdcall GetSystemTimeAsFileTime(FileTime* time);
__declspec(dllimport) unsigned long __stdcall GetCurrentProcessId(void);
__declspec(dllimport) unsigned long __stdcall GetCurrentThreadId(void);
__declspec(dllimport) int __stdcall QueryPerformanceCounter(long long* count);

void __cdecl __security_init_cookie(void) {
  if (__security_cookie != 0x00002B992DDFA232ull) return;  // already set
  FileTime now = {0, 0};
  GetSystemTimeAsFileTime(&now);
  long long counter = 0;
  QueryPerformanceCounter(&counter);
  u64 cookie = (static_cast<u64>(now.high) << 32) ^ now.low;
  cookie ^= static_cast<u64>(GetCurrentThreadId()) << 16;
  cookie ^= GetCurrentProcessId();
  cookie ^= static_cast<u64>(counter) << 32 ^ static_cast<u64>(counter);
  cookie ^= reinterpret_cast<u64>(&cookie);
  // The top 16 bits stay clear, as Visual C++'s do: a cookie can then never be a
  // canonical address.
  cookie &= 0x0000FFFFFFFFFFFFull;
  if (cookie == 0x00002B992DDFA232ull) cookie++;
  __security_cookie = cookie;
  __security_cookie_complement = ~cookie;
}

void __cdecl __security_check_cookie(u64 cookie) {
  if (cookie != __security_cookie) __report_gsfailure(cookie);
}
}
