// The check of qorvri check's arguments.
#include "CheckRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "ErrorText.h"

#if defined(_WIN32)
#  include <io.h>
#else
#  include <unistd.h>
#endif

#include "Diagnosis.h"
#include "InputFile.h"
#include "SystemText.h"
#include "Utf8.h"

namespace qorvri::tool {

namespace fs = std::filesystem;

// Null stands for a kind that is not known; Checker::End relies on it to leave the kind and its
// origin empty.
const char* KindName(int kind) {
  switch (kind) {
    case QOR_TEXT_ATTRIBUTES:
      return "attributes";
    case QOR_TEXT_AXIS:
      return "axis";
    case QOR_TEXT_CORRESPONDENCE:
      return "correspondence";
    default:
      return nullptr;
  }
}

bool KindOf(const std::string& name, int& kind) {
  // Only kinds that have a name are listed, so KindName never gives null to the comparison.
  for (int k : {QOR_TEXT_ATTRIBUTES, QOR_TEXT_AXIS, QOR_TEXT_CORRESPONDENCE})
    if (name == KindName(k)) {
      kind = k;
      return true;
    }
  // On an unknown name kind is left as it was.
  if (name != "auto") return false;
  kind = QOR_TEXT_UNKNOWN;
  return true;
}

// Whether --color=auto colours: standard output is a terminal, NO_COLOR is not set (or
// empty) and TERM is not "dumb". A Windows console shows no escapes unless asked to, so
// there only --color=always colours.
bool ColourByDefault() {
#if defined(_WIN32)
  return false;
#else
  if (::isatty(STDOUT_FILENO) == 0) return false;
  const std::optional<std::string> noColour = GetProcessVariable("NO_COLOR");
  if (noColour && !noColour->empty()) return false;
  const std::optional<std::string> term = GetProcessVariable("TERM");
  return !(term && *term == "dumb");
#endif
}

namespace {

// A problem's line with its place in bold and its level in its colour, as compilers
// colour theirs.
std::string Coloured(const std::string& line, const char* severity) {
  // The level is searched for with its colons and blanks, so the word "error" within a file name
  // is not taken for it.
  const std::string level = std::string(": ") + severity + ": ";
  const std::size_t at = line.find(level);
  if (at == std::string::npos) return line;
  const char* colour = std::strcmp(severity, "error") == 0     ? "\x1b[1;31m"
                       : std::strcmp(severity, "warning") == 0 ? "\x1b[1;35m"
                                                               : "\x1b[1;36m";
  // For "a.txt:3:1: error: bad" the level is found at 9. The bold part is the first 10 characters,
  // "a.txt:3:1:", then comes the coloured word, and the rest starts at 9 + 9 - 2 = 16 with ":
  // bad".
  return "\x1b[1m" + line.substr(0, at + 1) + "\x1b[0m " + colour + severity + "\x1b[0m" +
         line.substr(at + level.size() - 2);
}

// The codes that count a file as unreadable and so make Finish return 2.
bool Unreadable(const std::string& code) {
  return code == "cannot-open" || code == "read-error" || code == "no-path";
}

}  // namespace

// The check of every argument: its findings written as they come, and the counts.

std::string Checker::Paint(const std::string& line, const char* severity) const {
  return _colour ? Coloured(line, severity) : line;
}

// Every finding that is written passes through here. It needs Begin to have run, since the level
// depends on the current file's name and the counts are that file's.
void Checker::Add(const char* given, long line, long column, const char* code, const char* reason) {
  const std::string level = LevelOf(_config, _choice, _name, code, given);
  if (level == "off") return;
  const char* severity = level == "error" ? "error" : level == "warning" ? "warning" : "note";
  // Counted by the level in force, not the one given: an error that the configuration makes a
  // warning counts as a warning.
  if (level == "error") ++_fileErrors;
  if (level == "warning") ++_fileWarnings;
  switch (_format) {
    case Format::kText:
      _report.Line(Paint(ProblemLine(_shown, line, column, severity, reason), severity));
      break;
    case Format::kSarif:
      _sarif.Result(_name, line, column, severity, code, reason);
      break;
    case Format::kJson: {
      Value problem = Value::Object();
      problem.Set("line", line);
      problem.Set("column", column);
      problem.Set("severity", severity);
      problem.Set("code", code);
      problem.Set("reason", reason);
      _report.ItemListEntry(problem);
      break;
    }
  }
}

void Checker::Note(const QORTextProblem& note) {
  // Asked here as well as in Add, because the kind's reason below is kept without passing through
  // Add and must not be kept when it is ignored.
  if (LevelOf(_config, _choice, _name, note.code, "note") == "off") return;
  if (_quiet && _format == Format::kText) return;
  if (std::strcmp(note.code, "kind-from-content") == 0) {
    // Kept for End, which writes it with the file; Begin clears it so that it does not carry over
    // to the next one.
    _kindReason = note.reason;
    // JSON and SARIF give it with the file ("kind_from", "kind_reason"; the artifact's
    // properties).
    if (_format != Format::kText) return;
  }
  Add("note", note.line, note.column, note.code, note.reason);
}

// Starts a file: resets what is counted per file and, for JSON, opens its entry. Each Begin needs
// its End, which closes that entry and adds the counts to the totals.
void Checker::Begin(const std::string& name) {
  ++_files;
  _name = name;
  _shown = ShownName(name);
  _fileErrors = _fileWarnings = 0;
  _kindReason.clear();
  if (_format != Format::kJson) return;
  Value head = Value::Object();
  head.Set("file", _shown);
  _report.BeginItemWithList(head, "problems");
}

void Checker::End(const char* kind, int status) {
  const int errors = _fileErrors, warnings = _fileWarnings;
  _warnings += warnings;
  _errors += errors;
  // Files are counted here, not findings: three errors in one file add 3 to _errors but 1 to
  // _withErrors.
  if (errors > 0) ++_withErrors;
  if (errors > 0 || warnings > 0) ++_withProblems;
  if (_format == Format::kSarif)
    _sarif.Artifact(_name, kind, kind != nullptr ? KindFrom() : "", _kindReason);
  if (_format == Format::kJson) {
    Value tail = Value::Object();
    tail.Set("kind", kind != nullptr ? Value(kind) : Value());
    tail.Set("kind_from", kind != nullptr ? Value(KindFrom()) : Value());
    if (kind != nullptr && !_kindReason.empty()) tail.Set("kind_reason", _kindReason);
    tail.Set("status", status);
    tail.Set("errors", errors);
    tail.Set("warnings", warnings);
    _report.EndItemWithList(tail);
  }
  _report.Flush();
}

// Gives a file or folder that could not be opened a complete entry of its own, so it counts among
// the files and has an error like any other. It must not be called between a Begin and its End.
void Checker::CannotRead(const std::string& name, const std::string& code,
                         const std::string& reason) {
  Begin(name);
  ++_unreadable;
  Add("error", 0, 0, code.c_str(), reason.c_str());
  End(nullptr, 2);
}

void Checker::Skip(const std::string& name, const std::string& reason) {
  // Kept in every format: Finish writes the JSON list from it, which cannot be done while the list
  // of files is still open, and takes the number for the summary. A skipped entry does not count
  // as a file.
  _skipped.emplace_back(name, reason);
  if (_format == Format::kText && !_quiet)
    _report.Line(Paint(ProblemLine(ShownName(name), 0, 0, "note", "skipped: " + reason), "note"));
  else if (_format == Format::kSarif)
    _sarif.Result(name, 0, 0, "note", "skipped", "skipped: " + reason);
}

// Null means either that no configuration applies or that reading one failed, so callers test
// _configError afterwards. Once that is set, each later call gives null.
const CheckConfig* Checker::ConfigFor(const std::string& path) {
  if (_noConfig || !_configError.empty()) return nullptr;
  if (_hasFixed) return &_fixed;
  std::error_code error;
  const fs::path absolute = fs::absolute(PathOf(path == "-" ? "." : path), error);
  if (error) return nullptr;
  // Standard input has no folder, so the current one is used as it is; for a file it is the
  // parent.
  const std::string folder = Utf8Of(path == "-" ? absolute : absolute.parent_path());
  // Remembers the result for each folder, including "" for none, so the climb to the root is made
  // once for all files of a folder.
  auto found = _configOfFolder.find(folder);
  if (found == _configOfFolder.end())
    found = _configOfFolder.emplace(folder, FindCheckConfig(folder)).first;
  if (found->second.empty()) return nullptr;
  // A second store, by configuration file: many folders can lead to the same qorvri.toml, which is
  // then parsed once.
  auto read = _configs.find(found->second);
  if (read == _configs.end()) {
    CheckConfig config;
    if (!ReadCheckConfig(found->second, config, _configError)) return nullptr;
    read = _configs.emplace(found->second, std::move(config)).first;
  }
  return &read->second;
}

void Checker::File(const std::string& path) {
  _config = ConfigFor(path);
  // Leaves without an entry for the file; RunCheck finds the error after Argument returns and
  // reports it.
  if (!_configError.empty()) return;
  InputFile input;
  std::string error;
  if (!input.Open(path, error)) return CannotRead(input.name(), "cannot-open", error);
  if (!input.refusal().empty()) return CannotRead(input.name(), "cannot-open", input.refusal());
  Begin(input.name());
  // The kind: as --kind names it, else as the configuration's patterns give it, else as
  // the content shows it.
  int kind = _kind;
  _kindFrom = "option";
  // The assignment is part of the test: when no pattern matches, kind stays unknown and the next
  // line falls back to the content. Standard input has no path to match.
  if (kind == QOR_TEXT_UNKNOWN && _config != nullptr && path != "-" &&
      (kind = _config->KindOf(path)) != QOR_TEXT_UNKNOWN)
    _kindFrom = "configuration";
  if (kind == QOR_TEXT_UNKNOWN) _kindFrom = "content";
  double tolerance = _tolerance;
  // A negative tolerance means that none was chosen, so the configuration's is used only then. If
  // it has none either, the negative value goes on to the library.
  if (tolerance < 0 && _config != nullptr && _config->tolerance) tolerance = *_config->tolerance;
  QORTextDiagnosis d{};
  ColumnMap columns(input.path());
  // Points to a local object, so it is set just for the call that reports problems and cleared
  // before the object goes away.
  _columns = &columns;
  QORCheckTextFileWithTolerance(input.path().c_str(), kind, tolerance, &d, &Checker::OnProblem,
                                this);
  _columns = nullptr;
  // Counts files that opened but then could not be read; those that did not open were counted by
  // CannotRead.
  if (Unreadable(d.code)) ++_unreadable;
  End(KindName(d.kind), d.status);
}

namespace {

// Compares name by name, not as text, so "/a/bc" is not inside "/a/b". Both paths have to be
// canonical for the answer to hold.
bool Inside(const fs::path& root, const fs::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *r != *p) return false;
  return true;
}

}  // namespace

void Checker::Folder(const fs::path& folder, const fs::path& root, const std::string& shown) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  fs::directory_iterator it(folder, error);
  // The entries are collected before any is checked, so they can be sorted and the output does not
  // depend on the order the file system gives. An error on the way reports the folder and checks
  // none of its entries.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) entries.push_back(*it);
  if (error)
    return CannotRead(shown, "cannot-open",
                      "cannot open: " + qorvri::platform::ErrorMessage(error));
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) {
              return a.path().filename() < b.path().filename();
            });
  for (const fs::directory_entry& entry : entries) {
    const std::string name = Utf8Of(entry.path());
    // Tested before anything else, so a hidden link is skipped without being followed.
    if (Utf8Of(entry.path().filename()).front() == '.') {
      Skip(name, entry.is_directory(error) ? "a hidden folder" : "a hidden file");
      continue;
    }
    std::error_code statusError;
    // Looks at the link itself; a plain status would show its target and the link would go
    // unnoticed.
    fs::file_status status = entry.symlink_status(statusError);
    if (!statusError && fs::is_symlink(status)) {
      // A link is followed to a file of the folder's own tree, never out of it, and never
      // to a folder (which is checked where it is, or would lead round in a circle).
      const fs::path target = fs::canonical(entry.path(), statusError);
      if (statusError) {
        Skip(name, "a symbolic link to nothing");
        continue;
      }
      // The root is that of the folder named as argument, passed down unchanged. A link in "sub"
      // to a file in a neighbouring folder of the same tree is thus accepted.
      if (!Inside(root, target)) {
        Skip(name, "a symbolic link out of the folder, to " + ShownName(Utf8Of(target)));
        continue;
      }
      // From here on status describes the target, so the tests below treat an accepted link like
      // the file it leads to.
      status = fs::status(target, statusError);
      if (!statusError && fs::is_directory(status)) {
        Skip(name, "a symbolic link to a folder: not followed");
        continue;
      }
    }
    // Holds the error of either look, at the entry or at a link's target.
    if (statusError) {
      CannotRead(name, "cannot-open",
                 "cannot open: " + qorvri::platform::ErrorMessage(statusError));
    } else if (fs::is_regular_file(status) && entry.path().filename() == "qorvri.toml") {
      Skip(name, "the configuration of check");
    } else if (fs::is_regular_file(status)) {
      std::string why;
      // Include and exclude are applied only here, on a walk; a file named as argument goes
      // straight to File. File asks for the same configuration again, which the stores make cheap.
      const CheckConfig* config = ConfigFor(name);
      if (!_configError.empty()) return;
      if (config != nullptr && !config->Walks(name, why))
        Skip(name, why);
      else
        File(name);
    } else if (fs::is_directory(status)) {
      if (_recurse)
        Folder(entry.path(), root, name);
      else
        Skip(name, "a folder (--no-recurse)");
    } else if (fs::is_fifo(status)) {
      Skip(name, "a named pipe, never opened in a folder: name it to read it");
    } else if (fs::is_socket(status)) {
      Skip(name, "a socket, not a regular file");
    } else {
      Skip(name, "a device, not a regular file");
    }
  }
}

void Checker::Argument(const std::string& argument) {
  std::error_code error;
  // "-" is tested first, so it means standard input even where a folder has that name.
  if (argument != "-" && fs::is_directory(PathOf(argument), error)) {
    // Made canonical because link targets are too, and Inside compares the two. The folder itself
    // is still shown as it was given.
    const fs::path root = fs::canonical(PathOf(argument), error);
    if (error)
      return CannotRead(argument, "cannot-open",
                        "cannot open: " + qorvri::platform::ErrorMessage(error));
    return Folder(PathOf(argument), root, argument);
  }
  File(argument);
}

int Checker::Finish(bool strict) {
  // An unreadable file outweighs all else and gives 2. With no errors and one warning the status
  // is 1 under --strict and 0 without it.
  const int exitStatus = _unreadable > 0 ? 2 : _withErrors > 0 || (strict && _warnings > 0) ? 1 : 0;
  const auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  switch (_format) {
    case Format::kJson: {
      // Closes the "files" list that RunCheck opened before the first argument; "skipped" can only
      // begin after that.
      _report.EndList();
      _report.BeginList("skipped");
      for (const auto& [name, reason] : _skipped)
        _report.ItemOfTexts({{"file", ShownName(name).c_str()}, {"reason", reason.c_str()}});
      _report.EndList();
      Value summary = Value::Object();
      summary.Set("files", _files);
      summary.Set("files_with_errors", _withErrors);
      summary.Set("files_with_problems", _withProblems);
      summary.Set("errors", _errors);
      summary.Set("warnings", _warnings);
      summary.Set("unreadable", _unreadable);
      summary.Set("skipped", static_cast<int>(_skipped.size()));
      _report.Set("summary", summary);
      break;
    }
    case Format::kSarif:
      _sarif.End(exitStatus);
      break;
    case Format::kText: {
      // Only the summary line is dropped; the exit status stays the same.
      if (_quiet) break;
      // With one error in one of three files this reads "1 error and 0 warnings in 1 of 3 files".
      std::string line = count(_errors, "error", "errors") + " and " +
                         count(_warnings, "warning", "warnings") + " in " +
                         std::to_string(_withProblems) + " of " + count(_files, "file", "files");
      if (_unreadable > 0) line += "; " + std::to_string(_unreadable) + " could not be read";
      if (!_skipped.empty()) line += "; " + std::to_string(_skipped.size()) + " skipped";
      _report.Line(line);
      break;
    }
  }
  return exitStatus;
}

}  // namespace qorvri::tool
