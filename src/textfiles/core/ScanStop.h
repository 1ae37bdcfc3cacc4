// Where and why a scan of an exchange text file stopped, for the library's status codes
// and for messages a person can act on.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "QORVriToolsStatus.h"

namespace qorvri::text {

// Status values the scans give; the file services hand them on unchanged, so each is
// the public status of the same meaning (QORVriToolsStatus.h).
constexpr int kScanOk = 0;
constexpr int kScanReadError = 2;
constexpr int kScanFormatError = 3;
constexpr int kScanNoMemory = 4;

static_assert(kScanOk == kOpened && kScanOk == kAttributesRead && kScanOk == kAxisRead,
              "a scan that read to the end is a file read");
static_assert(kScanReadError == kUnreadable && kScanReadError == kAttributesUnreadable &&
                  kScanReadError == kAxisUnreadable,
              "a failed read is an unreadable file");
static_assert(kScanFormatError == kAttributesFormatError && kScanFormatError == kAxisFormatError,
              "a format error is the readers' format error");
static_assert(kScanNoMemory == kAxisNoMemory, "no memory is the axis reader's no-memory status");

// Why a scan stopped. Its text (StopCodeText) is the short fixed name a person and a
// program read in a report ("second-start"): those names never change, and the table
// of ScanStop.cpp is the only place that spells them.
enum class StopCode : unsigned char {
  kNone,  // read to the end
  kReadError,
  kNoMemory,
  kTooLong,
  kUnclosedBlock,
  kSecondStart,
  kEndBeforeStart,
  kAxisInsideAxis,
  kEndOutsideAxis,
  kLineInsideAxis,
  kUnclosedAxis,
  kMissingNumbers,
  kTokenTooLong,
  kAfterTwelfth,
  kCount,  // not a code: the size of the table
};

// The fixed name of a stop code (ScanStop.cpp holds the one table of them); "" for
// kNone.
const char* StopCodeText(StopCode code) noexcept;

struct ScanStop {
  int status = kScanOk;
  long line = 0;    // the line it stopped at (from 1); 0 when it read to the end
  long column = 0;  // the column (from 1, in bytes) in that line; 1 for the whole line
  StopCode code = StopCode::kNone;
  char reason[96];  // "" when status is kScanOk

  // Only the reason's first byte is set: a scan makes one of these for every record it
  // reads, and a stop's reason is written whole by At.
  ScanStop() noexcept { reason[0] = '\0'; }

  const char* CodeText() const noexcept { return StopCodeText(code); }

  static ScanStop Ok() noexcept { return ScanStop(); }
  static ScanStop At(int status, long line, StopCode code, const char* format, ...) noexcept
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
inline constexpr const char kReasonTooLong[] = "longer than 127 bytes";
inline constexpr const char kReasonReadError[] = "the file cannot be read";

}  // namespace qorvri::text
