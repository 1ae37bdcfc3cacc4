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
// sharing it with other readers and writers (the UTF-16 name with _SH_DENYNO on
// Windows), and never inherited by a program the process starts (close-on-exec on
// POSIX, no inheritance on Windows: OpenPrivate). An open that a signal interrupted is
// tried again. Null on failure, errno saying why; on Windows a path that is not valid
// UTF-8 fails too, as a file that cannot be opened (ENOENT).
FilePtr OpenShared(const char* path, const char* mode) noexcept;

// OpenShared(path, "r"), for a file that is to be read to its end: on Windows only a
// disk file. A name there may reach a device (CON, NUL, COM1, "aux.txt" or "nul.txt"
// in any folder, the \\.\ forms) or a pipe, whose read can wait for ever on a quiet
// line; such a stream is closed again before a byte of it is read, and the result is
// null with errno EACCES, as for a file that cannot be opened. On POSIX systems
// whatever opens is read: a FIFO waits for its writer, as cat does.
FilePtr OpenSharedForReading(const char* path) noexcept;

// The errno of a failed open or read, with one Windows reason told apart: where the
// system refused for a sharing or lock violation (another program holds the file without
// sharing it, or holds a lock on its bytes), which the C runtime gives as EACCES like a
// real denial of access, EBUSY. Call it right after the failed call. Elsewhere error.
int BusyOrError(int error) noexcept;

}  // namespace qorvri
