// Opening an exchange text file for reading: the caller's path passed through the
// path-resolution rule, then opened in text mode, shared with other readers and writers.
#pragma once

#include "QORVriToolsStatus.h"
#include "SharedFile.h"

namespace qorvri::text {

enum class OpenResult {
  kOpened,     // file holds the open stream
  kNoPath,     // the path is null, or resolution gave no path
  kNoMemory,   // memory ran out before the open
  kCannotOpen  // the resolved path cannot be opened for reading (errno says why), or on
               // Windows it is no disk file (OpenSharedForReading)
};

// The resolved string is released right after the open, whatever its outcome.
OpenResult OpenResolvedForReading(const char* path, FilePtr& file) noexcept;

// The status every reader gives for the open: kNoPath (no memory for the path
// included), kUnreadable, or kOpened when the file is open and the reader goes on.
constexpr OpenStatus StatusOf(OpenResult result) noexcept {
  return result == OpenResult::kNoPath || result == OpenResult::kNoMemory ? kNoPath
         : result == OpenResult::kCannotOpen                              ? kUnreadable
                                                                          : kOpened;
}

}  // namespace qorvri::text
