// Where and why a scan of an exchange text file stopped, for the library's status codes
// and for messages a person can act on.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace qorvri::text {

// Status values the scans give; the file services hand them on unchanged.
constexpr int kScanOk = 0;
constexpr int kScanReadError = 2;
constexpr int kScanFormatError = 3;
constexpr int kScanNoMemory = 4;

struct ScanStop {
  int status = kScanOk;
  long line = 0;          // the line it stopped at (from 1); 0 when it read to the end
  long column = 0;        // the column (from 1, in bytes) in that line; 1 for the whole line
  const char* code = "";  // a short fixed name of the reason ("second-start"); "" when ok
  char reason[96];        // "" when status is kScanOk

  // Only the reason's first byte is set: a scan makes one of these for every record it
  // reads, and a stop's reason is written whole by At.
  ScanStop() noexcept { reason[0] = '\0'; }

  static ScanStop Ok() noexcept { return ScanStop(); }
  static ScanStop At(int status, long line, const char* code, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 4, 5)))
#endif
  {
    ScanStop stop;
    stop.status = status;
    stop.line = line;
    stop.column = line > 0 ? 1 : 0;
    stop.code = code;
    va_list args;
    va_start(args, format);
    std::vsnprintf(stop.reason, sizeof stop.reason, format, args);
    va_end(args);
    return stop;
  }
};

// The reason every scan gives for an over-long line and for a failed read.
inline constexpr const char kReasonTooLong[] = "longer than 127 characters";
inline constexpr const char kReasonReadError[] = "the file cannot be read";

}  // namespace qorvri::text
