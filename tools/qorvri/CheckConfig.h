// What a project decided for qorvri check, kept in a qorvri.toml found by walking up
// from each checked path (or named by --config): which files of a folder are checked,
// the kind of files by pattern, the level of each rule, rules ignored or selected (by
// code or prefix), rules ignored for some files, the frame tolerance. Read with cpptoml,
// Debian's TOML parser.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Report.h"

namespace qorvri::tool {

// A pattern of file paths: "*" matches within a folder name, "**" across folders, "?"
// one character; a pattern without "/" matches a file's name in any folder, one with it
// the path from the configuration's folder.
bool MatchesPattern(const std::string& pattern, const std::string& relative);

struct CheckConfig {
  std::string file;    // the qorvri.toml it was read from; "" for none
  std::string folder;  // its folder, which patterns are relative to
  std::vector<std::string> include, exclude;
  std::map<int, std::vector<std::string>> kinds;  // QOR_TEXT_* kind -> patterns
  std::map<std::string, std::string> levels;      // code -> error, warning, note or off
  std::vector<std::string> select, ignore;        // codes or prefixes
  std::vector<std::pair<std::string, std::vector<std::string>>> perFileIgnores;
  std::optional<double> tolerance;

  // The path of file relative to folder, with "/" between names; "" when outside it.
  std::string Relative(const std::string& path) const;
  // The kind the patterns give path, or 0 (QOR_TEXT_UNKNOWN).
  int KindOf(const std::string& path) const;
  // Whether a folder walk checks path: it matches include or a kind's pattern (when
  // include is given) and no exclude.
  // The reason when it does not.
  bool Walks(const std::string& path, std::string& why) const;
};

// Reads the qorvri.toml at path into config; false with error set, in check's form
// ("FILE:LINE:COLUMN: error: reason"), when it cannot be read or says what check does not
// know (an unknown key, rule code, level or kind).
bool ReadCheckConfig(const std::string& path, CheckConfig& config, std::string& error);

// The qorvri.toml of the nearest folder at or above start (a folder), or "".
std::string FindCheckConfig(const std::string& start);

// The rules the command line selects (--select: only these) and ignores (--ignore),
// codes or prefixes.
struct RuleChoice {
  std::vector<std::string> select, ignore;
};

// The level a problem of code, given at level by the diagnoses, has for the file at path
// under config (null: none) and the command line: "error", "warning", "note" or "off".
// --select replaces the configuration's select, --ignore adds to its ignore; a level the
// configuration sets goes before both; per-file ignores of a pattern path matches turn it
// off. What says a file was not checked (cannot-open, read-error, no-path, no-memory,
// unknown-kind) keeps its level, and the kind told by the content is only ever ignored by
// name.
std::string LevelOf(const CheckConfig* config, const RuleChoice& choice, const std::string& path,
                    const char* code, const char* level);

// Appends the codes of lists (each a comma-separated list of codes or prefixes) to codes;
// false with error set ("no rule ... (did you mean ...?)") at one no rule has.
bool ParseCodes(const std::vector<std::string>& lists, std::vector<std::string>& codes,
                std::string& error);

// Writes what is in force into report: the configuration file (null: none) and what it
// and the command line say.
void ShowConfig(Report& report, const CheckConfig* config, const RuleChoice& choice);

// Whether code matches one of codes (a code, or a prefix of codes: "frame" and "frame-"
// match "frame-flat").
bool MatchesCode(const std::vector<std::string>& codes, const std::string& code);

}  // namespace qorvri::tool
