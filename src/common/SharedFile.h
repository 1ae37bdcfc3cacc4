// Opening files the way every service of the library does: narrow path, text mode,
// without denying other readers or writers, closed by its owner.
#pragma once

#include <cstdio>
#include <memory>

namespace qorvri {

struct FileCloser {
  void operator()(std::FILE* f) const noexcept {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens path, UTF-8 text, with the C library's mode ("r", "w", ...) in text mode,
// sharing it with other readers and writers (_wfsopen of the UTF-16 name with
// _SH_DENYNO on Windows). Null on failure; on Windows a path that is not valid UTF-8
// fails too, as a file that cannot be opened.
FilePtr OpenShared(const char* path, const char* mode) noexcept;

}  // namespace qorvri
