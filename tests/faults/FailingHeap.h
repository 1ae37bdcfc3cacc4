// A counting heap that makes a chosen allocation of one call fail. On Linux it is a
// replacement of the program's global operator new (every form), and with glibc and no
// sanitizer of malloc, calloc and realloc too; the program's definitions also serve the
// shared libraries it loads, the library and the stand-in host included. On Windows,
// where each DLL binds its allocation for itself, the C runtime imports (malloc,
// calloc, realloc, the string copies, the opening of a stream, the setting of a locale)
// of every module in the program's folder are pointed at the counting functions.
#pragma once

#include <cstddef>
#include <string>

namespace qorvri::test::heap {

// Allocation number failAt (from 0) of the next counted call fails: the throwing forms
// throw std::bad_alloc, the non-throwing ones give null. Negative: none fails.
void SetFailAt(long failAt);
// Persistent mode: allocation failFrom of the next counted call fails, and every
// counted allocation after it too (a memory that stays short). Negative: none fails.
// SetFailAt goes back to failing one allocation.
void SetFailFrom(long failFrom);
// Makes the C++ runtime ready to throw while memory stays short, as a long-running host's
// runtime is. With MinGW (libstdc++ over winpthreads) an exception whose allocation
// fails comes from an emergency pool, under a mutex that winpthreads builds with calloc
// at its first lock: while every allocation fails, that build fails, its error is
// thrown from the pool again, and so on until the stack overflows. One throw with its
// allocation failed builds the lock. Elsewhere nothing to do.
void PrepareTheRuntimeForAShortage();
// A lasting shortage of large blocks: from now on every allocation of more than size
// bytes fails, counted or not; 0 ends it.
void SetLargestAllowed(std::size_t size);
// Counting runs from Begin to End; Begin starts the count afresh.
void Begin();
void End();
// What the last counted call did: the allocations it asked for (the failed one
// included), and whether the one to fail was among them.
long Made();
bool Fired();
// Windows: the stream openings the last counted call asked the C runtime for (each
// counted as one allocation), the failed one included. Elsewhere 0: there the stream's
// own allocations are counted.
long StreamsOpened();

// True when a stand-in host string's allocation is counted, that is when the program's
// replacement serves the libraries (not under a tool that replaces the allocator for
// the whole process, nor where a library keeps its own allocator).
bool ReachesLibraries();
// Windows: what kept the imports from being pointed at the counting functions, ""
// when nothing did. Elsewhere always "".
std::string RedirectionProblem();

}  // namespace qorvri::test::heap
