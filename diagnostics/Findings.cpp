// Gathering what a diagnosis found, and telling marker look-alikes.
#include "Findings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace qorvri::diag {

Findings::Findings(QORTextDiagnosis& out, QORTextProblemSink sink, void* context) noexcept
    : out(out), _sink(sink), _context(context) {}

void Findings::Warn(long line, long column, const char* code, const char* format, ...) noexcept {
  ++out.warnings;
  if (_sink == nullptr) return;
  char reason[192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(reason, sizeof reason, format, args);
  va_end(args);
  const QORTextProblem problem = {line, column, code, reason};
  _sink(&problem, _context);
}

void Findings::Fail(int status, long line, long column, const char* code, const char* format,
                    ...) noexcept {
  out.status = status;
  out.line = line;
  out.column = column;
  std::snprintf(out.code, sizeof out.code, "%s", code);
  va_list args;
  va_start(args, format);
  std::vsnprintf(out.reason, sizeof out.reason, format, args);
  va_end(args);
}

void Findings::Stop(const text::ScanStop& stop) noexcept {
  if (stop.status == text::kScanOk) {
    out.status = 0;
    out.line = out.column = 0;
    out.code[0] = out.reason[0] = '\0';
    return;
  }
  Fail(stop.status, stop.line, stop.column, stop.code, "%s", stop.reason);
}

namespace {

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b, std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

const char* BlankName(char c) noexcept {
  return c == ' ' ? "a blank" : c == '\t' ? "a tab" : "a carriage return";
}

}  // namespace

bool LooksLike(const char* line, std::size_t length, long lineNumber, const char* marker,
               LookAlike& like) noexcept {
  const std::size_t size = std::strlen(marker);
  std::size_t begin = 0, end = length;
  const bool bom = length >= 3 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0;
  if (bom) begin = 3;
  const std::size_t text = begin;
  while (begin < end && IsBlank(line[begin])) ++begin;
  const std::size_t leading = begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  if (end - begin != size || !EqualIgnoringCase(line + begin, marker, size)) return false;
  if (!bom && leading == 0 && end == length && std::memcmp(line, marker, size) == 0)
    return false;  // the marker itself
  like.found = true;
  like.line = lineNumber;
  like.column = 1;
  if (bom) {
    like.code = "byte-order-mark";
    std::snprintf(like.reason, sizeof like.reason,
                  "a UTF-8 byte-order mark before \"%s\": a marker must begin its line", marker);
  } else if (leading > text) {
    like.code = "blank-before-marker";
    std::snprintf(like.reason, sizeof like.reason, "%s before \"%s\": a marker is the whole line",
                  BlankName(line[text]), marker);
  } else if (end < length) {
    like.code = "blank-after-marker";
    like.column = static_cast<long>(end) + 1;
    std::snprintf(like.reason, sizeof like.reason, "%s after \"%s\": a marker is the whole line",
                  BlankName(line[end]), marker);
  } else {
    like.code = "marker-case";
    std::snprintf(like.reason, sizeof like.reason,
                  "\"%.*s\" is not \"%s\": markers are case-sensitive", static_cast<int>(size),
                  line + begin, marker);
  }
  return true;
}

bool LooksLikeNameLine(const char* line, std::size_t length, bool blankForTab) noexcept {
  if (length < 5 || !EqualIgnoringCase(line, "name", 4)) return false;
  if (std::memcmp(line, "name\t", 5) == 0) return false;  // a name line
  return line[4] == '\t' || (blankForTab && line[4] == ' ');
}

}  // namespace qorvri::diag
