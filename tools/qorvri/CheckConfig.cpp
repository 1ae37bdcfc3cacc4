// qorvri.toml: found, read and checked.
#include "CheckConfig.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

#if defined(__GNUC__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <cpptoml.h>
#if defined(__GNUC__)
#  pragma GCC diagnostic pop
#endif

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
      for (const char* t = s;; ++t) {
        if (Match(p, t)) return true;
        if (*t == '\0') return false;
      }
    }
    if (*p == '*') {
      for (const char* t = s;; ++t) {
        if (Match(p + 1, t)) return true;
        if (*t == '\0' || *t == '/') return false;
      }
    }
    if (*s == '\0' || (*p != '?' && *p != *s) || (*p == '?' && *s == '/')) return false;
  }
  return *s == '\0';
}

// The line (from 1) of text where key is set ("key =" or "\"key\" ="), or where text
// first quotes value; 0 when none is found.
long LineOf(const std::string& text, const std::string& key, bool asValue = false) {
  long number = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (asValue) {
      if (line.find("\"" + key + "\"") != std::string::npos) return number;
      continue;
    }
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) continue;
    for (const std::string& form : {key, "\"" + key + "\"", "'" + key + "'"}) {
      if (line.compare(at, form.size(), form) != 0) continue;
      const std::size_t after = line.find_first_not_of(" \t", at + form.size());
      if (after != std::string::npos && line[after] == '=') return number;
    }
  }
  return 0;
}

class Reader {
 public:
  Reader(const std::string& path, const std::string& text, CheckConfig& config)
      : _path(path), _text(text), _config(config) {}

  // False with error set at the first thing wrong.
  bool Read(const cpptoml::table& root, std::string& error) {
    for (const auto& [key, value] : root) {
      if (key != "check")
        return Fail(key, "unknown table or key \"" + key + "\" (qorvri.toml has [check])", error);
      if (!value->is_table()) return Fail(key, "\"check\" is a table: [check]", error);
    }
    const auto check = root.get_table("check");
    if (!check) return true;
    for (const auto& [key, value] : *check) {
      bool ok = true;
      if (key == "include") {
        ok = Strings(key, value, _config.include, error);
      } else if (key == "exclude") {
        ok = Strings(key, value, _config.exclude, error);
      } else if (key == "select") {
        ok = Strings(key, value, _config.select, error) && Codes(_config.select, error);
      } else if (key == "ignore") {
        ok = Strings(key, value, _config.ignore, error) && Codes(_config.ignore, error);
      } else if (key == "tolerance") {
        ok = Tolerance(value, error);
      } else if (key == "kinds") {
        ok = Kinds(value, error);
      } else if (key == "levels") {
        ok = Levels(value, error);
      } else if (key == "per-file-ignores") {
        ok = PerFileIgnores(value, error);
      } else {
        static const std::vector<std::string> kKeys = {"include", "exclude",         "select",
                                                       "ignore",  "tolerance",       "kinds",
                                                       "levels",  "per-file-ignores"};
        const std::string meant = Nearest(key, kKeys);
        ok = Fail(key,
                  "unknown key \"" + key + "\" in [check]" +
                      (meant.empty() ? "" : " (did you mean " + meant + "?)"),
                  error);
      }
      if (!ok) return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& key, const std::string& reason, std::string& error,
            bool asValue = false) {
    const long line = LineOf(_text, key, asValue);
    error = ProblemLine(ShownName(_path), line, line > 0 ? 1 : 0, "error", reason);
    return false;
  }

  bool Strings(const std::string& key, const std::shared_ptr<cpptoml::base>& value,
               std::vector<std::string>& out, std::string& error) {
    const auto array = value->as_array();
    const auto strings =
        array ? array->get_array_of<std::string>() : cpptoml::option<std::vector<std::string>>();
    if (!strings) return Fail(key, "\"" + key + "\" is a list of strings ([\"...\", ...])", error);
    out = *strings;
    return true;
  }

  bool Codes(const std::vector<std::string>& codes, std::string& error) {
    std::vector<std::string> known;
    for (const QORTextRule* rule : AllRules()) known.emplace_back(rule->code);
    for (const std::string& code : codes) {
      bool found = false;
      for (const std::string& k : known) found = found || k.compare(0, code.size(), code) == 0;
      if (found && !code.empty()) continue;
      const std::string meant = Nearest(code, known);
      return Fail(code,
                  "no rule \"" + code + "\" and no rule begins so" +
                      (meant.empty() ? "" : " (did you mean " + meant + "?)") +
                      "; qorvri rules lists them",
                  error, true);
    }
    return true;
  }

  bool Tolerance(const std::shared_ptr<cpptoml::base>& value, std::string& error) {
    double tolerance = -1.0;
    if (const auto number = value->as<double>())
      tolerance = number->get();
    else if (const auto whole = value->as<int64_t>())
      tolerance = static_cast<double>(whole->get());
    if (!(tolerance >= 0.0 && tolerance < 1.0))
      return Fail("tolerance", "\"tolerance\" is a number from 0 up to 1 (the default 0.0001)",
                  error);
    _config.tolerance = tolerance;
    return true;
  }

  bool Kinds(const std::shared_ptr<cpptoml::base>& value, std::string& error) {
    const auto table = value->as_table();
    if (!table) return Fail("kinds", "\"kinds\" is a table: [check.kinds]", error);
    for (const auto& [key, patterns] : *table) {
      const int kind = key == "attributes"       ? QOR_TEXT_ATTRIBUTES
                       : key == "axis"           ? QOR_TEXT_AXIS
                       : key == "correspondence" ? QOR_TEXT_CORRESPONDENCE
                                                 : QOR_TEXT_UNKNOWN;
      if (kind == QOR_TEXT_UNKNOWN)
        return Fail(key,
                    "no kind \"" + key + "\": the kinds are attributes, axis and correspondence",
                    error);
      if (!Strings(key, patterns, _config.kinds[kind], error)) return false;
    }
    return true;
  }

  bool Levels(const std::shared_ptr<cpptoml::base>& value, std::string& error) {
    const auto table = value->as_table();
    if (!table) return Fail("levels", "\"levels\" is a table: [check.levels]", error);
    for (const auto& [code, level] : *table) {
      if (!Codes({code}, error)) return false;
      const auto text = level->as<std::string>();
      if (!text || (text->get() != "error" && text->get() != "warning" && text->get() != "note" &&
                    text->get() != "off"))
        return Fail(code,
                    "the level of \"" + code + "\" is \"error\", \"warning\", \"note\" or \"off\"",
                    error);
      _config.levels[code] = text->get();
    }
    return true;
  }

  bool PerFileIgnores(const std::shared_ptr<cpptoml::base>& value, std::string& error) {
    const auto table = value->as_table();
    if (!table)
      return Fail("per-file-ignores", "\"per-file-ignores\" is a table: [check.per-file-ignores]",
                  error);
    for (const auto& [pattern, codes] : *table) {
      std::vector<std::string> list;
      if (!Strings(pattern, codes, list, error) || !Codes(list, error)) return false;
      _config.perFileIgnores.emplace_back(pattern, list);
    }
    return true;
  }

  const std::string& _path;
  const std::string& _text;
  CheckConfig& _config;
};

}  // namespace

namespace {

// The code of codes that no rule has and no rule begins with, or "".
std::string UnknownCode(const std::vector<std::string>& codes, std::string& meant) {
  std::vector<std::string> known;
  for (const QORTextRule* rule : AllRules()) known.emplace_back(rule->code);
  for (const std::string& code : codes) {
    bool found = false;
    for (const std::string& k : known) found = found || k.compare(0, code.size(), code) == 0;
    if (found && !code.empty()) continue;
    meant = Nearest(code, known);
    return code.empty() ? std::string("\"\"") : code;
  }
  return "";
}

}  // namespace

bool ParseCodes(const std::vector<std::string>& lists, std::vector<std::string>& codes,
                std::string& error) {
  for (const std::string& list : lists) {
    std::vector<std::string> parts;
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
    codes.insert(codes.end(), parts.begin(), parts.end());
  }
  return true;
}

void ShowConfig(Report& report, const CheckConfig* config, const RuleChoice& choice) {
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
    return Match(pattern.c_str(), relative.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  }
  return Match(pattern.c_str(), relative.c_str());
}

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
  std::string result = level;
  if (config != nullptr) {
    const auto set = config->levels.find(c);
    if (set != config->levels.end()) result = set->second;
  }
  const std::vector<std::string>& select =
      !choice.select.empty() || config == nullptr ? choice.select : config->select;
  if (c == "kind-from-content") {
    if (choice.ignore.end() != std::find(choice.ignore.begin(), choice.ignore.end(), c) ||
        (config != nullptr &&
         config->ignore.end() != std::find(config->ignore.begin(), config->ignore.end(), c)))
      return "off";
    return result;
  }
  if (!select.empty() && !MatchesCode(select, c)) return "off";
  if (MatchesCode(choice.ignore, c)) return "off";
  if (config != nullptr) {
    if (MatchesCode(config->ignore, c)) return "off";
    if (!config->perFileIgnores.empty()) {
      const std::string relative = config->Relative(path);
      for (const auto& [pattern, codes] : config->perFileIgnores)
        if (MatchesPattern(pattern, relative) && MatchesCode(codes, c)) return "off";
    }
  }
  return result;
}

std::string CheckConfig::Relative(const std::string& path) const {
  std::error_code error;
  const fs::path absolute = fs::absolute(PathOf(path), error);
  if (error || folder.empty()) return Utf8Of(PathOf(path).filename());
  const fs::path relative = absolute.lexically_normal().lexically_relative(PathOf(folder));
  std::string text = relative.generic_u8string();
  if (text.empty() || text.compare(0, 2, "..") == 0) return Utf8Of(PathOf(path).filename());
  return text;
}

int CheckConfig::KindOf(const std::string& path) const {
  const std::string relative = Relative(path);
  for (const auto& [kind, patterns] : kinds)
    for (const std::string& pattern : patterns)
      if (MatchesPattern(pattern, relative)) return kind;
  return 0;
}

bool CheckConfig::Walks(const std::string& path, std::string& why) const {
  const std::string relative = Relative(path);
  for (const std::string& pattern : exclude)
    if (MatchesPattern(pattern, relative)) {
      why = "excluded by \"" + pattern + "\" of " + ShownName(file);
      return false;
    }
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

bool ReadCheckConfig(const std::string& path, CheckConfig& config, std::string& error) {
  config = CheckConfig();
  config.file = path;
  std::error_code code;
  config.folder = Utf8Of(fs::absolute(PathOf(path), code).lexically_normal().parent_path());
  std::string text;
  {
    File in = OpenFile(path, "rb");
    if (!in) {
      error = FileProblem(path, "cannot open the configuration");
      return false;
    }
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in.get())) > 0;)
      text.append(block, got);
    if (std::ferror(in.get()) != 0) {
      error = FileProblem(path, "cannot read the configuration");
      return false;
    }
  }
  try {
    std::istringstream stream(text);
    cpptoml::parser parser(stream);
    const std::shared_ptr<cpptoml::table> root = parser.parse();
    return Reader(path, text, config).Read(*root, error);
  } catch (const cpptoml::parse_exception& e) {
    // cpptoml says "... at line N".
    std::string reason = e.what();
    long line = 0;
    const std::size_t at = reason.rfind(" at line ");
    if (at != std::string::npos) {
      line = std::strtol(reason.c_str() + at + 9, nullptr, 10);
      reason.erase(at);
    }
    error = ProblemLine(ShownName(path), line, line > 0 ? 1 : 0, "error", "not TOML: " + reason);
    return false;
  }
}

std::string FindCheckConfig(const std::string& start) {
  std::error_code error;
  fs::path folder = fs::absolute(PathOf(start), error).lexically_normal();
  if (error) return "";
  for (;;) {
    const fs::path candidate = folder / "qorvri.toml";
    if (fs::is_regular_file(candidate, error)) return Utf8Of(candidate);
    if (!folder.has_relative_path()) return "";
    folder = folder.parent_path();
  }
}

}  // namespace qorvri::tool
