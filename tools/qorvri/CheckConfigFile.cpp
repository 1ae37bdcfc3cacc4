// qorvri.toml found and read with cpptoml, and what it says checked: an unknown key,
// rule code, level or kind is named with its file and line.
#include <cstdio>
#include <cstdlib>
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

#include "CheckConfig.h"
#include "CommandLine.h"
#include "Diagnosis.h"
#include "QORVriToolsDiagnostics.h"
#include "Rules.h"
#include "SystemText.h"
#include "Utf8.h"

namespace qorvri::tool {

namespace fs = std::filesystem;

namespace {

// The line (from 1) of text where key is set ("key =" or "\"key\" ="), or where text
// first quotes value; 0 when none is found.
long LineOf(const std::string& text, const std::string& key, bool asValue = false) {
  long number = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (asValue) {
      // A value is looked for anywhere in the line, but only in double quotes.
      if (line.find("\"" + key + "\"") != std::string::npos) return number;
      continue;
    }
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) continue;
    // TOML lets a key stand bare or in either kind of quotes, so all three forms are tried at the
    // first character that is not blank.
    for (const std::string& form : {key, "\"" + key + "\"", "'" + key + "'"}) {
      if (line.compare(at, form.size(), form) != 0) continue;
      const std::size_t after = line.find_first_not_of(" \t", at + form.size());
      // Asking for "=" next keeps "select" from being found in a line that sets "selected".
      if (after != std::string::npos && line[after] == '=') return number;
    }
  }
  return 0;
}

// Walks the parsed table and fills the configuration as it goes. Each step returns false through
// Fail at the first fault, so the configuration may then be half filled. The raw text is kept
// beside the table because Fail searches it for the line to name.
class Reader {
 public:
  Reader(const std::string& path, const std::string& text, CheckConfig& config)
      : _path(path), _text(text), _config(config) {}

  // False with error set at the first thing wrong.
  bool Read(const cpptoml::table& root, std::string& error) {
    // The top level is checked in full before anything in [check] is read.
    for (const auto& [key, value] : root) {
      if (key != "check")
        return Fail(key, "unknown table or key \"" + key + "\" (qorvri.toml has [check])", error);
      if (!value->is_table()) return Fail(key, "\"check\" is a table: [check]", error);
    }
    const auto check = root.get_table("check");
    // A file without [check] is valid and leaves the defaults in place.
    if (!check) return true;
    for (const auto& [key, value] : *check) {
      bool ok = true;
      if (key == "include") {
        ok = Strings(key, value, _config.include, error);
      } else if (key == "exclude") {
        ok = Strings(key, value, _config.exclude, error);
      } else if (key == "select") {
        // The codes are looked at only when the value proved to be a list of strings.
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
  // Returns false in every case, so a caller can report and leave in one statement. When no line
  // is found, line and column are both 0; otherwise the column is 1.
  bool Fail(const std::string& key, const std::string& reason, std::string& error,
            bool asValue = false) {
    const long line = LineOf(_text, key, asValue);
    error = ProblemLine(ShownName(_path), line, line > 0 ? 1 : 0, "error", reason);
    return false;
  }

  bool Strings(const std::string& key, const std::shared_ptr<cpptoml::base>& value,
               std::vector<std::string>& out, std::string& error) {
    const auto array = value->as_array();
    // A value that is no array becomes an empty option, as does an array with an element that is
    // not a string, so one test below refuses both. An empty array passes.
    const auto strings =
        array ? array->get_array_of<std::string>() : cpptoml::option<std::vector<std::string>>();
    if (!strings) return Fail(key, "\"" + key + "\" is a list of strings ([\"...\", ...])", error);
    // The list replaces what out held instead of adding to it.
    out = *strings;
    return true;
  }

  // Accepts what ParseCodes accepts on the command line: a full code or a prefix of one, but not
  // an empty string. The code is searched for as a quoted value, since in select and ignore it
  // stands in a list, not before "=".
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
    // Stays at -1 when the value is not a number, and the range test below then refuses it with
    // the same message.
    double tolerance = -1.0;
    if (const auto number = value->as<double>())
      tolerance = number->get();
    else if (const auto whole = value->as<int64_t>())
      tolerance = static_cast<double>(whole->get());
    // Written as a negation so that NaN, for which both comparisons are false, is refused too. 0
    // is allowed and 1 is not.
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
      // The "auto" that --kind takes is no kind here: a pattern has to name a definite one.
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
      // The text is null when the level is not a string; that test comes first and guards the
      // calls of get.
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
      // A fresh list for each pattern, so the codes of one do not run into the next. The order of
      // the pairs does not matter, as LevelOf turns a problem off if any of them matches.
      std::vector<std::string> list;
      if (!Strings(pattern, codes, list, error) || !Codes(list, error)) return false;
      _config.perFileIgnores.emplace_back(pattern, list);
    }
    return true;
  }

  // Held by reference: the path, text and configuration must outlive the Reader. ReadCheckConfig
  // meets this by using it within a single expression.
  const std::string& _path;
  const std::string& _text;
  CheckConfig& _config;
};

}  // namespace

// Resets config before anything can fail, so nothing of an earlier reading stays. The whole file
// is read into memory, parsed, and then handed to Reader together with its text.
bool ReadCheckConfig(const std::string& path, CheckConfig& config, std::string& error) {
  config = CheckConfig();
  config.file = path;
  std::error_code code;
  // Made absolute and normalized because CheckConfig::Relative compares paths by their text. Under
  // "/p", "conf/../qorvri.toml" gives the folder "/p".
  config.folder = Utf8Of(fs::absolute(PathOf(path), code).lexically_normal().parent_path());
  std::string text;
  {
    // The inner block closes the file before parsing starts.
    File in = OpenFile(path, "rb");
    if (!in) {
      error = FileProblem(path, "cannot open the configuration");
      return false;
    }
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in.get())) > 0;)
      text.append(block, got);
    // fread returns 0 both at the end and on an error; only ferror tells a complete text from one
    // cut short.
    if (std::ferror(in.get()) != 0) {
      error = FileProblem(path, "cannot read the configuration");
      return false;
    }
  }
  // cpptoml reports a syntax error by throwing; it is turned into the false and error text that
  // callers expect.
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

// Climbs from start to the root and returns the first qorvri.toml it meets, so the nearest one
// wins and those above it are not merged in.
std::string FindCheckConfig(const std::string& start) {
  std::error_code error;
  // Normalized first, so that no ".." is left and each parent_path goes one real step up.
  fs::path folder = fs::absolute(PathOf(start), error).lexically_normal();
  if (error) return "";
  for (;;) {
    const fs::path candidate = folder / "qorvri.toml";
    // A folder of that name, or one that cannot be looked at, counts as not found and the climb
    // goes on.
    if (fs::is_regular_file(candidate, error)) return Utf8Of(candidate);
    // The root has no relative part. Without this stop the loop would not end, because the parent
    // of the root is the root itself.
    if (!folder.has_relative_path()) return "";
    folder = folder.parent_path();
  }
}

}  // namespace qorvri::tool
