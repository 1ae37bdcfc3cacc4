// Gathering what a diagnosis found, and telling marker look-alikes.
#include "Findings.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ErrorText.h"
#include "Utf8CodePoint.h"

namespace qorvri::diag {

Findings::Findings(QORTextDiagnosis& out, QORTextProblemSink sink, void* context) noexcept
    : out(out), _sink(sink), _context(context) {}

// Nothing is handed on here: problems still in the window reach the sink and the counts only
// through Flush.
Findings::~Findings() = default;

namespace {

// text into a field of size bytes, cut to fit.
void CopyInto(char* field, std::size_t size, const char* text) noexcept {
  // One byte of the field is kept for the terminator, so size must be at least 1.
  const std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

}  // namespace

void Findings::List(int severity, long line, long column, const char* code,
                    const char* reason) noexcept {
  // A muted problem is neither counted nor handed on, but Fail has by then already written its
  // status and place.
  if (_muted) return;
  try {
    // The reason is copied because it lives in the caller's stack buffer; for the code only the
    // pointer is kept, so it must outlive the window.
    _problems.push_back(Problem{line, column, code, severity, reason});
    // A file of many problems is never held whole: once the window is full, the first
    // half in line order is handed on, so that memory stays bounded whatever the file.
    if (_problems.size() >= kWindow) Emit(kWindow / 2);
  } catch (...) {
    // Without memory to keep it, the problem is counted and handed on at once: out of
    // order, but not lost.
    Hand(Problem{line, column, code, severity, std::string()}, reason);
  }
}

// Errors and warnings are counted here and not in List, so the totals leave out whatever still
// waits in the window. The reason comes as its own argument because List passes a problem with an
// empty one when memory runs out.
void Findings::Hand(const Problem& p, const char* reason) noexcept {
  if (p.severity == QOR_PROBLEM_ERROR) {
    ++out.errors;
    // While no error decides the status, the first one stands for the file.
    if (out.code[0] == '\0') {
      // Fail fills the code before it lists its problem, so this place is taken only by an error
      // that came through Error. The status stays untouched.
      out.line = p.line;
      out.column = p.column;
      CopyInto(out.code, sizeof out.code, p.code);
      CopyInto(out.reason, sizeof out.reason, reason);
    }
  } else if (p.severity == QOR_PROBLEM_WARNING) {
    ++out.warnings;
  }
  if (_sink == nullptr) return;
  // The sink gets pointers that may end with the call, so it must copy any text it wants to keep.
  const QORTextProblem problem = {p.line, p.column, p.code, reason, p.severity};
  _sink(&problem, _context);
}

void Findings::Warn(long line, long column, const char* code, const char* format, ...) noexcept {
  char reason[192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(reason, sizeof reason, format, args);
  va_end(args);
  List(QOR_PROBLEM_WARNING, line, column, code, reason);
}

void Findings::Note(long line, long column, const char* code, const char* format, ...) noexcept {
  char reason[192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(reason, sizeof reason, format, args);
  va_end(args);
  List(QOR_PROBLEM_NOTE, line, column, code, reason);
}

void Findings::Error(long line, long column, const char* code, const char* format, ...) noexcept {
  char reason[192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(reason, sizeof reason, format, args);
  va_end(args);
  List(QOR_PROBLEM_ERROR, line, column, code, reason);
}

void Findings::Fail(int status, long line, long column, const char* code, const char* format,
                    ...) noexcept {
  char reason[192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(reason, sizeof reason, format, args);
  va_end(args);
  // Once settled, the status and place of the earlier failure stand; a further one is only listed
  // as an error.
  if (!_settled) {
    out.status = status;
    out.line = line;
    out.column = column;
    CopyInto(out.code, sizeof out.code, code);
    CopyInto(out.reason, sizeof out.reason, reason);
  }
  List(QOR_PROBLEM_ERROR, line, column, code, reason);
}

void Findings::FailTooLong(int status, long line, std::size_t length) noexcept {
  // The column is that of the first byte beyond the limit.
  Fail(status, line, static_cast<long>(text::kMaxLineLength) + 1, "too-long",
       "longer than 127 bytes: the line has %lu", static_cast<unsigned long>(length));
}

// Sorts the whole window but hands on only its first count problems; the rest wait to be sorted
// again with later ones.
void Findings::Emit(std::size_t count) noexcept {
  // Sorting moves whole problems; an error and a warning of one place keep their order.
  std::stable_sort(_problems.begin(), _problems.end(), [](const Problem& a, const Problem& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  if (count > _problems.size()) count = _problems.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Problem& p = _problems[i];
    // One cause found twice (a line of the block, and the stop it led to) is one problem.
    if (_handed && _last.line == p.line && _last.column == p.column &&
        _last.severity == p.severity && std::strcmp(_last.code, p.code) == 0)
      continue;
    _handed = true;
    // Kept across calls, so that a repeat is also dropped when its twin went out with the previous
    // half. The reason is left out because the comparison ignores it.
    _last = Problem{p.line, p.column, p.code, p.severity, std::string()};
    Hand(p, p.reason.c_str());
  }
  _problems.erase(_problems.begin(), _problems.begin() + static_cast<std::ptrdiff_t>(count));
}

void Findings::Flush() noexcept { Emit(_problems.size()); }

void Findings::Stop(const text::ScanStop& stop) noexcept {
  if (stop.status == text::kScanOk) {
    // A scan resumed after a failure may end well; that must not wipe the failure already
    // recorded.
    if (_settled) return;
    out.status = 0;
    // Clearing the code lets an error still waiting in the window take the place when it is handed
    // on, while the status remains 0.
    out.line = out.column = 0;
    out.code[0] = out.reason[0] = '\0';
    return;
  }
  if (stop.status == text::kScanReadError) {
    // The stream failed just now: errno says why.
    const int error = errno;
    // Stored from the copy, since the calls below may change errno. The temporary string of
    // ErrorText lives until Fail returns, which has formatted it by then.
    out.system_error = error;
    Fail(stop.status, stop.line, stop.column, stop.CodeText(), "cannot read: %s",
         error != 0 ? qorvri::platform::ErrorText(error).c_str() : "the system gives no reason");
    return;
  }
  // The reason goes through "%s" so that a percent sign in it is not taken for a conversion.
  Fail(stop.status, stop.line, stop.column, stop.CodeText(), "%s", stop.reason);
}

namespace {

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Both texts must hold at least n bytes; callers check the length first.
bool EqualIgnoringCase(const char* a, const char* b, std::size_t n) noexcept {
  for (std::size_t i = 0; i < n; ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// Expects a character that IsBlank accepts; anything but a space or tab is called a carriage
// return.
const char* BlankName(char c) noexcept {
  return c == ' ' ? "a blank" : c == '\t' ? "a tab" : "a carriage return";
}

}  // namespace

// Strips a byte-order mark and the blanks at both ends, then compares what is left with the marker
// whatever the case. On false, like is left untouched. Of several differences only the first in
// the order mark, leading blank, trailing blank, case is named.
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
  // The length test comes first and keeps the comparison within the line.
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
    // For "**axis" followed by two blanks, end is 6 of length 8, so the column is 7, the first
    // blank.
    like.column = static_cast<long>(end) + 1;
    std::snprintf(like.reason, sizeof like.reason, "%s after \"%s\": a marker is the whole line",
                  BlankName(line[end]), marker);
  } else {
    // Only case can differ here, as the exact marker has already returned false.
    like.code = "marker-case";
    std::snprintf(like.reason, sizeof like.reason,
                  "\"%.*s\" is not \"%s\": markers are case-sensitive", static_cast<int>(size),
                  line + begin, marker);
  }
  return true;
}

// Warns once per text, at its first invalid byte: with 'a', 0xE9, 'b' the decoder fails at index
// 1, giving column 2.
bool WarnOfEncoding(Findings& findings, long lineNumber, const char* text, std::size_t length,
                    const char* what) noexcept {
  const std::string_view view(text, length);
  for (std::size_t i = 0; i < length;) {
    const qorvri::platform::CodePoint point = qorvri::platform::DecodeUtf8(view, i);
    if (point.length != 0) {
      i += point.length;
      continue;
    }
    findings.Warn(lineNumber, static_cast<long>(i) + 1, "invalid-encoding",
                  "the byte 0x%02X is not UTF-8, the host's narrow encoding (Latin-1 text?): "
                  "%s the translator gets is not the one the file means",
                  static_cast<unsigned>(static_cast<unsigned char>(text[i])), what);
    return true;
  }
  return false;
}

bool LooksLikeNameLine(const char* line, std::size_t length, bool blankForTab) noexcept {
  // Five bytes are needed by the comparison with "name" and a tab and by the look at line[4].
  if (length < 5 || !EqualIgnoringCase(line, "name", 4)) return false;
  if (std::memcmp(line, "name\t", 5) == 0) return false;  // a name line
  // Watch allows the blank only inside an axis, where the line stops the scan anyway; outside,
  // "name of the part" passes without a warning, while "NAME" and a tab is reported in both cases.
  return line[4] == '\t' || (blankForTab && line[4] == ' ');
}

}  // namespace qorvri::diag
