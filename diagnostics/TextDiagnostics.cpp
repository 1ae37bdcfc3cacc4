// The exported diagnoses of the exchange text files, on the scanning core the library
// uses: opening as the library opens, what the first bytes show (the kind, or that the
// file is no text the readers take), and the entry points.
#include <cerrno>
#include <cstring>

#include "ErrorText.h"
#include "Findings.h"
#include "LineReader.h"
#include "NumericLocale.h"
#include "QORVriToolsStatus.h"
#include "ResolvedFile.h"

namespace qorvri::diag {

using namespace qorvri::text;

namespace {

// Opens as the library does; false (with the diagnosis filled) when there is no file.
bool Open(const char* path, qorvri::FilePtr& file, Findings& findings) noexcept {
  errno = 0;
  switch (OpenResolvedForReading(path, file)) {
    case OpenResult::kNoPath:
      findings.Fail(kNoPath, 0, 0, "no-path", "the path gives no file name");
      return false;
    case OpenResult::kNoMemory:
      findings.Fail(kNoPath, 0, 0, "no-path", "no memory for the path");
      return false;
    case OpenResult::kCannotOpen: {
      const int error = errno;
      findings.out.system_error = error;
      findings.Fail(
          kUnreadable, 0, 0, "cannot-open", "cannot open: %s",
          error != 0 ? qorvri::platform::ErrorText(error).c_str() : "the system gives no reason");
      return false;
    }
    case OpenResult::kOpened:
      return true;
  }
  return false;
}

// 1 when line is marker, 2 when it is one but for a mark, a blank or case (a mistyped
// marker tells the kind too), 0 otherwise.
int Within(const char* line, std::size_t length, const char* marker) noexcept {
  if (length == std::strlen(marker) && std::memcmp(line, marker, length) == 0) return 1;
  LookAlike like;
  return LooksLike(line, length, 0, marker, like) ? 2 : 0;
}

// Whether a line gives a correspondence entry: text, a tab, more (spaces at its start
// do not count).
bool GivesEntry(const char* line, std::size_t length) noexcept {
  std::size_t begin = 0;
  while (begin < length && line[begin] == ' ') ++begin;
  const void* tab = std::memchr(line + begin, '\t', length - begin);
  return tab != nullptr && tab != line + begin;
}

}  // namespace

bool KindEvidence::Take(const char* line, std::size_t length) noexcept {
  ++lines;
  if (length > kMaxLineLength) return false;
  static const struct {
    const char* marker;
    int kind;
  } kMarkers[] = {{"**attributes", QOR_TEXT_ATTRIBUTES},
                  {"**endattributes", QOR_TEXT_ATTRIBUTES},
                  {"**axis", QOR_TEXT_AXIS},
                  {"**endaxis", QOR_TEXT_AXIS}};
  for (const auto& m : kMarkers)
    if (const int within = Within(line, length, m.marker)) {
      marked = m.kind;
      markerLine = lines;
      marker = m.marker;
      lookAlike = within == 2;
      return true;
    }
  if (nameLine == 0 && length >= 5 && std::memcmp(line, "name\t", 5) == 0) nameLine = lines;
  if (entryLine == 0 && GivesEntry(line, length)) entryLine = lines;
  return false;
}

namespace {

// The kind of a file whose first block told none but which goes on: the rest is looked
// at, then the file is read again from its start, as the diagnosis reads it whole. Only
// a file that can be read again is (a pipe cannot; the tool copies one into a file).
KindEvidence KindFurtherOn(std::FILE* file, const Prefix& prefix) noexcept {
  KindEvidence evidence;
  if (std::fseek(file, 0, SEEK_CUR) != 0) return evidence;
  {
    LineReader reader(file, prefix.bytes, prefix.size);
    for (LineReader::Line got; (got = reader.ReadLine()) != LineReader::Line::kEnd &&
                               got != LineReader::Line::kReadError;)
      if (got != LineReader::Line::kText)
        ++evidence.lines;  // a line too long to tell anything
      else if (evidence.Take(reader.text(), reader.length()))
        break;
  }
  std::clearerr(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return KindEvidence();
  return evidence;
}

const char* KindWords(int kind) noexcept {
  switch (kind) {
    case QOR_TEXT_ATTRIBUTES:
      return "an attributes file";
    case QOR_TEXT_AXIS:
      return "an axis-system file";
    default:
      return "a correspondence table";
  }
}

// What the translator gets of a file of kind shown when it is read as kind asked.
const char* Misread(int asked) noexcept {
  switch (asked) {
    case QOR_TEXT_ATTRIBUTES:
      return "GetListOfAttributes gives no attribute of it";
    case QOR_TEXT_AXIS:
      return "GetAxis gives no axis of it";
    default:
      return "its lines become entries of a name table that no lookup means";
  }
}

// The note of a kind told by the content, and the warning of a table told by its
// entries alone: an attributes file that lost its "**attributes" line looks the same.
void SayKindFromContent(const KindEvidence& evidence, Findings& findings) noexcept {
  const int kind = evidence.Kind();
  if (evidence.marked != QOR_TEXT_UNKNOWN) {
    findings.Note(0, 0, "kind-from-content", "read as %s: line %ld is %s\"%s\"", KindWords(kind),
                  evidence.markerLine, evidence.lookAlike ? "nearly " : "", evidence.marker);
    return;
  }
  if (kind == QOR_TEXT_AXIS) {
    findings.Note(0, 0, "kind-from-content",
                  "read as an axis-system file: line %ld is a name line, and no line is a "
                  "marker",
                  evidence.nameLine);
    return;
  }
  findings.Note(0, 0, "kind-from-content",
                "read as a correspondence table: line %ld gives an entry (text, a tab, text), "
                "and no line is a marker",
                evidence.entryLine);
  findings.Warn(0, 0, "no-marker",
                "no marker line: taken for a correspondence table; as an attributes file it "
                "lacks \"**attributes\" and gives status 1 (no attribute); --kind says which");
}

bool NotText(const Content& content) noexcept {
  return content.utf16 || content.binary() || content.crOnly;
}

// What makes content no text the readers take, as an error; false when there is none.
bool SayNotText(const Content& content, Findings& findings) noexcept {
  if (content.utf16) {
    findings.Error(1, 1, "utf-16",
                   "UTF-16 text (byte-order mark): the readers take 8-bit text; save the file "
                   "as UTF-8");
  } else if (content.binary() && content.nulLine != 0) {
    findings.Error(content.nulLine, content.nulColumn, "binary-data",
                   "binary data: NUL bytes, the first here; this is no text file");
  } else if (content.binary()) {
    findings.Error(content.controlLine, content.controlColumn, "binary-data",
                   "binary data: %ld control characters in %lu bytes, the first here; this is "
                   "no text file",
                   content.controls, static_cast<unsigned long>(content.size));
  } else if (content.crOnly) {
    findings.Error(content.crLine, content.crColumn, "carriage-return-line-ends",
                   "lines end with a carriage return alone: the readers see them as one line; "
                   "save the file with line feeds (or CR LF) as line ends");
  } else {
    return false;
  }
  return true;
}

// The diagnosis of kind on the open file, whose first bytes are read already.
void Diagnose(std::FILE* file, const Prefix& prefix, int kind, Findings& findings) noexcept {
  LineReader reader(file, prefix.bytes, prefix.size);
  errno = 0;
  switch (kind) {
    case QOR_TEXT_ATTRIBUTES:
      DiagnoseAttributes(reader, findings);
      break;
    case QOR_TEXT_AXIS: {
      const qorvri::text::NumericLocaleScope locale;
      DiagnoseAxes(reader, findings);
      break;
    }
    default:
      DiagnoseCorrespondence(reader, findings);
      break;
  }
}

// False (with the diagnosis filled) when the first block could not be read.
bool PrefixRead(const Prefix& prefix, Findings& findings) noexcept {
  if (!prefix.failed) return true;
  const int error = errno;
  findings.out.system_error = error;
  findings.Fail(
      kUnreadable, 0, 0, "read-error", "cannot read: %s",
      error != 0 ? qorvri::platform::ErrorText(error).c_str() : "the system gives no reason");
  return false;
}

// The diagnosis of file as kind, whose first block is read already and shows content.
void CheckAs(std::FILE* file, const Prefix& prefix, const Content& content, int kind,
             Findings& findings) noexcept {
  QORTextDiagnosis& out = findings.out;
  out.kind = kind;
  // A marker of another kind than the one asked: the file is of that kind.
  const KindEvidence& shown = content.evidence;
  if (!NotText(content) && shown.marked != QOR_TEXT_UNKNOWN && shown.marked != kind)
    findings.Error(shown.markerLine, 1, "kind-mismatch",
                   "line %ld is %s\"%s\": this is %s; read as %s, %s", shown.markerLine,
                   shown.lookAlike ? "nearly " : "", shown.marker, KindWords(shown.marked),
                   KindWords(kind), Misread(kind));
  // Content that is no text of the kind gets that one error; the status is still what
  // the library's reader gives it.
  if (NotText(content)) {
    findings.Mute(true);
    Diagnose(file, prefix, kind, findings);
    findings.Mute(false);
    // The reason is what the content is, not what the reader then made of it (unless
    // the file could not be read to its end).
    if (out.status == kUnreadable)
      return findings.Error(out.line, out.column, "read-error", "%s", out.reason);
    out.line = out.column = 0;
    out.code[0] = out.reason[0] = '\0';
    SayNotText(content, findings);
    return;
  }
  if (content.ctrlZLine != 0)
    findings.Warn(content.ctrlZLine, content.ctrlZColumn, "ctrl-z",
                  "a Ctrl-Z byte (0x1A): the Windows runtime ends a text file there, so a "
                  "reader on Windows gets nothing of the file after it");
  Diagnose(file, prefix, kind, findings);
}

void Check(std::FILE* file, int kind, Findings& findings) noexcept {
  QORTextDiagnosis& out = findings.out;
  if (kind != QOR_TEXT_UNKNOWN && kind != QOR_TEXT_ATTRIBUTES && kind != QOR_TEXT_AXIS &&
      kind != QOR_TEXT_CORRESPONDENCE) {
    findings.Fail(kNoPath, 0, 0, "unknown-kind", "no such kind of file");
    return;
  }
  errno = 0;
  const Prefix prefix(file);
  if (!PrefixRead(prefix, findings)) return;
  const Content content = Look(prefix);
  if (kind != QOR_TEXT_UNKNOWN) return CheckAs(file, prefix, content, kind, findings);
  if (SayNotText(content, findings)) {
    out.status = kKindUnknown;
    return;
  }
  if (content.kind != QOR_TEXT_UNKNOWN) {
    SayKindFromContent(content.evidence, findings);
    return CheckAs(file, prefix, content, content.kind, findings);
  }
  // Lines before a block are the file's own (a long header, say): a marker further on
  // tells the kind as well as one in the first block. The file is then read from its
  // start again.
  if (!content.empty && !prefix.whole) {
    const KindEvidence further = KindFurtherOn(file, prefix);
    if (further.Kind() != QOR_TEXT_UNKNOWN) {
      SayKindFromContent(further, findings);
      errno = 0;
      const Prefix again(file);
      if (PrefixRead(again, findings)) CheckAs(file, again, content, further.Kind(), findings);
      return;
    }
  }
  findings.Fail(kKindUnknown, 0, 0, "unknown-kind",
                content.empty ? "of no known kind: the file is empty"
                              : "of no known kind: no marker line (\"**attributes\", "
                                "\"**axis\"), no name line and no line with a tab; "
                                "--kind reads it as the kind it names");
}

}  // namespace

Prefix::Prefix(std::FILE* file) noexcept {
  // The bytes of one block of the reader, which then goes on after them.
  while (size < sizeof bytes) {
    const std::size_t got = std::fread(bytes + size, 1, sizeof bytes - size, file);
    size += got;
    if (got > 0) continue;
    if (std::ferror(file) != 0 && errno == EINTR) {
      std::clearerr(file);
      continue;
    }
    failed = std::ferror(file) != 0;
    whole = !failed;
    break;
  }
}

bool Content::binary() const noexcept {
  return !marker &&
         (nulLine != 0 || (controls > 0 && static_cast<std::size_t>(controls) * 32 > size));
}

Content Look(const Prefix& prefix) noexcept {
  Content content;
  const char* bytes = prefix.bytes;
  const std::size_t size = prefix.size;
  content.empty = size == 0 && prefix.whole;
  content.utf16 = size >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
  long line = 1, column = 1;
  long feeds = 0, lone = 0;
  for (std::size_t i = 0; i < size; ++i, ++column) {
    const char c = bytes[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\0') {
      if (content.nulLine == 0) {
        content.nulLine = line;
        content.nulColumn = column;
      }
    } else if (u == 0x1A) {
      // The end-of-file byte of DOS text, which a reader on Windows never gets past: text
      // of that age ends with one, so it makes no binary data.
      if (content.ctrlZLine == 0) {
        content.ctrlZLine = line;
        content.ctrlZColumn = column;
      }
    } else if ((u < 0x20 && !IsSpace(u)) || u == 0x7F) {
      if (content.controls++ == 0) {
        content.controlLine = line;
        content.controlColumn = column;
      }
    } else if (c == '\r' && (i + 1 < size ? bytes[i + 1] != '\n' : prefix.whole)) {
      if (lone++ == 0) {
        content.crLine = line;
        content.crColumn = column;
      }
    } else if (c == '\n') {
      ++feeds;
      ++line;
      column = 0;
    }
  }
  content.crOnly = lone > feeds;
  content.size = size;
  // The kind, from whole lines of the block (the last one only when the file ends there).
  KindEvidence& evidence = content.evidence;
  for (std::size_t at = 0; at < size;) {
    const char* begin = bytes + at;
    const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', size - at));
    if (feed == nullptr && !prefix.whole) break;
    std::size_t length = feed != nullptr ? static_cast<std::size_t>(feed - begin) : size - at;
    at += length + 1;
    if (length > 0 && begin[length - 1] == '\r') --length;
    if (evidence.Take(begin, length)) break;
  }
  content.marker = evidence.marked != QOR_TEXT_UNKNOWN;
  content.kind = evidence.Kind();
  if (content.kind == QOR_TEXT_UNKNOWN) evidence = KindEvidence();
  // Content that is no 8-bit text of lines tells no kind.
  if (content.utf16 || content.binary() || content.crOnly) content.kind = QOR_TEXT_UNKNOWN;
  return content;
}

}  // namespace qorvri::diag

using namespace qorvri::diag;

int QORCheckTextFile(const char* path, int kind, QORTextDiagnosis* out, QORTextProblemSink sink,
                     void* context) {
  return QORCheckTextFileWithTolerance(path, kind, -1.0, out, sink, context);
}

int QORCheckTextFileWithTolerance(const char* path, int kind, double frameTolerance,
                                  QORTextDiagnosis* out, QORTextProblemSink sink, void* context) {
  if (out == nullptr) return -1;
  *out = QORTextDiagnosis();
  Findings findings(*out, sink, context);
  findings.frameTolerance = frameTolerance;
  qorvri::FilePtr file;
  // Opened and read once: a pipe gives its bytes only once.
  if (Open(path, file, findings)) Check(file.get(), kind, findings);
  findings.Flush();
  return out->status;
}

int QORGuessTextFileKind(const char* path) {
  QORTextDiagnosis out{};
  Findings findings(out, nullptr, nullptr);
  qorvri::FilePtr file;
  if (!Open(path, file, findings)) return -1;
  const Prefix prefix(file.get());
  if (prefix.failed) return -1;
  return Look(prefix).kind;
}

int QORDiagnoseAttributesFile(const char* path, QORTextDiagnosis* out) {
  return QORCheckTextFile(path, QOR_TEXT_ATTRIBUTES, out, nullptr, nullptr);
}

int QORDiagnoseAxisFile(const char* path, QORTextDiagnosis* out) {
  return QORCheckTextFile(path, QOR_TEXT_AXIS, out, nullptr, nullptr);
}

int QORDiagnoseCorrespondenceFile(const char* path, QORTextDiagnosis* out) {
  return QORCheckTextFile(path, QOR_TEXT_CORRESPONDENCE, out, nullptr, nullptr);
}
