// fclose made to fail on request, as a file system that reports a lost write only when
// the file is closed does (NFS, a quota met as the data reaches the disk). On Linux
// with glibc the program's definition also serves the shared libraries it loads; on
// Windows the C runtime imports of the modules in the program's folder are pointed at
// it.
#pragma once

#include <string>

namespace qorvri::test {

// The next fclose closes its stream all the same and fails with EIO; later ones work.
void FailNextClose();
// No close fails any more.
void StopFailingClose();
// "" when fclose can be made to fail here; else why not.
std::string WhyCloseCannotFail();

}  // namespace qorvri::test
