// qorvri attributes, axis, extprops, name and unquote run as processes on the samples and
// on files the tests write.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ErrorText.h"
#include "JsonChecker.h"
#include "SvgLayout.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using qorvri::test::Json;
using qorvri::test::JsonOf;
using qorvri::test::ReadFile;
using qorvri::test::RunTool;
using qorvri::test::Sample;
using qorvri::test::TempDir;

// The same sample goes through both reports. The text run pins the exact layout of one pair, and
// the JSON run compares all the pairs in file order. Both runs use one scratch directory, so the
// second capture overwrites the first. That does no harm, because RunTool has already read the
// output into the result it returns.
TEST(ToolAttributes, GoodSample) {
  TempDir temp;
  auto result = RunTool({"attributes", Sample("attributes.txt")}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("  - name: Material\n    value: Steel S235\n"), std::string::npos)
      << result.out;

  result = RunTool({"--json", "attributes", Sample("attributes.txt")}, temp.path().string());
  const Json report = JsonOf(result);
  EXPECT_EQ(report["status"].number, 0);
  // The last pair has an empty value and must still be counted as a pair. The umlaut is spelled as
  // its two UTF-8 bytes, C3 BC.
  const std::pair<const char*, const char*> expected[] = {{"Material", "Steel S235"},
                                                          {"Part Number", "4711-A"},
                                                          {"Weight", "12.5 kg"},
                                                          {"Designer", "A. M\xc3\xbcller"},
                                                          {"Surface", ""}};
  // ASSERT ends the test on a wrong length, so the loop below compares entries pairwise only when
  // both lists are equally long.
  ASSERT_EQ(report["attributes"].items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report["attributes"][i]["name"].string, expected[i].first);
    EXPECT_EQ(report["attributes"][i]["value"].string, expected[i].second);
  }
}

// A byte that is not part of UTF-8 shows as its Latin-1 character in the text report as
// in JSON, on standard output and standard error alike: a UTF-8 terminal or log shows it.
TEST(ToolTextReport, IsValidUtf8WhateverTheFileHolds) {
  TempDir temp;
#if defined(_WIN32)
  const std::string name = "materiau.txt", shown = name;  // Windows names are Unicode
  const std::string checked = temp.File(name);
#else
  const std::string name = "mat\xE9riau.txt", shown = "mat\xC3\xA9riau.txt";
  // check quotes and escapes a name that is not UTF-8, so that it names no other file.
  const std::string checked = "\"" + temp.File("mat\\xE9riau.txt") + "\"";
#endif
  const std::string latin1 =
      temp.Write(name, "**attributes\nMat\xE9riau\tacier \xB5m\nno tab\n**endattributes\n");
  const std::string axes =
      temp.Write("axes.txt", "**axis\n0 0 0 1 0 0 0 1 0 0 0 1\nname\tFl\xE4nsch\n**endaxis\n");
  struct Case {
    std::vector<std::string> args;
    std::string out, err;  // what each must hold
  } cases[] = {
      {{"attributes", latin1},
       "  - name: Mat\xC3\xA9riau\n    value: acier \xC2\xB5m\n",
       checked + ":3:1: error: a line of the block without a tab\n"},
      {{"axis", "--names", axes}, "names:\n  Fl\xC3\xA4nsch\n", ""},
      {{"check", latin1}, checked + ":3:1: error: a line of the block without a tab\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const auto result = RunTool(c.args, temp.path().string());
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    for (const std::string* text : {&result.out, &result.err})
      for (const char* raw : {"t\xE9r", "l\xE4n", " \xB5m"})
        EXPECT_EQ(text->find(raw), std::string::npos) << *text;
  }
}

TEST(ToolAttributes, BadFilesSayTheLineAndTheReason) {
  TempDir temp;
  struct Case {
    std::string file;
    int status;
    size_t pairs;
    std::string message;  // after "FILE:"
  } cases[] = {
      {Sample("bad-attributes-second-marker.txt"), 3, 0,
       "7:1: error: a second \"**attributes\" inside the block"},
      {Sample("bad-attributes-unclosed.txt"), 3, 0,
       "4:1: error: the end of the file inside the block opened on line 2: no "
       "\"**endattributes\""},
      {Sample("bad-attributes-end-first.txt"), 3, 0,
       "2:1: error: \"**endattributes\" before any \"**attributes\""},
      {Sample("bad-attributes-long-line.txt"), 3, 0,
       "3:128: error: longer than 127 bytes: the line has 131"},
      {Sample("bad-attributes-no-tab.txt"), 1, 2, "3:1: error: a line of the block without a tab"},
      {temp.File("missing.txt"), 2, 0,
       std::string(" error: cannot open: ") + qorvri::platform::ErrorText(ENOENT).c_str()},
      {temp.Write("no-block.txt", "just text\n"), 1, 0,
       " error: no attribute: the file holds no \"**attributes\" line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto result = RunTool({"--json", "attributes", c.file}, temp.path().string());
    EXPECT_EQ(result.exitStatus, c.status);
    const Json report = JsonOf(result);
    EXPECT_EQ(report["status"].number, c.status);
    EXPECT_EQ(report["attributes"].items.size(), c.pairs);
    EXPECT_EQ(report["count"].number, static_cast<double>(c.pairs));
    EXPECT_EQ(report["message"].string, c.file + ":" + c.message);
    // The general meaning is left out where a message says more.
    EXPECT_FALSE(report.Has("meaning"));
    // In the form of check, which CI log readers take: no "qorvri:" before it.
    EXPECT_EQ(result.err, c.file + ":" + c.message + "\n");
    result = RunTool({"attributes", c.file}, temp.path().string());
    EXPECT_NE(result.out.find("message: " + c.file + ":" + c.message + "\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("meaning"), std::string::npos) << result.out;
  }
  const auto result = RunTool({"--json", "attributes", ""}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_FALSE(JsonOf(result)["meaning"].string.empty());
}

TEST(ToolAxis, GoodSampleWithNames) {
  TempDir temp;
  const std::string svg = temp.File("axes.svg");
  const auto result =
      RunTool({"--json", "axis", Sample("axes.txt"), "--svg", svg}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  const Json report = JsonOf(result);
  EXPECT_EQ(report["count"].number, 3);
  ASSERT_EQ(report["axes"].items.size(), 3u);
  // The values have an exact binary form (120.5 and -15.25 are sums of powers of two), so
  // comparing doubles with EXPECT_EQ needs no tolerance.
  const double second[12] = {120.5, 40, -15.25, 0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(report["axes"][1]["numbers"][k].number, second[k]);
  EXPECT_EQ(report["axes"][2]["numbers"][0].number, 25);  // 2.5e1
  ASSERT_EQ(report["names"].items.size(), 3u);
  EXPECT_EQ(report["names"][2].string, "Bolt hole 1");
  // After a successful drawing this field holds the path of the picture. When nothing is drawn the
  // same field carries the reason instead, as the bad files below show.
  EXPECT_EQ(report["svg"].string, svg);
  const std::string picture = ReadFile(svg);
  EXPECT_NE(picture.find(">Flange</text>"), std::string::npos);
  EXPECT_NE(picture.find("read as origin"), std::string::npos);
}

TEST(ToolAxis, NamesOnlyWhenAsked) {
  TempDir temp;
  auto report = JsonOf(RunTool({"--json", "axis", Sample("axes.txt")}, temp.path().string()));
  EXPECT_FALSE(report.Has("names"));
  report = JsonOf(RunTool({"--json", "axis", Sample("axes.txt"), "--names"}, temp.path().string()));
  EXPECT_EQ(report["names"].items.size(), 3u);
  // A process whose first axis closes before any name line collects no names.
  const std::string late =
      temp.Write("late.txt", "**axis\n0 0 0 1 0 0 0 1 0 0 0 1\n**endaxis\nname\tLate\n");
  report = JsonOf(RunTool({"--json", "axis", late, "--names"}, temp.path().string()));
  EXPECT_EQ(report["count"].number, 1);
  EXPECT_TRUE(report["names"].items.empty());
  // The note says that the file has a name line, which this process no longer collects.
  EXPECT_NE(report["names_note"].string.find("the file has 1 name line, but this process does "
                                             "not collect names"),
            std::string::npos)
      << report["names_note"].string;
  const std::string none = temp.Write("none.txt", "**axis\n0 0 0 1 0 0 0 1 0 0 0 1\n**endaxis\n");
  report = JsonOf(RunTool({"--json", "axis", none, "--names"}, temp.path().string()));
  EXPECT_EQ(report["names_note"].string, "no names: the file has no name line");
}

TEST(ToolAxis, BadFilesSayTheLineAndTheReason) {
  TempDir temp;
  struct Case {
    std::string file;
    int status;
    std::string message;  // after "FILE:"; "" for none
    std::string svg;      // why the picture was not drawn
  } cases[] = {
      {Sample("bad-axis-short.txt"), 3,
       "12:1: error: the end of the file after 11 of the 12 numbers of the axis of line 8",
       "not drawn, because of the error at line 12, column 1 of " + Sample("bad-axis-short.txt")},
      {Sample("bad-axis-extra-number.txt"), 3,
       "2:25: error: \"5\" after the twelfth number: it must end its line",
       "not drawn, because of the error at line 2, column 25 of " +
           Sample("bad-axis-extra-number.txt")},
      {Sample("bad-axis-empty-line.txt"), 3,
       "6:1: error: an empty line inside an axis: only name lines and \"**endaxis\" follow the "
       "numbers",
       "not drawn, because of the error at line 6, column 1 of " +
           Sample("bad-axis-empty-line.txt")},
      {temp.File("missing.txt"), 2,
       std::string(" error: cannot open: ") + qorvri::platform::ErrorText(ENOENT).c_str(),
       "not drawn: the file cannot be opened"},
      {"", 1, "", "not drawn: the path is empty or cannot be resolved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string svg = temp.File("bad.svg");
    const auto result = RunTool({"--json", "axis", c.file, "--svg", svg}, temp.path().string());
    EXPECT_EQ(result.exitStatus, c.status);
    const Json report = JsonOf(result);
    EXPECT_EQ(report["status"].number, c.status);
    EXPECT_EQ(report["count"].number, 0);
    EXPECT_TRUE(report["axes"].items.empty());
    if (!c.message.empty()) {
      EXPECT_EQ(report["message"].string, c.file + ":" + c.message);
      EXPECT_FALSE(report.Has("meaning"));
    } else {
      EXPECT_FALSE(report["meaning"].string.empty());
    }
    EXPECT_EQ(report["svg"].string, c.svg);
    EXPECT_EQ(ReadFile(svg), "");  // no picture of a file that could not be read
  }
}

// "--svg -" is standard output, as "-" is standard input for inputs: the picture alone
// goes there, and never into a file named "-".
// Standard input that cannot be kept for the library to read is an input not read (2),
// said once, not a wrong command line.
TEST(ToolTextFiles, StandardInputThatCannotBeKept) {
  TempDir temp;
  for (const char* command : {"attributes", "axis"}) {
    SCOPED_TRACE(command);
    const auto result =
        RunTool({"--json", command, "-"}, temp.path().string(),
                {qorvri::test::TemporaryDirectoryIs(temp.File("none"))}, Sample("attributes.txt"));
    EXPECT_EQ(result.exitStatus, 2);
    const Json report = JsonOf(result);
    EXPECT_FALSE(report.Has("status"));
    EXPECT_FALSE(report.Has("error"));
    EXPECT_EQ(report["message"].string.rfind("<stdin>: error: ", 0), 0u) << result.out;
    EXPECT_EQ(result.err, report["message"].string + "\n");
  }
}

// Status 0 is the library's answer, and the exit status; where the file still has an
// error the library reads over, the report says so beside "read".
TEST(ToolAxis, ReadWithoutAWordIsNotLeftAtThat) {
  TempDir temp;
  struct Case {
    std::string file;
    std::string note;  // after "FILE:"; "" for none
  } cases[] = {
      {Sample("bad-utf16.txt"),
       "1:1: error: UTF-16 text (byte-order mark): the readers take 8-bit text; save the file as "
       "UTF-8"},
      {temp.Write("blank.txt", "**axis \n0 0 0 1 0 0 0 1 0 0 0 1\n"),
       "1:7: error: a blank after \"**axis\": a marker is the whole line; the axis after it is "
       "not read"},
      {Sample("axes.txt"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result = RunTool({"--json", "axis", c.file}, temp.path().string());
    EXPECT_EQ(result.exitStatus, 0);
    const Json report = JsonOf(result);
    EXPECT_EQ(report["meaning"].string, "read");
    if (c.note.empty()) {
      EXPECT_FALSE(report.Has("note")) << result.out;
    } else {
      EXPECT_EQ(report["note"].string, c.file + ":" + c.note +
                                           " (the library reads on without a word; qorvri "
                                           "check lists every problem)");
    }
  }
}

TEST(ToolAxis, PictureOnStandardOutput) {
  TempDir temp;
  const std::filesystem::path former = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  const std::string bad = Sample("bad-axis-short.txt");
  struct Case {
    std::vector<std::string> args;
    std::string input;  // standard input, when not ""
    int status;
    bool picture;     // standard output is the picture; else it is empty
    std::string err;  // standard error
  } cases[] = {
      {{"axis", Sample("axes.txt"), "--svg", "-"}, "", 0, true, ""},
      {{"axis", "-", "--names", "--svg", "-"}, Sample("axes.txt"), 0, true, ""},
      {{"axis", bad, "--svg", "-"},
       "",
       3,
       false,
       bad + ":12:1: error: the end of the file after 11 of the 12 numbers of the axis of line 8; "
             "the picture was not drawn\n"},
      {{"--json", "axis", Sample("axes.txt"), "--svg", "-"},
       "",
       64,
       false,
       "qorvri: --svg - writes the picture to standard output, where --json writes the report: "
       "give the picture a file name\nusage: qorvri axis FILE [--names] [--svg OUT] [--view VIEW] "
       "[--html OUT]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto result = RunTool(c.args, temp.path().string(), {}, c.input);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(result.err, c.err);
    if (c.picture) {
      EXPECT_EQ(result.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
      EXPECT_EQ(result.out.substr(result.out.size() - 7), "</svg>\n");
      EXPECT_NE(result.out.find("<title>Bolt hole 1 (25, -60, 80)</title>"), std::string::npos);
      EXPECT_TRUE(qorvri::test::TextsInsideAndApart(result.out));
    } else if (c.status != 64) {
      EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "-"));
  }
  std::filesystem::current_path(former);
}

// The picture draws at most kMostAxesDrawn axes, and none with a number it cannot place;
// the report says when it drew fewer than the file holds, not only the picture's legend.
TEST(ToolAxis, APictureOfFewerAxesThanTheFileHoldsSaysSo) {
  TempDir temp;
  const auto axes = [](int count, const std::string& first) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += "**axis\n" + (i == 0 ? first : std::to_string(i)) +
              " 0 0 1 0 0 0 1 0 0 0 1\nname\tA" + std::to_string(i) + "\n**endaxis\n";
    return text;
  };
  struct Case {
    std::string file;
    std::string note;  // "" when there is none
  } cases[] = {
      {temp.Write("three.txt", axes(3, "0")), ""},
      {temp.Write("sixty.txt", axes(60, "0")),
       "the picture draws 50 of the 60 axis systems (not more than 50; a record whose origin is "
       "not finite or too large is a mark below the plot); its legend names the others"},
      {temp.Write("infinite.txt", axes(3, "1e999")),
       "the picture draws 2 of the 3 axis systems (not more than 50; a record whose origin is "
       "not finite or too large is a mark below the plot); its legend names the others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result =
        RunTool({"--json", "axis", c.file, "--svg", temp.File("a.svg")}, temp.path().string());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const Json report = JsonOf(result);
    EXPECT_EQ(report.Has("svg_note"), !c.note.empty());
    EXPECT_EQ(report["svg_note"].string, c.note);
  }
}

TEST(ToolAxis, PictureIsNeverWrittenOverTheInput) {
  TempDir temp;
  // The sample is copied into temp first, because this test names its input as the output: a tool
  // that did write would then spoil the copy and not the bundled file.
  const std::string input = temp.Write("axes.txt", ReadFile(Sample("axes.txt")));
  const auto result = RunTool({"axis", input, "--svg", input}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 64);
  EXPECT_NE(result.err.find("is the input file"), std::string::npos) << result.err;
  EXPECT_EQ(ReadFile(input), ReadFile(Sample("axes.txt")));
}

// --html writes the page beside (or without) the picture, in the view asked for; it is
// never written over the input, nor to standard output, nor for a file not read.
TEST(ToolAxis, InteractivePageAndView) {
  TempDir temp;
  const std::string page = temp.File("axes.html"), svg = temp.File("top.svg");
  auto result =
      RunTool({"--json", "axis", Sample("axes.txt"), "--html", page, "--svg", svg, "--view", "top"},
              temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  Json report = JsonOf(result);
  EXPECT_EQ(report["html"].string, page);
  EXPECT_NE(ReadFile(page).find("\"names\":[\"World\",\"Flange\",\"Bolt hole 1\"]"),
            std::string::npos);
  EXPECT_NE(ReadFile(svg).find("axes.txt: 3 axis systems, all drawn; top view"), std::string::npos);
  const std::string input = temp.Write("in.txt", ReadFile(Sample("axes.txt")));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"axis", input, "--html", input}, 64, "--html " + input + " is the input file"},
      {{"axis", input, "--html", "-"}, 64, "--html wants a file name"},
      {{"axis", input, "--svg", svg, "--view", "side"}, 64, "the views are dimetric, top, front"},
      {{"axis", Sample("bad-axis-short.txt"), "--html", temp.File("bad.html")}, 3, ""},
  };
  for (const Case& c : cases) {
    result = RunTool(c.args, temp.path().string());
    EXPECT_EQ(result.exitStatus, c.status) << c.args[3];
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFile(input), ReadFile(Sample("axes.txt")));
  EXPECT_FALSE(std::filesystem::exists(temp.File("bad.html")));
}

// The folders above the picture do not exist, and the tool is expected to fail rather than create
// them. The axes themselves were read, so the report still has to be valid JSON, with the failure
// in a field of its own and an exit status other than the one for a bad input file.
TEST(ToolAxis, PictureThatCannotBeWritten) {
  TempDir temp;
  const auto result =
      RunTool({"--json", "axis", Sample("axes.txt"), "--svg", temp.File("no/such/dir/a.svg")},
              temp.path().string());
  EXPECT_EQ(result.exitStatus, 73);
  EXPECT_TRUE(JsonOf(result).Has("svg_error"));
}

// Five ways of giving the folder and the pairs must end in the same file with the same two pairs.
// On the command line a pair splits at the first '=', so "Note=a=b" has the value "a=b". In a file
// a tab comes before '=', so "Note\ta=b" gives the same pair. The carriage return before a line
// feed is dropped, and an empty line is no pair.
TEST(ToolExtProps, WritesTheFileAndSaysWhere) {
  TempDir temp;
  const std::string dir = temp.path().string();
  const std::string expectedPath = temp.File("ExternalProperties.txt");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
  } cases[] = {
      {{"--temp", dir, "extprops", "Material=Steel", "Note=a=b"}, {}},
      {{"extprops", "Material=Steel", "Note=a=b"}, {{"QORHOST_TEMP_DIRECTORY", dir}}},
      {{"extprops", "Material=Steel", "Note=a=b"}, {{"QORTemp", dir}}},
      {{"--temp", dir, "extprops", "--from",
        temp.Write("pairs.txt", "Material=Steel\r\n\nNote\ta=b\n")},
       {}},
      // A byte-order mark before the first pair is not part of its name.
      {{"--temp", dir, "extprops", "--from",
        temp.Write("marked.txt", "\xEF\xBB\xBFMaterial=Steel\nNote\ta=b\n")},
       {}},
  };
  for (const Case& c : cases) {
    // Without this, the file left by the previous case would satisfy the checks even if the
    // present run wrote nothing. Removing a file that does not exist is not an error, so the first
    // round passes too.
    std::filesystem::remove(expectedPath);
    std::vector<std::string> args = c.args;
    // Put at the front because the general options stand before the command name.
    args.insert(args.begin(), "--json");
    const auto result = RunTool(args, dir, c.env);
    EXPECT_EQ(result.exitStatus, 0) << result.out;
    const Json report = JsonOf(result);
    EXPECT_EQ(report["path"].string, expectedPath);
    EXPECT_EQ(report["pairs"].number, 2);
#if defined(_WIN32)
    EXPECT_EQ(ReadFile(expectedPath), "Material\tSteel\r\nNote\ta=b\r\n");  // text line ends
#else
    EXPECT_EQ(ReadFile(expectedPath), "Material\tSteel\nNote\ta=b\n");
#endif
  }
}

// RunTool clears both the host's temporary directory and QORTemp, so no folder is given at all and
// the tool writes into the directory it inherits. Two runs with different values show that the
// second replaces the file of the first and says so.
TEST(ToolExtProps, WithoutATemporaryDirectoryItSaysItUsedTheCurrentFolder) {
  TempDir temp;
  const std::filesystem::path former = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  const auto first = RunTool({"--json", "extprops", "A=1"}, temp.path().string());
  const auto second = RunTool({"--json", "extprops", "A=2"}, temp.path().string());
  // The directory is set back before any check is made, so a failing check cannot leave the
  // process in temp.
  std::filesystem::current_path(former);
  const std::string written = (temp.path() / "ExternalProperties.txt").string();
  for (const auto* result : {&first, &second}) {
    EXPECT_EQ(result->exitStatus, 0);
    const Json report = JsonOf(*result);
    EXPECT_EQ(report["path"].string, "ExternalProperties.txt");
    // Compared as a path and not as text, so a different kind of separator in the report does not
    // matter.
    EXPECT_EQ(std::filesystem::path(report["absolute_path"].string), written);
    EXPECT_NE(report["note"].string.find("the current folder"), std::string::npos);
    // The loop goes over pointers to the two results, so the address tells which run it is: false
    // is expected for the first and true for the second.
    EXPECT_EQ(report["replaced"].boolean, result == &second);
  }
  EXPECT_NE(ReadFile(written).find("A\t2"), std::string::npos);
}

#if !defined(_WIN32)
// QORTemp set to nothing gives no folder either (a Windows environment cannot hold an
// empty variable): the note says so, and does not say QORTemp is unset.
TEST(ToolExtProps, AnEmptyQORTempIsNamedAsEmpty) {
  TempDir temp;
  const std::filesystem::path former = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  const auto result =
      RunTool({"--json", "extprops", "A=1"}, temp.path().string(), {{"QORTemp", ""}});
  std::filesystem::current_path(former);
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  const Json report = JsonOf(result);
  EXPECT_EQ(report["folder_from"].string, "QORTemp");
  EXPECT_EQ(report["note"].string,
            "the host has no temporary directory and QORTemp is empty: the file went to the "
            "current folder");
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "ExternalProperties.txt"));
}
#endif

TEST(ToolExtProps, Failures) {
  TempDir temp;
  auto result = RunTool({"--json", "--temp", temp.File("missing-dir"), "extprops", "A=1"},
                        temp.path().string());
  EXPECT_EQ(result.exitStatus, 5);
  const Json failed = JsonOf(result);
  EXPECT_EQ(failed["path"].string, "");
  // The path that was tried, and the system's reason.
  const std::string tried = (temp.path() / "missing-dir" / "ExternalProperties.txt").string();
  EXPECT_EQ(failed["tried"].string, tried);
  EXPECT_EQ(failed["message"].string, tried + ": cannot create: " + temp.File("missing-dir") +
                                          ": " + qorvri::platform::ErrorText(ENOENT).c_str());
  EXPECT_EQ(result.err, "qorvri: " + failed["message"].string + "\n");
  // A folder where the file belongs is named as such.
  const std::string folders = temp.Directory("folders");
  std::filesystem::create_directories(std::filesystem::path(folders) / "ExternalProperties.txt");
  result = RunTool({"--json", "--temp", folders, "extprops", "A=1"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 5);
  EXPECT_EQ(JsonOf(result)["message"].string,
            (std::filesystem::path(folders) / "ExternalProperties.txt").string() +
                ": cannot create: it is a folder");
  // A folder too long for the host's paths gives the library no path to write: the
  // message names the folder and why, not an empty path.
  const std::string deep = temp.File(std::string(5000, 'd'));
  result = RunTool({"--json", "--temp", deep, "extprops", "A=1"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 5);
  const Json tooLong = JsonOf(result);
  EXPECT_EQ(tooLong["tried"].string, "");
  EXPECT_EQ(tooLong["message"].string.rfind(deep + ": no path for ExternalProperties.txt in this "
                                                   "folder: it would be longer than the host's "
                                                   "paths may be (",
                                            0),
            0u)
      << tooLong["message"].string.substr(0, 200);
  result = RunTool({"--json", "--temp", temp.path().string(), "extprops"}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 6);
  EXPECT_EQ(JsonOf(result)["message"].string,
            temp.File("ExternalProperties.txt") + ": nothing to write: no pair was given");
  for (const auto& args : {std::vector<std::string>{"extprops", "novalue"},
                           {"extprops", "A=1", "--from", temp.Write("good.txt", "A=1\n")}}) {
    result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 64) << args[1];
  }
}

// An input that cannot be read is exit status 2 with the system's reason, as for every
// other command; a pair the file cannot hold (a tab or a line end inside a name or
// value, which would come back as another pair) is refused, never split or written.
TEST(ToolExtProps, InputsThatCannotBeUsed) {
  TempDir temp;
  const std::string missing = temp.File("missing.txt");
  const std::string usage = "usage: qorvri extprops NAME=VALUE... | --from FILE\n";
  const std::string cannot = ", which the file cannot hold inside a name or value\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"extprops", "--from", missing},
       2,
       missing + ": error: cannot open: " + qorvri::platform::ErrorText(ENOENT).c_str() + "\n"},
      {{"extprops", "A\tB=1"}, 64, "qorvri: \"A\\tB=1\" holds a tab" + cannot + usage},
      {{"extprops", "A=1", "B=x\ty"}, 64, "qorvri: \"B=x\\ty\" holds a tab" + cannot + usage},
      {{"extprops", "A=one\ntwo"}, 64, "qorvri: \"A=one\\ntwo\" holds a line end" + cannot + usage},
      {{"extprops", "--from", temp.Write("tabs.txt", "A=1\nB\tC\tD\n")},
       64,
       temp.File("tabs.txt") + ":2:1: error: the value holds a tab" + cannot + usage},
      {{"extprops", "--from", temp.Write("cr.txt", "A=1\r\nB\rC=1\n")},
       64,
       temp.File("cr.txt") + ":2:1: error: the name holds a line end" + cannot + usage},
      {{"extprops", "--from", temp.Write("zero-byte.txt", std::string("A=1\nB=2\0tail\n", 13))},
       64,
       temp.File("zero-byte.txt") + ":2:1: error: the value holds a NUL byte" + cannot + usage},
      {{"extprops", "--from", temp.Write("bad.txt", "A=1\nB\n")},
       64,
       temp.File("bad.txt") + ":2:1: error: no tab or '=' between name and value\n" + usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<std::string> args = {"--temp", temp.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "ExternalProperties.txt"));
  }
  // The same input through standard input is read as a file is.
  const auto piped = RunTool({"--json", "--temp", temp.path().string(), "extprops", "--from", "-"},
                             temp.path().string(), {}, temp.Write("in.txt", "A=1\nB\t2\n"));
  EXPECT_EQ(piped.exitStatus, 0) << piped.err;
  EXPECT_EQ(JsonOf(piped)["pairs"].number, 2);
}

// The table comes once from --table and once from the variable, and everything in the report must
// be the same. In the second round only RunTool's env argument names the table, and the variable
// is put back after the run.
TEST(ToolNames, CorrespondenceFromTableOptionOrVariable) {
  TempDir temp;
  for (const bool option : {true, false}) {
    // The names cover four outcomes. The first is looked up by the part after its last backslash,
    // MATERIAL. The second is found as it stands. "Colour" is not in the table and stays
    // unchanged. The last ends in a backslash, so nothing is left as a base name and its target is
    // empty.
    std::vector<std::string> args = {"--json",      "name",   "C:\\attr\\MATERIAL",
                                     "part number", "Colour", "a/b\\"};
    std::vector<std::pair<std::string, std::string>> env;
    if (option) {
      args.push_back("--table");
      args.push_back(Sample("correspondence.txt"));
    } else {
      env.emplace_back("TALVEXATTRIBUTECORRESPONDENCE", Sample("correspondence.txt"));
    }
    const auto result = RunTool(args, temp.path().string(), env);
    EXPECT_EQ(result.exitStatus, 0);
    const Json report = JsonOf(result);
    EXPECT_EQ(report["table"].string, Sample("correspondence.txt"));
    EXPECT_FALSE(report.Has("table_note"));
    EXPECT_EQ(report["table_entries"].number, 3);
    const Json& names = report["names"];
    ASSERT_EQ(names.items.size(), 4u);
    EXPECT_EQ(names[0]["base_name"].string, "MATERIAL");
    EXPECT_EQ(names[0]["target"].string, "MATERIAL_NAME");
    EXPECT_EQ(names[1]["target"].string, "PART_NO");
    EXPECT_EQ(names[2]["target"].string, "Colour");
    EXPECT_EQ(names[3]["target"].string, "");
  }
}

TEST(ToolNames, TableMissing) {
  TempDir temp;
  auto report = JsonOf(RunTool({"--json", "name", "Material"}, temp.path().string()));
  EXPECT_EQ(report["table"].kind, Json::Kind::Null);
  EXPECT_TRUE(report.Has("table_note"));
  EXPECT_EQ(report["names"][0]["target"].string, "Material");
  // A table named by --table that cannot be read fails, and says why on standard error.
  const std::string reason = temp.File("none.txt") +
                             ": error: cannot open: " + qorvri::platform::ErrorText(ENOENT).c_str();
  auto result = RunTool({"--json", "name", "Material", "--table", temp.File("none.txt")},
                        temp.path().string());
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.err, reason + "\n");
  report = JsonOf(result);
  EXPECT_EQ(report["table_note"].string, reason + " (no name is mapped)");
  EXPECT_FALSE(report.Has("names"));
  // Named by the variable, it is the library's to read: the names come back unmapped.
  result = RunTool({"--json", "name", "Material"}, temp.path().string(),
                   {{"TALVEXATTRIBUTECORRESPONDENCE", temp.File("none.txt")}});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(JsonOf(result)["names"][0]["target"].string, "Material");
}

// A table the library reads to its end without a word, although it maps less than it
// seems to, says why: a byte-order mark holds the first key, or no line gives an entry.
TEST(ToolNames, ATableWithAnErrorTheLibraryReadsOverSaysSo) {
  TempDir temp;
  struct Case {
    std::string table;
    int entries;
    std::string note;  // how the note begins
  } cases[] = {
      {temp.Write("marked.txt", "\xEF\xBB\xBFmaterial\tMATERIAL_NAME\nweight\tMASS\n"), 2,
       temp.File("marked.txt") + ":1:1: error: a UTF-8 byte-order mark begins the key"},
      {temp.Write("prose.txt", "no tab here\n"), 0,
       temp.File("prose.txt") + ": error: no line gives an entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const auto result =
        RunTool({"--json", "name", "Material", "--table", c.table}, temp.path().string());
    EXPECT_EQ(result.exitStatus, 0);
    const Json report = JsonOf(result);
    EXPECT_EQ(report["table_entries"].number, c.entries);
    EXPECT_EQ(report["table_note"].string.rfind(c.note, 0), 0u) << report["table_note"].string;
    EXPECT_EQ(report["names"][0]["target"].string, "Material");
  }
}

// Lines the library takes without a word but that do not map as they read are counted
// in the note, in words that fit each kind: a key with a backslash gives an entry that
// no name finds, and repeats no key.
TEST(ToolNames, ATableWithWarningsSaysWhatTheyAreAbout) {
  TempDir temp;
  for (const std::string& lines :
       {std::string("C:\\attr\\material\tMATERIAL_NAME\n"),
        std::string("material\tA\nMATERIAL\tB\n"), std::string("material\tA\n\tno key\n")}) {
    const std::string table = temp.Write("table.txt", "weight\tMASS\n" + lines);
    SCOPED_TRACE(lines);
    const Json report =
        JsonOf(RunTool({"--json", "name", "weight", "--table", table}, temp.path().string()));
    EXPECT_EQ(report["table_note"].string,
              "1 line(s) of the table do not map as they read: no entry, a repeated key, a key "
              "no name matches, an empty target or a target with a carriage return (qorvri check "
              "--kind correspondence " +
                  table + " lists them)");
    EXPECT_EQ(report["names"][0]["target"].string, "MASS");
  }
}

// "-" is standard input for --table too, read once for the count and the lookups alike.
TEST(ToolNames, TableFromStandardInput) {
  TempDir temp;
  const auto result = RunTool({"--json", "name", "Material", "--table", "-"}, temp.path().string(),
                              {}, Sample("correspondence.txt"));
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  const Json report = JsonOf(result);
  EXPECT_EQ(report["table"].string, "<stdin>");
  // Standard input can be read only once, so a right count together with a right target below
  // shows that both came from the same reading.
  EXPECT_EQ(report["table_entries"].number, 3);
  EXPECT_FALSE(report.Has("table_note"));
  EXPECT_EQ(report["names"][0]["target"].string, "MATERIAL_NAME");
}

TEST(ToolNames, Unquote) {
  TempDir temp;
  // Quote puts each argument in single quotes outside Windows, which keeps the shell from taking
  // the backquotes as a command to run.
  const auto result = RunTool({"--json", "unquote", "`Material`", "```", "``", "`half", "``two``"},
                              temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  const Json report = JsonOf(result);
  // One backquote is taken from each end, and only once, so "``two``" keeps its inner pair. Three
  // in a row leave the middle one. Two in a row would leave nothing and stay as they are, and so
  // does a name with a backquote at one end only.
  const char* expected[] = {"Material", "`", "``", "`half", "`two`"};
  ASSERT_EQ(report["names"].items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(report["names"][i]["unquoted"].string, expected[i]);
}

}  // namespace
