// The SARIF log of check.
#include "Sarif.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "Rules.h"
#include "Value.h"

namespace qorvri::tool {

std::string UriOf(const std::string& file) {
  std::string path = file;
#if defined(_WIN32)
  std::replace(path.begin(), path.end(), '\\', '/');
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '/';
  const bool absolute = drive || path.compare(0, 2, "//") == 0;
  if (drive) path = "/" + path;
#else
  const bool absolute = !path.empty() && path[0] == '/';
#endif
  std::string uri = absolute ? "file://" : "";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    // A colon stays only in an absolute path. In a relative one it could be read as the end of a
    // scheme, so "a:b" becomes "a%3Ab".
    const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
                       (absolute && c == ':');
    if (plain) {
      uri += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", u);
      uri += hex;
    }
  }
  return uri;
}

namespace {

// The rule's name as SARIF wants one, a word: "second-start" is "SecondStart".
std::string SarifName(const char* code) {
  std::string name;
  bool upper = true;
  for (const char* p = code; *p != '\0'; ++p) {
    if (*p == '-') {
      upper = true;
      continue;
    }
    name += upper && *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
    upper = false;
  }
  return name;
}

// The catalogue, in its order: a result's ruleIndex is its place here.
const std::vector<const QORTextRule*>& Rules() {
  // Made on first use and kept, so the indexes given with the results and the list End writes come
  // from the same vector.
  static const std::vector<const QORTextRule*> rules = AllRules();
  return rules;
}

// Each rule's place in the catalogue, by code.
const std::unordered_map<std::string, std::size_t>& RuleIndex() {
  static const std::unordered_map<std::string, std::size_t> index = [] {
    std::unordered_map<std::string, std::size_t> made;
    const std::vector<const QORTextRule*>& rules = Rules();
    // emplace keeps the first place if a code occurs twice.
    for (std::size_t i = 0; i < rules.size(); ++i) made.emplace(rules[i]->code, i);
    return made;
  }();
  return index;
}

}  // namespace

void SarifLog::Begin() {
  // Result and End both call this, so the head is written once, and a check without problems still
  // gives a complete log with an empty results array.
  if (_begun) return;
  _begun = true;
  _report.Line(
      "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\","
      "\"runs\":[{\"columnKind\":\"unicodeCodePoints\",\"results\":[");
}

void SarifLog::Result(const std::string& file, long line, long column, const char* level,
                      const std::string& rule, const std::string& message) {
  Begin();
  std::string text = _any ? "," : "";
  _any = true;
  text += "{\"ruleId\":";
  AppendJsonString(text, rule);
  const auto index = RuleIndex().find(rule);
  // A code that is not in the catalogue gets no ruleIndex; its ruleId still names it.
  if (index != RuleIndex().end()) text += ",\"ruleIndex\":" + std::to_string(index->second);
  text += ",\"level\":";
  AppendJsonString(text, level);
  text += ",\"message\":{\"text\":";
  AppendJsonString(text, message);
  text += "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":";
  if (file != _file) {  // a file's results come together: its URI is made once
    _file = file;
    _uri.clear();
    // _uri holds the finished JSON string, quotes included, so it is appended below without
    // further escaping.
    AppendJsonString(_uri, UriOf(file));
  }
  text += _uri;
  text += "}";
  // A problem of the file as a whole is placed on its first line, as other tools do:
  // code-scanning services drop a result without a region.
  text += ",\"region\":{\"startLine\":" + std::to_string(line > 0 ? line : 1) +
          ",\"startColumn\":" + std::to_string(line > 0 && column > 0 ? column : 1) + "}";
  text += "}}]}";
  _report.Line(text);
}

void SarifLog::Artifact(const std::string& file, const char* kind, const char* kindFrom,
                        const std::string& kindReason) {
  _artifacts += _artifacts.empty() ? "{\"location\":{\"uri\":" : ",{\"location\":{\"uri\":";
  AppendJsonString(_artifacts, UriOf(file));
  _artifacts += "},\"properties\":{\"kind\":";
  // Without a kind, kindFrom and kindReason are not looked at, so kindFrom may be null as well.
  if (kind != nullptr) {
    AppendJsonString(_artifacts, kind);
    _artifacts += ",\"kindFrom\":";
    AppendJsonString(_artifacts, kindFrom);
    if (!kindReason.empty()) {
      _artifacts += ",\"kindReason\":";
      AppendJsonString(_artifacts, kindReason);
    }
  } else {
    _artifacts += "null";
  }
  _artifacts += "}}";
}

void SarifLog::End(int exitStatus) {
  Begin();
  std::string text = "],\"tool\":{\"driver\":{\"name\":\"qorvri\",\"version\":\"" QORVRI_VERSION
                     "\","
                     "\"rules\":[";
  const std::vector<const QORTextRule*>& rules = Rules();
  // The order must stay that of Rules(), because a ruleIndex of 3 means the fourth entry written
  // here.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const QORTextRule& rule = *rules[i];
    text += i > 0 ? ",{\"id\":" : "{\"id\":";
    AppendJsonString(text, rule.code);
    text += ",\"name\":";
    AppendJsonString(text, SarifName(rule.code));
    text += ",\"shortDescription\":{\"text\":";
    AppendJsonString(text, std::string(rule.summary) + ".");
    text += "},\"fullDescription\":{\"text\":";
    AppendJsonString(text, rule.why);
    text += "},\"help\":{\"text\":";
    AppendJsonString(text, std::string(rule.summary) + ". " + rule.why + " (qorvri rule " +
                               rule.code + " shows an example.)");
    text += "},\"defaultConfiguration\":{\"level\":";
    AppendJsonString(text, rule.level);
    text += "}}";
  }
  text += "]}},\"invocations\":[{\"executionSuccessful\":";
  // Statuses 0 and 1 both count as a run that was carried through; a status of 2 gives false, with
  // exitCode 2 beside it.
  text += exitStatus == 0 || exitStatus == 1 ? "true" : "false";
  text +=
      ",\"exitCode\":" + std::to_string(exitStatus) + "}],\"artifacts\":[" + _artifacts + "]}]}";
  _report.Line(text);
}

}  // namespace qorvri::tool
