// The memory probes' two readings of this process: its resident set now and its peak.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace qorvri::bench {

// The resident set in KiB, from /proc/self/statm; -1 where it cannot be read.
inline long ResidentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  long size = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The peak resident set in KiB so far.
inline long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace qorvri::bench
