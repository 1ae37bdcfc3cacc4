// Opening an exchange text file for reading.
#include "ResolvedFile.h"

#include <cerrno>

#include "PathResolution.h"

namespace qorvri::text {

OpenResult OpenResolvedForReading(const char* path, FilePtr& file) noexcept {
  file.reset();
  if (path == nullptr) return OpenResult::kNoPath;
  try {
    bool noMemory = false;
    HeapString resolved = ResolvePath(QORUnicodeString(path), &noMemory);
    if (!resolved) return noMemory ? OpenResult::kNoMemory : OpenResult::kNoPath;
    file = OpenSharedForReading(resolved->ConvertToChar());
    const int error = errno;
    resolved.reset();
    errno = error;  // the open's reason, whatever the release did to errno
    return file ? OpenResult::kOpened : OpenResult::kCannotOpen;
  } catch (...) {
    return OpenResult::kNoMemory;  // no memory for the host string of the path
  }
}

}  // namespace qorvri::text
