// A replacement of the program's global operator new (every form), and with glibc and
// no sanitizer of malloc, calloc and realloc too, that counts the allocations of one
// call and makes a chosen one of them fail. On Linux the program's definitions also
// serve the shared libraries it loads, the library and the stand-in host included; on
// Windows each DLL keeps its own, so nothing is replaced there.
#pragma once

namespace qorvri::test::heap {

// Allocation number failAt (from 0) of the next counted call fails: the throwing forms
// throw std::bad_alloc, the non-throwing ones give null. Negative: none fails.
void SetFailAt(long failAt);
// Counting runs from Begin to End; Begin starts the count afresh.
void Begin();
void End();
// What the last counted call did: the allocations it asked for (the failed one
// included), and whether the one to fail was among them.
long Made();
bool Fired();

// True when a stand-in host string's allocation is counted, that is when the program's
// replacement serves the libraries (not under a tool that replaces the allocator for
// the whole process, nor where a library keeps its own allocator).
bool ReachesLibraries();

}  // namespace qorvri::test::heap
