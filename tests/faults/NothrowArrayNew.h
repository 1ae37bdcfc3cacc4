// A replacement of the non-throwing array new for this test program, which can be told
// to fail. On Linux the program's definition also serves the shared libraries it
// loads, so the library's own non-throwing array allocations fail on request too; on
// Windows (MinGW) the DLLs' imports of it are pointed at the program's definition.
#pragma once

#include <cstddef>

namespace qorvri::test {

// Of the non-throwing array allocations of exactly size bytes, the next succeeding ones
// work and the one after them gives null; later ones work again.
void FailNothrowArrayNewAfter(std::size_t size, int succeeding);
// No allocation fails any more.
void StopFailingNothrowArrayNew();

// True when the replacement is the one in force (not so under a tool that replaces
// the allocator itself, such as valgrind without somalloc=nouserintercepts, nor where
// each module carries its own operator new, as with Visual C++).
bool NothrowArrayNewIsReplaced();

}  // namespace qorvri::test
