// Opening an exchange text file for reading: the caller's path passed through the
// path-resolution rule, then opened in text mode, shared with other readers and writers.
#pragma once

#include "SharedFile.h"

namespace qorvri::text {

enum class OpenResult {
  kOpened,     // file holds the open stream
  kNoPath,     // the path is null, or resolution gave no path (or ran out of memory)
  kCannotOpen  // the resolved path cannot be opened for reading
};

// The resolved string is released right after the open, whatever its outcome.
OpenResult OpenResolvedForReading(const char* path, FilePtr& file) noexcept;

// The readers' status for an open that gave no file: 1 for no path, 2 for a file that
// cannot be opened; 0 when the file is open.
constexpr int StatusOf(OpenResult result) noexcept {
  return result == OpenResult::kNoPath ? 1 : result == OpenResult::kCannotOpen ? 2 : 0;
}

}  // namespace qorvri::text
