// Opening an exchange text file for reading.
#include "ResolvedFile.h"

#include "PathResolution.h"

namespace qorvri::text {

OpenResult OpenResolvedForReading(const char* path, FilePtr& file) noexcept {
  file.reset();
  if (path == nullptr) return OpenResult::kNoPath;
  try {
    HeapString resolved = ResolvePath(QORUnicodeString(path));
    if (!resolved) return OpenResult::kNoPath;
    file = OpenShared(resolved->ConvertToChar(), "r");
    resolved.reset();
    return file ? OpenResult::kOpened : OpenResult::kCannotOpen;
  } catch (...) {
    return OpenResult::kNoPath;  // no memory for the host string of the path
  }
}

}  // namespace qorvri::text
