// The check of qorvri check's arguments: each file read as the library reads it, its
// problems written as they come at the level the configuration and command line give
// them, the folders walked, and the counts that make the summary and the exit status.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CheckConfig.h"
#include "Columns.h"
#include "QORVriToolsDiagnostics.h"
#include "Report.h"
#include "Sarif.h"

namespace qorvri::tool {

enum class Format { kText, kJson, kSarif };

// "attributes", "axis", "correspondence" for a kind; null for none.
const char* KindName(int kind);
// The kind a --kind name gives ("auto": QOR_TEXT_UNKNOWN); false for no kind.
bool KindOf(const std::string& name, int& kind);
// Whether --color=auto colours: standard output is a terminal, NO_COLOR is not set (or
// empty) and TERM is not "dumb". A Windows console shows no escapes unless asked to, so
// there only --color=always colours.
bool ColourByDefault();

class Checker {
 public:
  Checker(Report& report, Format format, int kind, bool recurse, bool quiet)
      : _report(report),
        _format(format),
        _kind(kind),
        _recurse(recurse),
        _quiet(quiet),
        _sarif(report) {}

  void Argument(const std::string& argument);
  // Whether the text form is coloured.
  void SetColour(bool colour) { _colour = colour; }
  // The rules the command line selects and ignores.
  void SetChoice(RuleChoice choice) { _choice = std::move(choice); }
  // No configuration at all (--no-config), or one for every file (--config FILE).
  void SetNoConfig() { _noConfig = true; }
  void SetConfig(CheckConfig config) {
    _fixed = std::move(config);
    _hasFixed = true;
  }
  // A qorvri.toml found on the way that cannot be read ("FILE:LINE:COLUMN: error: ..."):
  // the check stops there, as for a wrong command line.
  const std::string& configError() const { return _configError; }
  // What each frame of an axis-system file is judged with.
  void SetTolerance(double tolerance) { _tolerance = tolerance; }
  int Finish(bool strict);

  static void OnProblem(const QORTextProblem* problem, void* context) {
    auto* checker = static_cast<Checker*>(context);
    QORTextProblem p = *problem;
    if (checker->_columns != nullptr)
      p.column = checker->_columns->CharacterColumn(p.line, p.column);
    if (p.severity == QOR_PROBLEM_NOTE) return checker->Note(p);
    checker->Add(p.severity == QOR_PROBLEM_ERROR ? "error" : "warning", p.line, p.column, p.code,
                 p.reason);
  }

 private:
  void File(const std::string& path);
  void Folder(const std::filesystem::path& folder, const std::filesystem::path& root,
              const std::string& shown);
  // A file or folder that could not be read at all: one error, exit status 2.
  void CannotRead(const std::string& name, const std::string& code, const std::string& reason);
  void Skip(const std::string& name, const std::string& reason);
  void Begin(const std::string& name);
  // line coloured as its severity, when the text form is coloured.
  std::string Paint(const std::string& line, const char* severity) const;
  // How the kind of the file being checked was decided.
  const char* KindFrom() const { return _kindFrom; }
  void End(const char* kind, int status);
  // The configuration in force for path (null: none); on a configuration that cannot be
  // read, null, with configError() set.
  const CheckConfig* ConfigFor(const std::string& path);
  void Add(const char* severity, long line, long column, const char* code, const char* reason);
  // What the check decided: the kind the content shows, and why.
  void Note(const QORTextProblem& note);

  Report& _report;
  Format _format;
  int _kind;
  bool _recurse;
  bool _quiet;                    // text: the problems only
  double _tolerance = -1.0;       // of the frame judgement; negative: its default
  bool _colour = false;           // the text form's levels in colour
  ColumnMap* _columns = nullptr;  // of the file being checked
  SarifLog _sarif;
  std::string _name;        // of the file being checked
  std::string _shown;       // its name as the reports show it
  std::string _kindReason;  // why the content shows the kind it was read as
  const char* _kindFrom = "content";
  const CheckConfig* _config = nullptr;  // in force for the file being checked
  int _fileErrors = 0, _fileWarnings = 0;
  RuleChoice _choice;
  bool _noConfig = false, _hasFixed = false;
  CheckConfig _fixed;
  std::map<std::string, std::string> _configOfFolder;  // folder -> its qorvri.toml, or ""
  std::map<std::string, CheckConfig> _configs;         // read, by file
  std::string _configError;
  int _files = 0, _withErrors = 0, _withProblems = 0, _errors = 0, _warnings = 0, _unreadable = 0;
  std::vector<std::pair<std::string, std::string>> _skipped;  // name, reason
};

}  // namespace qorvri::tool
