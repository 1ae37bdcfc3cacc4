// Opening an exchange text file for reading: the caller's path passed through the
// path-resolution rule, then opened in text mode, shared with other readers and writers.
#pragma once

#include "SharedFile.h"
#include "StatusCodes.h"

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

// The readers' status for an open that gave no file, the same for every reader: 1 for
// no path (or no memory for it), 2 for a file that cannot be opened; 0 when the file
// is open.
static_assert(int{kAttributesIncomplete} == kAxisNoPath &&
              int{kAxisNoPath} == kCorrespondenceNoPath);
static_assert(int{kAttributesUnreadable} == kAxisUnreadable &&
              int{kAxisUnreadable} == kCorrespondenceUnreadable);
constexpr int StatusOf(OpenResult result) noexcept {
  return result == OpenResult::kNoPath || result == OpenResult::kNoMemory ? kAxisNoPath
         : result == OpenResult::kCannotOpen                              ? kAxisUnreadable
                                                                          : kAxisRead;
}

}  // namespace qorvri::text
