// The tool's report: JSON that always parses back to what was put in, text for people,
// and the splitting of command-line arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "CommandLine.h"
#include "JsonChecker.h"
#include "Report.h"
#include "SystemText.h"
#include "TempDir.h"
#include "Value.h"

namespace {

using qorvri::test::Json;
using qorvri::test::ParseJson;
using qorvri::tool::ParseArguments;
using qorvri::tool::ToJson;
using qorvri::tool::ToText;
using qorvri::tool::Value;

// The parse is checked with EXPECT because ASSERT needs a function returning void. ParseJson
// assigns its result only on success, so after a failure the caller gets a default Json of kind
// Null and its own checks go on from that.
Json RoundTrip(const Value& value) {
  Json parsed;
  std::string error;
  const std::string json = ToJson(value);
  EXPECT_TRUE(ParseJson(json, parsed, error)) << error << " in " << json;
  return parsed;
}

TEST(JsonWriter, StringsComeBackUnchanged) {
  // The two strings with an explicit length are built from a pointer and a count. Without the 10,
  // the constructor would stop at the zero byte and the case would hold just "nul".
  const std::string cases[] = {
      "",
      "plain",
      "quote \" and backslash \\",
      "tab\tnew line\ncarriage return\r",
      std::string("\x01\x1f\x7f", 3),
      std::string("nul\0inside", 10),
      "UTF-8: \xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80",
      "slash / stays",
  };
  for (const std::string& text : cases) {
    const Json parsed = RoundTrip(Value(text));
    ASSERT_EQ(parsed.kind, Json::Kind::String);
    EXPECT_EQ(parsed.string, text);
  }
}

// A byte that is not part of well-formed UTF-8 is taken as the character with that number: 0xf6
// becomes U+00F6, which is c3 b6 in UTF-8. A bad sequence is converted byte by byte, so the three
// bytes of the surrogate give three characters.
TEST(JsonWriter, StrayBytesBecomeTheirLatin1Characters) {
  // The literals are split before the "e" because a hex escape takes in every hex digit that
  // follows, and "\xdfe" would be one number too large for a char.
  struct Case {
    std::string in, expected;
  } cases[] = {
      {"Gr\xf6\xdf"
       "e",
       "Gr\xc3\xb6\xc3\x9f"
       "e"},                                         // Latin-1 text
      {"\xc3", "\xc3\x83"},                          // a cut UTF-8 sequence
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},              // an overlong form
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate
  };
  for (const Case& c : cases) {
    const std::string json = ToJson(Value(c.in));
    // The JSON must be pure ASCII, with other characters written as escapes. The cast matters
    // where char is signed: 0xc3 would be negative there and pass the comparison unnoticed.
    for (char ch : json) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << json;
    EXPECT_EQ(RoundTrip(Value(c.in)).string, c.expected);
  }
}

TEST(JsonWriter, NumbersAndNesting) {
  Value report = Value::Object();
  report.Set("status", 3);
  report.Set("negative", -2147467259L);
  report.Set("values", Value::Array());
  Value numbers = Value::Array();
  for (double d :
       {0.1, -2.5e-300, 1e21, 25.0, std::numeric_limits<double>::infinity(), std::nan("")})
    numbers.Push(d);
  report.Set("numbers", numbers);
  Value nested = Value::Object();
  nested.Set("ok", true);
  nested.Set("none", Value());
  report.Set("nested", nested);
  report.Set("status", 4);  // replaces, keeps the place

  const Json parsed = RoundTrip(report);
  // ASSERT stops the test here, before members[0] is read from a list that might be empty. Five is
  // the count of distinct keys, since "status" was set twice.
  ASSERT_EQ(parsed.members.size(), 5u);
  EXPECT_EQ(parsed.members[0].first, "status");
  EXPECT_EQ(parsed["status"].number, 4);
  EXPECT_EQ(parsed["negative"].number, -2147467259.0);
  EXPECT_TRUE(parsed["values"].items.empty());
  ASSERT_EQ(parsed["numbers"].items.size(), 6u);
  // EXPECT_EQ compares doubles exactly, so the written digits must read back as the very same
  // double, not merely a close one.
  EXPECT_EQ(parsed["numbers"][0].number, 0.1);
  EXPECT_EQ(parsed["numbers"][1].number, -2.5e-300);
  EXPECT_EQ(parsed["numbers"][2].number, 1e21);
  EXPECT_EQ(parsed["numbers"][4].kind, Json::Kind::Null);  // not finite: no JSON number
  EXPECT_EQ(parsed["numbers"][5].kind, Json::Kind::Null);
  EXPECT_TRUE(parsed["nested"]["ok"].boolean);
  EXPECT_EQ(parsed["nested"]["none"].kind, Json::Kind::Null);
}

TEST(JsonChecker, RejectsWhatIsNotJson) {
  // Each text breaks one rule, among them a raw tab inside a string, a leading zero, a second
  // value after the first, half a surrogate pair and a byte that is not UTF-8. The repeated key
  // "a" is the one case the library accepts; ParseJson finds it through its own key sets.
  for (const char* bad :
       {"", "{", "{\"a\":1,}", "[1 2]", "\"a\tb\"", "01", "1.", "nul", "{\"a\":1}{}", "\"\\x\"",
        "\"\\ud800\"", "{\"a\":1,\"a\":2}", "\"\xff\""}) {
    Json value;
    std::string error;
    EXPECT_FALSE(ParseJson(bad, value, error)) << bad;
  }
}

// The expected text leaves out "command", turns the underscore of "exit_status" into a space, and
// quotes strings that are empty or have outer spaces, which would otherwise be invisible.
TEST(TextReport, ReadableForPeople) {
  Value report = Value::Object();
  report.Set("command", "attributes");
  report.Set("file", "a.txt");
  report.Set("exit_status", 1);
  report.Set("empty", "");
  report.Set("padded", " x ");
  // Set gives back the stored value, so Push fills the list inside the report.
  report.Set("numbers", Value::Array()).Push(1.5);
  Value pairs = Value::Array();
  Value pair = Value::Object();
  pair.Set("name", "Material");
  pair.Set("value", "Steel");
  pairs.Push(pair);
  report.Set("attributes", pairs);
  report.Set("names", Value::Array());
  EXPECT_EQ(ToText(report),
            "file: a.txt\n"
            "exit status: 1\n"
            "empty: \"\"\n"
            "padded: \" x \"\n"
            "numbers: 1.5\n"
            "attributes:\n"
            "  - name: Material\n"
            "    value: Steel\n"
            "names: (none)\n");
}

TEST(CommandLine, SplitsOptionsAndPositionals) {
  auto parsed =
      ParseArguments({"a", "--names", "--svg", "out.svg", "--svg=b.svg", "-", "--", "--names"},
                     {"--names"}, {"--svg"});
  EXPECT_EQ(parsed.error, "");
  // The first "--names" is a flag, while the one after "--" is positional. A lone "-" is
  // positional too, and "out.svg" is missing here because "--svg" took it as its value.
  EXPECT_EQ(parsed.positional, (std::vector<std::string>{"a", "-", "--names"}));
  EXPECT_TRUE(parsed.Has("--names"));
  // ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(parsed.Last("--svg"), nullptr);
  EXPECT_EQ(*parsed.Last("--svg"), "b.svg");

  struct Bad {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--svg"}, "option --svg needs a value"},
      {{"--names=1"}, "option --names takes no value"},
      {{"--nmaes"}, "unknown option --nmaes (did you mean --names?)"},
  };
  for (const Bad& b : bad) EXPECT_EQ(ParseArguments(b.args, {"--names"}, {"--svg"}).error, b.error);

  // Unknown options are left for the subcommand, and so is "--".
  parsed = ParseArguments({"--json", "axis", "--names", "--", "--json"}, {"--json"}, {}, true);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.positional, (std::vector<std::string>{"axis", "--names", "--", "--json"}));
  // Just one entry: the "--json" behind "--" went to the positionals.
  EXPECT_EQ(parsed.flags, (std::vector<std::string>{"--json"}));
}

// A report written as it goes reads exactly as the same report built whole: the same
// JSON (with the exit status last) and the same text.
TEST(StreamReport, WritesWhatTheWholeTreeWouldGive) {
  using qorvri::tool::StreamReport;
  // The calls here and the tree built further down must keep the same keys, values and order, or
  // the comparison fails for reasons unrelated to the writer.
  const auto fill = [](qorvri::tool::Report& report, int items) {
    report.Set("command", "attributes");
    report.Set("file", "a \"b\".txt");
    report.BeginList("attributes");
    // Items given whole and as texts alone read the same.
    for (int i = 0; i < items; ++i) {
      const std::string name = "n" + std::to_string(i);
      const char* value = i % 3 == 0 ? "" : " spaced ";
      // Even items go in as texts, odd ones as a Value. Against the cycle of three for the value,
      // both ways meet both kinds: items 0 and 3 are empty, items 2 and 1 are padded.
      if (i % 2 == 0) {
        report.ItemOfTexts({{"name", name.c_str()}, {"value", value}});
        continue;
      }
      Value pair = Value::Object();
      pair.Set("name", name);
      pair.Set("value", value);
      report.Item(pair);
    }
    report.EndList();
    report.Set("count", items);
    // An item with a long list of its own, given in parts.
    report.BeginList("files");
    for (int f = 0; f < 2; ++f) {
      Value head = Value::Object();
      head.Set("file", "f" + std::to_string(f));
      report.BeginItemWithList(head, "problems");
      // The first file gets items * 0 entries, so an empty inner list is covered on every run;
      // with 5000 items the second file gets 5000.
      for (int i = 0; i < items * f; ++i) report.ItemListEntry(Value(i));
      Value tail = Value::Object();
      tail.Set("status", f);
      report.EndItemWithList(tail);
    }
    report.EndList();
  };
  const auto streamed = [&](bool json, int items) {
    const qorvri::test::TempDir temp;
    const std::string path = temp.File("report.txt");
    qorvri::tool::File file = qorvri::tool::OpenFile(path, "wb");
    EXPECT_NE(file, nullptr);
    StreamReport report(file.get(), json);
    fill(report, items);
    EXPECT_TRUE(report.Finish(3));
    // The file is let go before it is read back, so that nothing written is still waiting in a
    // buffer. The directory object was declared first and so outlives the read.
    file.reset();
    return qorvri::test::ReadFile(path);
  };
  // Enough items that the report is handed on in several blocks.
  for (int items : {0, 2, 5000}) {
    Value tree = Value::Object();
    tree.Set("command", "attributes");
    tree.Set("file", "a \"b\".txt");
    Value list = Value::Array();
    for (int i = 0; i < items; ++i) {
      Value pair = Value::Object();
      pair.Set("name", "n" + std::to_string(i));
      pair.Set("value", std::string(i % 3 == 0 ? "" : " spaced "));
      list.Push(pair);
    }
    tree.Set("attributes", list);
    tree.Set("count", items);
    Value files = Value::Array();
    for (int f = 0; f < 2; ++f) {
      Value file = Value::Object();
      file.Set("file", "f" + std::to_string(f));
      Value problems = Value::Array();
      for (int i = 0; i < items * f; ++i) problems.Push(i);
      file.Set("problems", problems);
      file.Set("status", f);
      files.Push(file);
    }
    tree.Set("files", files);
    // The text is compared before "exit_status" enters the tree, since the streamed text does not
    // show the status given to Finish, whereas ToText would print it. Setting it afterwards puts
    // it last, where the streamed JSON has it.
    EXPECT_EQ(streamed(false, items), ToText(tree)) << items;
    tree.Set("exit_status", 3);
    EXPECT_EQ(streamed(true, items), ToJson(tree) + "\n") << items;
  }
}

}  // namespace
