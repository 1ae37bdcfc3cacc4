// The exported diagnoses of the exchange text files, on the scanning core the library
// uses: opening as the library opens, the kind a file shows, and the entry points.
#include <cerrno>
#include <cstring>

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
      findings.Fail(kUnreadable, 0, 0, "cannot-open", "cannot open: %s",
                    error != 0 ? std::strerror(error) : "the system gives no reason");
      return false;
    }
    case OpenResult::kOpened:
      return true;
  }
  return false;
}

// A read error of a scan, with the system's reason.
void SayReadError(Findings& findings, int error) noexcept {
  QORTextDiagnosis& out = findings.out;
  if (out.status != kUnreadable || std::strcmp(out.code, "read-error") != 0) return;
  out.system_error = error;
  findings.Fail(kUnreadable, out.line, out.column, "read-error", "cannot read: %s",
                error != 0 ? std::strerror(error) : "the system gives no reason");
}

bool Within(const char* line, std::size_t length, const char* marker) noexcept {
  LookAlike like;
  return (length == std::strlen(marker) && std::memcmp(line, marker, length) == 0) ||
         LooksLike(line, length, 0, marker, like);  // a mistyped marker tells the kind too
}

}  // namespace

int GuessKind(std::FILE* file) noexcept {
  LineReader reader(file);
  bool tabs = false, names = false;
  // The first marker decides; a file that has none in its first lines is told by its
  // name lines or tabs.
  for (int i = 0; i < 1000; ++i) {
    const LineReader::Line kind = reader.ReadLine();
    if (kind == LineReader::Line::kReadError) return -1;
    if (kind == LineReader::Line::kEnd) break;
    if (kind != LineReader::Line::kText) continue;
    const char* line = reader.text();
    const std::size_t length = reader.length();
    if (Within(line, length, "**attributes") || Within(line, length, "**endattributes"))
      return QOR_TEXT_ATTRIBUTES;
    if (Within(line, length, "**axis") || Within(line, length, "**endaxis")) return QOR_TEXT_AXIS;
    names = names || (length >= 5 && std::memcmp(line, "name\t", 5) == 0);
    tabs = tabs || std::memchr(line, '\t', length) != nullptr;
  }
  return names ? QOR_TEXT_AXIS : tabs ? QOR_TEXT_CORRESPONDENCE : QOR_TEXT_UNKNOWN;
}

}  // namespace qorvri::diag

using namespace qorvri::diag;

int QORCheckTextFile(const char* path, int kind, QORTextDiagnosis* out, QORTextProblemSink sink,
                     void* context) {
  if (out == nullptr) return -1;
  *out = QORTextDiagnosis();
  Findings findings(*out, sink, context);
  qorvri::FilePtr file;
  if (!Open(path, file, findings)) return out->status;
  if (kind == QOR_TEXT_UNKNOWN) {
    errno = 0;
    kind = GuessKind(file.get());
    if (kind < 0) {
      findings.Fail(kUnreadable, 0, 0, "read-error", "cannot read: %s",
                    errno != 0 ? std::strerror(errno) : "the system gives no reason");
      out->system_error = errno;
      return out->status;
    }
    if (kind == QOR_TEXT_UNKNOWN) {
      findings.Fail(kKindUnknown, 0, 0, "unknown-kind",
                    "neither an attributes, an axis-system nor a correspondence file: no "
                    "marker line and no tab (name the kind to read it as one)");
      return out->status;
    }
    // Read again from the start, as the library would.
    if (!Open(path, file, findings)) return out->status;
  }
  out->kind = kind;
  errno = 0;
  int error = 0;  // taken before anything else may change it
  switch (kind) {
    case QOR_TEXT_ATTRIBUTES:
      DiagnoseAttributes(file.get(), findings);
      error = errno;
      break;
    case QOR_TEXT_AXIS: {
      const qorvri::text::NumericLocaleScope locale;
      DiagnoseAxes(file.get(), findings);
      error = errno;
      break;
    }
    case QOR_TEXT_CORRESPONDENCE:
      DiagnoseCorrespondence(file.get(), findings);
      error = errno;
      break;
    default:
      findings.Fail(kNoPath, 0, 0, "unknown-kind", "no such kind of file");
      return out->status;
  }
  SayReadError(findings, error);
  return out->status;
}

int QORGuessTextFileKind(const char* path) {
  QORTextDiagnosis out{};
  Findings findings(out, nullptr, nullptr);
  qorvri::FilePtr file;
  if (!Open(path, file, findings)) return -1;
  return GuessKind(file.get());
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
