// The catalogue of rules is the checks' own: each rule's failing example gives its code
// and its passing example does not, and the codes the diagnostics' sources can give are
// the codes the catalogue lists, no more and no fewer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QORVriToolsDiagnostics.h"
#include "TempDir.h"

namespace {

// An example's bytes: "\t", "\r", "\xHH" and "\{N:C}" as QORTextRule says.
std::string Unescape(const char* example) {
  std::string bytes;
  for (const char* p = example; *p != '\0'; ++p) {
    if (*p != '\\') {
      bytes += *p;
    } else if (p[1] == 't') {
      bytes += '\t';
      ++p;
    } else if (p[1] == 'r') {
      bytes += '\r';
      ++p;
    } else if (p[1] == 'x') {
      bytes += static_cast<char>(std::stoi(std::string(p + 2, 2), nullptr, 16));
      p += 3;
    } else if (p[1] == '{') {
      char* end = nullptr;
      const long n = std::strtol(p + 2, &end, 10);
      bytes.append(static_cast<std::size_t>(n), end[1]);
      p = end + 2;  // the "}"
    } else {
      bytes += '\\';
    }
  }
  return bytes;
}

// Each problem of the check as "code level".
std::vector<std::string> CodesOf(const std::string& path, int kind) {
  std::vector<std::string> codes;
  QORTextDiagnosis d;
  QORCheckTextFile(
      path.c_str(), kind, &d,
      [](const QORTextProblem* p, void* context) {
        static const char* const kLevels[] = {"warning", "error", "note"};
        static_cast<std::vector<std::string>*>(context)->push_back(std::string(p->code) + " " +
                                                                   kLevels[p->severity]);
      },
      &codes);
  return codes;
}

// Whether codes hold code (at level, when one is given).
bool Has(const std::vector<std::string>& codes, const std::string& code,
         const std::string& level = "") {
  for (const std::string& c : codes)
    if (level.empty() ? c.compare(0, code.size() + 1, code + " ") == 0 : c == code + " " + level)
      return true;
  return false;
}

TEST(Rules, EachExampleFailsAndPassesAsTheCatalogueSays) {
  qorvri::test::TempDir temp;
  int count = 0;
  const QORTextRule* rules = QORTextRules(&count);
  ASSERT_GT(count, 0);
  std::set<std::string> seen;
  for (int i = 0; i < count; ++i) {
    const QORTextRule& rule = rules[i];
    SCOPED_TRACE(rule.code);
    EXPECT_TRUE(seen.insert(rule.code).second) << "listed twice";
    const std::string level = rule.level;
    EXPECT_TRUE(level == "error" || level == "warning" || level == "note");
    EXPECT_NE(*rule.name, '\0');
    EXPECT_NE(*rule.summary, '\0');
    EXPECT_NE(*rule.why, '\0');
    if (rule.failing == nullptr) {
      EXPECT_EQ(rule.passing, nullptr);
      continue;
    }
#if defined(_WIN32)
    // A reader on Windows never gets past the byte: there is nothing to warn of.
    if (level == "warning" && std::string(rule.code) == "ctrl-z") continue;
#endif
    const std::string failing = temp.Write("failing.txt", Unescape(rule.failing));
    // The failing example gives the rule at its catalogue's level.
    EXPECT_TRUE(Has(CodesOf(failing, rule.failingKind), rule.code, level)) << rule.failing;
    const std::string passing = temp.Write("passing.txt", Unescape(rule.passing));
    const std::vector<std::string> codes = CodesOf(passing, rule.passingKind);
    EXPECT_FALSE(Has(codes, rule.code)) << rule.passing;
  }
}

#if defined(QORVRI_SOURCE_DIR)

// Every code the diagnostics and the reading core they run on write as a literal (words
// joined by hyphens, as every code but one is): the catalogue must list each.
std::set<std::string> CodesInSources() {
  std::set<std::string> codes;
  const std::regex literal("\"([a-z0-9]+(?:-[a-z0-9]+)+|hexadecimal)\"");
  for (const char* folder : {"diagnostics", "src/textfiles/core"}) {
    const std::filesystem::path dir = std::filesystem::path(QORVRI_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() != ".cpp") continue;
      if (entry.path().filename() == "Rules.cpp") continue;  // the catalogue itself
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it)
        codes.insert((*it)[1].str());
    }
  }
  return codes;
}

TEST(Rules, TheCatalogueListsEveryCodeTheSourcesGive) {
  if (!std::filesystem::exists(QORVRI_SOURCE_DIR "/diagnostics"))
    GTEST_SKIP() << "the sources are not where the build saw them";
  const std::set<std::string> inSources = CodesInSources();
  ASSERT_GT(inSources.size(), 40u);
  int count = 0;
  const QORTextRule* rules = QORTextRules(&count);
  std::set<std::string> listed;
  for (int i = 0; i < count; ++i) listed.insert(rules[i].code);
  for (const std::string& code : inSources) EXPECT_EQ(listed.count(code), 1u) << code;
  // And no rule is listed that nothing gives (but the tool's note of what a folder held).
  for (const std::string& code : listed) {
    if (code == "skipped") continue;
    EXPECT_EQ(inSources.count(code), 1u) << code;
  }
}

#endif

}  // namespace

namespace {

// A file of many more problems than the diagnoses hold at once: every one is handed on,
// once, in line order, and the counts are the problems handed on.
TEST(Findings, ManyProblemsComeOutWholeAndInOrder) {
  qorvri::test::TempDir temp;
  std::string bytes = "**attributes\n";
  const long kLines = 10000;
  for (long i = 0; i < kLines; ++i)
    bytes += i % 2 == 0 ? std::string("no tab\n") : "A" + std::to_string(i) + "\tx\tB\n";
  bytes += "**endattributes\n";
  const std::string path = temp.Write("many.txt", bytes);
  struct Seen {
    long count = 0, errors = 0, lastLine = 0;
    bool ordered = true;
  } seen;
  QORTextDiagnosis d;
  QORCheckTextFile(
      path.c_str(), QOR_TEXT_ATTRIBUTES, &d,
      [](const QORTextProblem* p, void* context) {
        Seen& s = *static_cast<Seen*>(context);
        if (p->severity == QOR_PROBLEM_NOTE) return;
        ++s.count;
        if (p->severity == QOR_PROBLEM_ERROR) ++s.errors;
        s.ordered = s.ordered && p->line > s.lastLine;
        s.lastLine = p->line;
      },
      &seen);
  // Each line one problem: a line without a tab (an error), or one with two (tab-in-name).
  EXPECT_EQ(seen.count, kLines);
  EXPECT_EQ(seen.errors, kLines / 2);
  EXPECT_TRUE(seen.ordered);
  EXPECT_EQ(d.errors, kLines / 2);
  EXPECT_EQ(d.warnings, kLines / 2);
  EXPECT_EQ(d.line, 2);  // the first error decides the status
}

}  // namespace
