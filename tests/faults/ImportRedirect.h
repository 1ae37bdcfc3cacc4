// Redirects imports (those of the C runtime, or of another DLL) of the modules in the
// program's own folder (the program, the library, the stand-in host, the compiler's
// runtime DLLs) to functions of the test: how a test reaches the allocations of DLLs that each bind
// the C runtime for themselves. Windows only; the DLLs on disk stay as they were built.
#pragma once

#include <cstddef>
#include <string>

namespace qorvri::test::imports {

struct Redirect {
  const char* name;   // the C runtime function, as the modules import it
  void* replacement;  // what its imports call from now on
  void** original;    // receives the function the imports called before
};

// Points every import of the named functions from the DLL named from (null: from the C
// runtime), in every module loaded from the program's folder, at its replacement. The
// originals are set before any import is changed, from the first import of each name.
// Redirecting twice changes nothing. Gives "" when done; otherwise what stood in the
// way (nothing was imported, or two modules bound one name to different functions),
// and imports that would have mixed two runtimes stay as they were.
std::string RedirectImports(const Redirect* redirects, std::size_t count,
                            const char* from = nullptr);

}  // namespace qorvri::test::imports
