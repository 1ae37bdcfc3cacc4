// Reads, writes, opens and closes that a signal may interrupt, carried on until they
// finish: a handler installed without SA_RESTART (a timer, a profiler, a child-exit
// handler of the host) and network or FUSE file systems interrupt a call that waits,
// and only a real error is to be reported as one. Windows interrupts none of these, so
// there they are the plain calls.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>

#if !defined(_WIN32)
#  include <sys/types.h>
#  include <sys/uio.h>
#  include <unistd.h>
#endif

namespace qorvri::platform {

// Calls call() again while it fails with EINTR; its last result.
template <class Call>
auto RetryInterrupted(Call call) noexcept(noexcept(call())) -> decltype(call()) {
  for (;;) {
    errno = 0;
    auto result = call();
    if (!(result == decltype(result)(-1) && errno == EINTR)) return result;
  }
}

// fopen-like open(): while it gives null with EINTR (a FIFO or a slow file system that
// a signal interrupted while it waited), tried again.
template <class Open>
std::FILE* OpenRetrying(Open open) noexcept(noexcept(open())) {
  for (;;) {
    errno = 0;
    std::FILE* file = open();
    if (file != nullptr || errno != EINTR) return file;
  }
}

// fread of up to size bytes: as fread, except that an interruption is not an error;
// the read goes on, so fewer bytes than size mean the end of the file (feof) or a real
// error (ferror, errno says which).
inline std::size_t ReadFully(std::FILE* file, void* buffer, std::size_t size) noexcept {
  std::size_t done = 0;
  while (done < size) {
    errno = 0;
    const std::size_t read = std::fread(static_cast<char*>(buffer) + done, 1, size - done, file);
    done += read;
    if (done == size || std::ferror(file) == 0) break;  // all of it, or the end
    if (errno != EINTR) break;                          // a real error, kept on the stream
    std::clearerr(file);
  }
  return done;
}

// A piece of bytes to write.
struct Bytes {
  const void* data;
  std::size_t size;
};

// Writes the pieces in order, whole: after an interruption or a short write, the rest
// goes on. false on a real error (errno says which). On POSIX systems the bytes go to
// the stream's descriptor directly, so the stream's buffer is to be empty (nothing else
// writes the stream): stdio drops what it had buffered when its write is interrupted,
// which would lose bytes without a sign. On Windows they go through the stream, text
// mode's line ends included, and it is flushed.
inline bool WriteAll(std::FILE* file, const Bytes* pieces, int count) noexcept {
#if defined(_WIN32)
  for (int i = 0; i < count; ++i)
    if (pieces[i].size > 0 &&
        std::fwrite(pieces[i].data, 1, pieces[i].size, file) != pieces[i].size)
      return false;
  return std::fflush(file) == 0;
#else
  constexpr int kMost = 8;
  if (count < 0 || count > kMost) {
    errno = EINVAL;
    return false;
  }
  iovec parts[kMost];
  int first = 0;
  for (int i = 0; i < count; ++i)
    parts[i] = iovec{const_cast<void*>(pieces[i].data), pieces[i].size};
  const int fd = fileno(file);
  while (first < count) {
    if (parts[first].iov_len == 0) {
      ++first;
      continue;
    }
    const ssize_t written = ::writev(fd, parts + first, count - first);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    auto left = static_cast<std::size_t>(written);
    while (first < count && left >= parts[first].iov_len) left -= parts[first++].iov_len;
    if (first < count) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + left;
      parts[first].iov_len -= left;
    }
  }
  return true;
#endif
}

inline bool WriteAll(std::FILE* file, const void* data, std::size_t size) noexcept {
  const Bytes piece{data, size};
  return WriteAll(file, &piece, 1);
}

// fclose, with an interrupted close counted as done: POSIX leaves the descriptor's state
// open to the system then, and Linux and the BSDs have always released it, so closing
// it again could close a descriptor another thread has just been given. Nothing is lost
// when only WriteAll wrote the stream, as its buffer is empty. false on a real error.
inline bool CloseStream(std::FILE* file) noexcept {
  errno = 0;
  return std::fclose(file) == 0 || errno == EINTR;
}

}  // namespace qorvri::platform
