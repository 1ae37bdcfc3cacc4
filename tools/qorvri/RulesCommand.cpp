// "qorvri rules [--format text|json|markdown]" lists the rules of check, and "qorvri rule
// CODE" explains one, both from the diagnostics' own catalogue; the markdown form is
// docs/rules.md as it stands.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CheckRun.h"
#include "CommandLine.h"
#include "Commands.h"
#include "QORVriToolsDiagnostics.h"
#include "Rules.h"

namespace qorvri::tool {

namespace {

// Both commands draw on the rule catalogue through AllRules and report it in one of three forms:
// RuleValue builds the JSON object of a rule, Markdown builds the whole page, and RunRules and
// RunRule put the plain text together themselves. The rules travel as pointers into the table
// QORTextRules returns, so the texts are not copied until a form is built. Arguments are checked
// first, and a wrong one ends in UsageError before any rule is reported. An example whose kind
// number has no name is shown as "auto".
const char* KindOfExample(int kind) {
  const char* name = KindName(kind);
  return name ? name : "auto";
}

// RunRules adds this object to its list once per rule and RunRule sets it under "rule", so a
// reader of the JSON finds the same members from either command.
Value RuleValue(const QORTextRule& rule) {
  Value value = Value::Object();
  value.Set("code", rule.code);
  value.Set("name", rule.name);
  value.Set("level", rule.level);
  value.Set("kinds", rule.kinds);
  value.Set("summary", rule.summary);
  value.Set("why", rule.why);
  // The four example members are set even for a rule without an example, with a default Value in
  // place of the text. The null test has to come first, since the text and its kind mean something
  // only when there is an example.
  value.Set("failing", rule.failing != nullptr ? Value(rule.failing) : Value());
  value.Set("failing_kind",
            rule.failing != nullptr ? Value(KindOfExample(rule.failingKind)) : Value());
  value.Set("passing", rule.passing != nullptr ? Value(rule.passing) : Value());
  value.Set("passing_kind",
            rule.passing != nullptr ? Value(KindOfExample(rule.passingKind)) : Value());
  return value;
}

// An example's lines, each after indent.
std::string Indented(const char* example, const std::string& indent) {
  std::string text;
  const std::string bytes = example;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    // The last line may lack its newline: "a\nb" and "a\nb\n" both give two lines, because at then
    // ends at or past the size. An empty example gives no line at all.
    if (end == std::string::npos) end = bytes.size();
    text += indent + bytes.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return text;
}

// Prose for markdown: a "*" or "<" of the rule's words shows as itself.
std::string Md(const char* words) {
  std::string text;
  for (const char* p = words; *p != '\0'; ++p) {
    if (*p == '*')
      text += "\\*";
    else if (*p == '<')
      text += "&lt;";
    else
      text += *p;
  }
  return text;
}

// Builds the page in two passes, a table row per rule and then a section per rule. Each heading is
// the bare code, so that the "#code" links of the table find it. The text ends in a newline
// whichever branch the last rule takes, and RunRules counts on that when it drops the last
// character.
std::string Markdown(const std::vector<const QORTextRule*>& rules) {
  std::string text =
      "# The rules of `qorvri check`\n\n"
      "Every problem `qorvri check` reports has a rule: its code (in the text form's line, in\n"
      "JSON's `code` and in SARIF's `ruleId`), its level where nothing else is said, the kinds\n"
      "of file it is given for, what it finds, why it matters to the translator that reads\n"
      "the file, and an example that gives it beside one that does not. `qorvri rules` lists\n"
      "them and `qorvri rule CODE` explains one; this page is `qorvri rules --format\n"
      "markdown`, and a test keeps it so.\n\n"
      "Errors are what the library's reader fails on, or what leaves the translator nothing\n"
      "of the file; warnings what it reads without a word although the translator then gets\n"
      "something else than the file means; notes say what the check decided. A code given\n"
      "at two levels (`too-long`, `nul-byte`, `name-line-like`, ...) is an error where the\n"
      "reader stops there and a warning where it reads on.\n\n"
      "In the examples `\\t` is a tab, `\\r` a carriage return, `\\xHH` the byte HH and\n"
      "`\\{N:C}` N times the character C; any other backslash stands for itself.\n\n"
      "| code | level | kinds | what it finds |\n|---|---|---|---|\n";
  for (const QORTextRule* rule : rules)
    text += std::string("| [`") + rule->code + "`](#" + rule->code + ") | " + rule->level + " | " +
            rule->kinds + " | " + Md(rule->summary) + " |\n";
  for (const QORTextRule* rule : rules) {
    text += std::string("\n## ") + rule->code + "\n\n**" + Md(rule->name) + "**: " + rule->level +
            "; " + rule->kinds + ".\n\n" + Md(rule->summary) + ". " + Md(rule->why) + "\n";
    // From here on a failing example implies a passing one: the code below reads rule->passing
    // without a test of its own, so a rule of the catalogue must have both or no failing one.
    if (rule->failing == nullptr) {
      text += "\nNo file content shows it: it is about the file's path or its reading.\n";
      continue;
    }
    // Indented is called with an empty indent for the newline it puts after the last line; without
    // it the closing fence could end up on the example's own line.
    text += std::string("\nGives it (read as ") + KindOfExample(rule->failingKind) +
            "):\n\n```text\n" + Indented(rule->failing, "") + "```\n\nDoes not (read as " +
            KindOfExample(rule->passingKind) + "):\n\n```text\n" + Indented(rule->passing, "") +
            "```\n";
  }
  return text;
}

}  // namespace

// The position in this vector equals the position in the table, and the SARIF log uses it as a
// rule's index. The pointers refer to the table itself, not to the vector, which is made anew on
// each call.
std::vector<const QORTextRule*> AllRules() {
  int count = 0;
  const QORTextRule* table = QORTextRules(&count);
  std::vector<const QORTextRule*> rules;
  rules.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) rules.push_back(&table[i]);
  return rules;
}

const QORTextRule* FindRule(const std::string& code) {
  // The comparison is exact, case included. The rule returned lies in the table, so it stays good
  // after the temporary vector is gone.
  for (const QORTextRule* rule : AllRules())
    if (code == rule->code) return rule;
  return nullptr;
}

int RunRules(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {"--format"});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (!parsed.positional.empty())
    return UsageError(report, "rules takes no argument (qorvri rule CODE explains one)");
  std::string format = report.json() ? "json" : "text";
  // Without --format the report's own form decides; when the option is given more than once, Last
  // picks the value.
  if (const std::string* given = parsed.Last("--format")) format = *given;
  if (format != "text" && format != "json" && format != "markdown")
    return UsageError(report, "--format is text, json or markdown, not \"" + format + "\"");
  const std::vector<const QORTextRule*> rules = AllRules();
  if (format == "markdown") {
    std::string text = Markdown(rules);
    text.pop_back();  // Line ends it
    report.Line(text);
    return kExitSuccess;
  }
  if (report.json()) {
    report.BeginList("rules");
    for (const QORTextRule* rule : rules) report.Item(RuleValue(*rule));
    report.EndList();
    return kExitSuccess;
  }
  std::size_t width = 0;
  // The longest code sets the column, so it has to be found before the first line is written: with
  // a longest code of 14 characters the levels start after 16.
  for (const QORTextRule* rule : rules) width = std::max(width, std::strlen(rule->code));
  for (const QORTextRule* rule : rules) {
    std::string line = rule->code;
    line.resize(width + 2, ' ');
    std::string level = rule->level;
    // Nine characters hold "warning" and two blanks; resize would cut a longer level short.
    level.resize(9, ' ');
    report.Line(line + level + rule->summary);
  }
  return kExitSuccess;
}

int RunRule(const Arguments& args, Report& report) {
  const ParsedArguments parsed = ParseArguments(args, {}, {});
  if (!parsed.error.empty()) return UsageError(report, parsed.error);
  if (parsed.positional.size() != 1) return UsageError(report, "rule wants one CODE");
  const std::string& code = parsed.positional[0];
  const QORTextRule* rule = FindRule(code);
  if (rule == nullptr) {
    std::vector<std::string> codes;
    const std::vector<const QORTextRule*> rules = AllRules();
    codes.reserve(rules.size());
    for (const QORTextRule* r : rules) codes.push_back(r->code);
    // An empty answer from Nearest leaves the "did you mean" part out of the message.
    const std::string near = Nearest(code, codes);
    return UsageError(report, "no rule \"" + code + "\"" +
                                  (near.empty() ? "" : " (did you mean " + near + "?)") +
                                  "; qorvri rules lists them");
  }
  if (report.json()) {
    report.Set("rule", RuleValue(*rule));
    return kExitSuccess;
  }
  // The full stop after the summary is added here, as in the markdown and SARIF forms, so the
  // catalogue's summaries go without one, while the why text is used as it stands.
  std::string text = std::string(rule->code) + ": " + rule->name + " (" + rule->level + "; " +
                     rule->kinds + ")\n  " + rule->summary + ".\n  " + rule->why + "\n";
  if (rule->failing != nullptr)
    text += std::string("  gives it (read as ") + KindOfExample(rule->failingKind) + "):\n" +
            Indented(rule->failing, "    ") + "  does not (read as " +
            KindOfExample(rule->passingKind) + "):\n" + Indented(rule->passing, "    ");
  // Either way the text ends in a newline here, from the why line or from the last example, and
  // Line adds its own.
  text.pop_back();
  report.Line(text);
  return kExitSuccess;
}

}  // namespace qorvri::tool
