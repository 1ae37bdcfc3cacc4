// What a diagnosis found, gathered as it reads: the error that decides the status into
// the caller's QORTextDiagnosis, and every problem, errors and warnings, kept until the
// file is read and then handed to the caller's sink in line and column order.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "LineReader.h"
#include "QORVriToolsDiagnostics.h"
#include "ScanStop.h"

namespace qorvri::diag {

class Findings {
 public:
  Findings(QORTextDiagnosis& out, QORTextProblemSink sink, void* context) noexcept;
  ~Findings();
  Findings(const Findings&) = delete;
  Findings& operator=(const Findings&) = delete;

  // A warning.
  void Warn(long line, long column, const char* code, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 5, 6)))
#endif
      ;
  // A note: what the check decided, counted neither as an error nor as a warning.
  void Note(long line, long column, const char* code, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 5, 6)))
#endif
      ;
  // An error that leaves the status as it is (found after the library's reader stopped,
  // or one the reader takes without a word).
  void Error(long line, long column, const char* code, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 5, 6)))
#endif
      ;
  // An error that gives the file the library's status: it becomes the diagnosis's
  // reason, replacing an earlier one, until Settle; after it, Fail is Error.
  void Fail(int status, long line, long column, const char* code, const char* format, ...) noexcept
#if defined(__GNUC__)
      __attribute__((format(printf, 6, 7)))
#endif
      ;
  // Fail for a line longer than the readers take, at its 128th column, with its length.
  void FailTooLong(int status, long line, std::size_t length) noexcept;
  // Where and why a scan stopped, as it said it.
  void Stop(const text::ScanStop& stop) noexcept;
  // The status is the library's from here on: what is found later is only listed.
  void Settle() noexcept { _settled = true; }
  bool settled() const noexcept { return _settled; }
  // While muted, problems are neither listed nor counted; Fail still sets the status.
  void Mute(bool muted) noexcept { _muted = muted; }
  // Counts every problem listed and hands it to the sink (which may be null) in line and
  // column order, each once. Problems are held in a window of kWindow: in a file of more,
  // the first half of the window is handed on each time it fills, so that a problem found
  // more than kWindow / 2 problems after its place (one of the file as a whole, found at
  // its end) comes out of order, after them.
  void Flush() noexcept;
  static constexpr std::size_t kWindow = 4096;

  QORTextDiagnosis& out;
  // What each frame of an axis-system file is judged with (QORJudgeFrame's tolerance).
  double frameTolerance = -1.0;

 private:
  struct Problem {
    long line;
    long column;
    const char* code;  // a fixed text
    int severity;
    std::string reason;
  };
  void List(int severity, long line, long column, const char* code, const char* reason) noexcept;
  // Hands on the first count problems in line and column order.
  void Emit(std::size_t count) noexcept;
  // Counts the problem and hands it to the sink.
  void Hand(const Problem& p, const char* reason) noexcept;

  QORTextProblemSink _sink;
  void* _context;
  bool _settled = false;
  bool _muted = false;
  std::vector<Problem> _problems;
  Problem _last{};  // the last handed on, to hand one cause once
  bool _handed = false;
};

// How a line is one of the markers but for a byte-order mark, blanks or letter case.
struct LookAlike {
  bool found = false;
  long line = 0;
  long column = 0;
  const char* code = "";
  char reason[128] = {};
};

// Whether line (of length characters, at lineNumber) is marker but for a byte-order
// mark before it, blanks or tabs around it, or the case of its letters; fills like.
bool LooksLike(const char* line, std::size_t length, long lineNumber, const char* marker,
               LookAlike& like) noexcept;

// Whether line begins like a name line ("name" and a tab) but is none: another case of
// the letters, or (with blankForTab) a blank where the tab belongs.
bool LooksLikeNameLine(const char* line, std::size_t length, bool blankForTab) noexcept;

// Warns (invalid-encoding) of the first byte of text (of length bytes, at column 1 of
// lineNumber) that is not part of valid UTF-8, the host's narrow encoding; what names
// the text ("the name or value"). False when there is none.
bool WarnOfEncoding(Findings& findings, long lineNumber, const char* text, std::size_t length,
                    const char* what) noexcept;

// The diagnoses of each kind, on the reader of an open file.
void DiagnoseAttributes(text::LineReader& reader, Findings& findings) noexcept;
void DiagnoseAxes(text::LineReader& reader, Findings& findings) noexcept;
void DiagnoseCorrespondence(text::LineReader& reader, Findings& findings) noexcept;

// The first block of a file, read before the kind is known; the reader goes on after it,
// so that the file is read once (a pipe gives its bytes only once).
struct Prefix {
  explicit Prefix(std::FILE* file) noexcept;
  char bytes[text::kReadBlockSize];
  std::size_t size = 0;
  bool whole = false;   // the file ends within it
  bool failed = false;  // the stream failed (errno says why)
};

// What the lines seen so far tell of the kind: the first marker line (or one but for a
// mark, a blank or case) decides; without one, a name line makes an axis-system file and
// an entry (text, a tab, text) a correspondence table. Where each was seen.
struct KindEvidence {
  int marked = QOR_TEXT_UNKNOWN;
  long markerLine = 0;
  const char* marker = "";  // the marker the line is (or nearly is)
  bool lookAlike = false;   // the line is the marker but for a mark, a blank or case
  long nameLine = 0, entryLine = 0;
  long lines = 0;
  // Takes the next whole line (without its line end); true once a marker has decided.
  bool Take(const char* line, std::size_t length) noexcept;
  int Kind() const noexcept {
    if (marked != QOR_TEXT_UNKNOWN) return marked;
    return nameLine != 0    ? QOR_TEXT_AXIS
           : entryLine != 0 ? QOR_TEXT_CORRESPONDENCE
                            : QOR_TEXT_UNKNOWN;
  }
};

// What the first block shows.
struct Content {
  int kind = QOR_TEXT_UNKNOWN;      // the kind it shows, QOR_TEXT_UNKNOWN when none
  bool marker = false;              // a marker line (or one but for a mark, a blank or case)
  bool empty = false;               // the file is empty
  bool utf16 = false;               // it begins with a UTF-16 byte-order mark
  bool crOnly = false;              // more lines end with a carriage return alone than with a feed
  long crLine = 0, crColumn = 0;    // the first carriage return alone
  long nulLine = 0, nulColumn = 0;  // the first NUL byte; 0 when there is none
  // Control characters other than white space and Ctrl-Z (a Windows reader in text mode
  // stops at a Ctrl-Z, so binary data may show no NUL there); the place of the first.
  long controls = 0;
  // The first Ctrl-Z (0x1A): the Windows runtime ends a text-mode read there, so a reader
  // there gets nothing after it (one on Windows never sees the byte at all).
  long ctrlZLine = 0, ctrlZColumn = 0;
  std::size_t size = 0;  // of the block
  long controlLine = 0, controlColumn = 0;
  KindEvidence evidence;  // of the kind; empty when the block shows none
  // Whether the block is binary data: a NUL byte, or control characters that are more
  // than one in 32 bytes, in a file without a marker line.
  bool binary() const noexcept;
};
Content Look(const Prefix& prefix) noexcept;

}  // namespace qorvri::diag
