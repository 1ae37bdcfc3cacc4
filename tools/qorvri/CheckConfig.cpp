// What qorvri.toml says, applied: patterns, kinds, the level of each rule, and what is
// in force shown.
#include "CheckConfig.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "CommandLine.h"
#include "Diagnosis.h"
#include "QORVriToolsDiagnostics.h"
#include "Rules.h"
#include "SystemText.h"
#include "Utf8.h"
#include "Value.h"

namespace qorvri::tool {

namespace fs = std::filesystem;

namespace {

bool Match(const char* p, const char* s) {
  for (; *p != '\0'; ++p, ++s) {
    if (p[0] == '*' && p[1] == '*') {
      p += 2;
      if (*p == '/') ++p;  // "**/" matches no folder too
      // The empty tail is tried too, so a pattern ending in "**" takes all that is left. This loop
      // settles the answer itself; the outer loop is never resumed after it.
      for (const char* t = s;; ++t) {
        if (Match(p, t)) return true;
        if (*t == '\0') return false;
      }
    }
    if (*p == '*') {
      for (const char* t = s;; ++t) {
        // The rest is tried before the test for "/", so "*" may stand for nothing and the pattern
        // can go on with the "/" that stops it.
        if (Match(p + 1, t)) return true;
        if (*t == '\0' || *t == '/') return false;
      }
    }
    // The end of the path is tested first, which keeps ++s from running past it when the pattern
    // is longer.
    if (*s == '\0' || (*p != '?' && *p != *s) || (*p == '?' && *s == '/')) return false;
  }
  // The path has to end with the pattern: "a.txt" does not match "a.txt.bak".
  return *s == '\0';
}

}  // namespace

namespace {

// The code of codes that no rule has and no rule begins with, or "".
std::string UnknownCode(const std::vector<std::string>& codes, std::string& meant) {
  std::vector<std::string> known;
  for (const QORTextRule* rule : AllRules()) known.emplace_back(rule->code);
  for (const std::string& code : codes) {
    bool found = false;
    // A prefix test: "frame" is compared with the first five characters of "frame-flat" and is
    // known.
    for (const std::string& k : known) found = found || k.compare(0, code.size(), code) == 0;
    // An empty code is a prefix of every rule, so it has to be refused separately; "a,,b" yields
    // one.
    if (found && !code.empty()) continue;
    meant = Nearest(code, known);
    // An empty code comes back as two quote characters, because a plain "" tells the caller that
    // all codes are known.
    return code.empty() ? std::string("\"\"") : code;
  }
  return "";
}

}  // namespace

bool ParseCodes(const std::vector<std::string>& lists, std::vector<std::string>& codes,
                std::string& error) {
  for (const std::string& list : lists) {
    std::vector<std::string> parts;
    // Splits at commas without trimming blanks. "a,b" gives "a" and then, with no further comma,
    // "b"; a trailing comma leaves an empty last part, which UnknownCode refuses.
    for (std::size_t at = 0;;) {
      const std::size_t comma = list.find(',', at);
      parts.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
      if (comma == std::string::npos) break;
      at = comma + 1;
    }
    std::string meant;
    const std::string unknown = UnknownCode(parts, meant);
    if (!unknown.empty()) {
      error = "no rule \"" + unknown + "\" and no rule begins so" +
              (meant.empty() ? "" : " (did you mean " + meant + "?)") + "; qorvri rules lists them";
      return false;
    }
    // A list is appended only once all its codes are known; lists before a refused one have been
    // added by then.
    codes.insert(codes.end(), parts.begin(), parts.end());
  }
  return true;
}

void ShowConfig(Report& report, const CheckConfig* config, const RuleChoice& choice) {
  // An empty configuration stands in for a missing one, so only "config" needs to ask whether
  // there is one.
  static const CheckConfig kNone;
  const CheckConfig& c = config != nullptr ? *config : kNone;
  const auto list = [](const std::vector<std::string>& items) {
    Value value = Value::Array();
    for (const std::string& item : items) value.Push(item);
    return value;
  };
  report.Set("config", config != nullptr ? Value(ShownName(c.file)) : Value());
  report.Set("include", list(c.include));
  report.Set("exclude", list(c.exclude));
  Value kinds = Value::Object();
  for (const auto& [kind, patterns] : c.kinds)
    kinds.Set(kind == QOR_TEXT_ATTRIBUTES ? "attributes"
              : kind == QOR_TEXT_AXIS     ? "axis"
                                          : "correspondence",
              list(patterns));
  report.Set("kinds", kinds);
  Value levels = Value::Object();
  for (const auto& [code, level] : c.levels) levels.Set(code, level);
  report.Set("levels", levels);
  // Select and ignore are combined here as LevelOf combines them, the first replaced and the
  // second added to; a change to one function belongs in the other.
  report.Set("select", list(!choice.select.empty() ? choice.select : c.select));
  std::vector<std::string> ignore = c.ignore;
  ignore.insert(ignore.end(), choice.ignore.begin(), choice.ignore.end());
  report.Set("ignore", list(ignore));
  Value perFile = Value::Object();
  for (const auto& [pattern, codes] : c.perFileIgnores) perFile.Set(pattern, list(codes));
  report.Set("per_file_ignores", perFile);
  report.Set("tolerance", c.tolerance ? Value(*c.tolerance) : Value(QOR_FRAME_DEFAULT_TOLERANCE));
}

bool MatchesPattern(const std::string& pattern, const std::string& relative) {
  if (pattern.find('/') == std::string::npos) {
    const std::size_t slash = relative.rfind('/');
    // Only the last name is compared: for "sub/a.txt" the slash is at 3 and "*.txt" meets "a.txt".
    return Match(pattern.c_str(), relative.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  }
  return Match(pattern.c_str(), relative.c_str());
}

// An empty entry is skipped, since it would match every code. The test goes one way: the entry
// "frame-flat" does not match the code "frame".
bool MatchesCode(const std::vector<std::string>& codes, const std::string& code) {
  for (const std::string& c : codes)
    if (!c.empty() && code.compare(0, c.size(), c) == 0) return true;
  return false;
}

std::string LevelOf(const CheckConfig* config, const RuleChoice& choice, const std::string& path,
                    const char* code, const char* level) {
  const std::string c = code;
  // What says a file was not checked at all is never hidden.
  if (c == "cannot-open" || c == "read-error" || c == "no-path" || c == "no-memory" ||
      c == "unknown-kind")
    return level;
  // The configured level replaces the given one first; the steps after it either keep that result
  // or return "off".
  std::string result = level;
  if (config != nullptr) {
    const auto set = config->levels.find(c);
    if (set != config->levels.end()) result = set->second;
  }
  const std::vector<std::string>& select =
      !choice.select.empty() || config == nullptr ? choice.select : config->select;
  // Compared by full name, so an ignored prefix such as "kind" does not hide it, and a select list
  // that leaves it out does not either.
  if (c == "kind-from-content") {
    if (choice.ignore.end() != std::find(choice.ignore.begin(), choice.ignore.end(), c) ||
        (config != nullptr &&
         config->ignore.end() != std::find(config->ignore.begin(), config->ignore.end(), c)))
      return "off";
    return result;
  }
  // An empty select list means that nothing was narrowed down, not that no rule applies.
  if (!select.empty() && !MatchesCode(select, c)) return "off";
  if (MatchesCode(choice.ignore, c)) return "off";
  if (config != nullptr) {
    if (MatchesCode(config->ignore, c)) return "off";
    // The relative path is worked out only when some pattern needs it, as that means asking for
    // the absolute path.
    if (!config->perFileIgnores.empty()) {
      const std::string relative = config->Relative(path);
      for (const auto& [pattern, codes] : config->perFileIgnores)
        if (MatchesPattern(pattern, relative) && MatchesCode(codes, c)) return "off";
    }
  }
  return result;
}

// With folder "/p", "/p/sub/a.txt" gives "sub/a.txt". A path outside the folder, or one that
// cannot be made absolute, gives its file name alone, so patterns without "/" can still match it.
std::string CheckConfig::Relative(const std::string& path) const {
  std::error_code error;
  const fs::path absolute = fs::absolute(PathOf(path), error);
  if (error || folder.empty()) return Utf8Of(PathOf(path).filename());
  // This compares text and resolves no links, so folder must already be absolute and normalized,
  // as ReadCheckConfig leaves it.
  const fs::path relative = absolute.lexically_normal().lexically_relative(PathOf(folder));
  std::string text = relative.generic_u8string();
  if (text.empty() || text.compare(0, 2, "..") == 0) return Utf8Of(PathOf(path).filename());
  return text;
}

// The map is ordered by kind number, so when patterns of two kinds match, the lower number wins,
// whatever the order in the file.
int CheckConfig::KindOf(const std::string& path) const {
  const std::string relative = Relative(path);
  for (const auto& [kind, patterns] : kinds)
    for (const std::string& pattern : patterns)
      if (MatchesPattern(pattern, relative)) return kind;
  return 0;
}

bool CheckConfig::Walks(const std::string& path, std::string& why) const {
  const std::string relative = Relative(path);
  // Excludes are asked first and so win over include and kinds alike.
  for (const std::string& pattern : exclude)
    if (MatchesPattern(pattern, relative)) {
      why = "excluded by \"" + pattern + "\" of " + ShownName(file);
      return false;
    }
  // Without an include list every file that is not excluded is checked, whether or not a kind
  // names it.
  if (include.empty()) return true;
  for (const std::string& pattern : include)
    if (MatchesPattern(pattern, relative)) return true;
  // A file the kinds name is one to check too.
  for (const auto& [kind, patterns] : kinds)
    for (const std::string& pattern : patterns)
      if (MatchesPattern(pattern, relative)) return true;
  why = "outside the patterns of " + ShownName(file) + " (include and kinds)";
  return false;
}

}  // namespace qorvri::tool
