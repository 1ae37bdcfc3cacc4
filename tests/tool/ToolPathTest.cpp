// qorvri path, copy and find run as processes: what each prints and its exit status.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#  include <sys/stat.h>
#endif

#include "ErrorText.h"
#include "JsonChecker.h"
#include "TempDir.h"
#include "ToolRunner.h"

namespace {

using qorvri::test::Json;
using qorvri::test::JsonOf;
using qorvri::test::ReadFile;
using qorvri::test::RunTool;
using qorvri::test::TempDir;

TEST(ToolPath, ClassifiesEachPath) {
  TempDir temp;
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
    const char* docType;
    const char* kind;
  } cases[] = {
      {"C:\\data\\part.prt", "C:\\data", "part.prt", "prt", "prt", "ProE part"},
      {"data/sub/top.ASM", "data/sub", "top.ASM", "ASM", "ASM", "ProE assembly"},
      {"model.stpZ", "", "model.stpZ", "stpZ", "stpZ", "STEP"},
      {"x/model.ZKTB", "x", "model.ZKTB", "ZKTB", "QORExact", "other"},
      {"part.prt.3", "", "part.prt.3", "prt.3", "prt", "other"},
      {"C:\\data\\_gbf", "C:\\data", "_gbf", "", "gbf", "other"},
  };
  std::vector<std::string> args = {"--json", "path"};
  for (const Case& c : cases) args.push_back(c.path);
  const auto result = RunTool(args, temp.path().string());
  ASSERT_EQ(result.exitStatus, 0);
  const Json report = JsonOf(result);
  ASSERT_EQ(report["paths"].items.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Json& entry = report["paths"][i];
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(entry["path"].string, cases[i].path);
    EXPECT_EQ(entry["directory"].string, cases[i].directory);
    EXPECT_EQ(entry["name"].string, cases[i].name);
    EXPECT_EQ(entry["extension"].string, cases[i].extension);
    EXPECT_EQ(entry["document_type"].string, cases[i].docType);
    EXPECT_EQ(entry["kind"].string, cases[i].kind);
  }
  EXPECT_EQ(report["paths"][1]["assembly_position"].number, 3);
  EXPECT_EQ(report["paths"][1]["with_backslashes"].string, "data\\sub\\top.ASM");
  EXPECT_TRUE(report["paths"][5].Has("extension_result"));  // no extension: E_FAIL
  EXPECT_FALSE(report["paths"][0].Has("extension_result"));
  // Only where the document type and the kind look at different extensions (the host's
  // skips the version number) does a note say so, naming both.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(report["paths"][i].Has("note"), i == 4) << cases[i].path;
  EXPECT_EQ(report["paths"][4]["note"].string,
            "the document type is of the extension the host reads, \"prt\" (a version number "
            "after it skipped); the kind is of the extension of the split, \"prt.3\"");
}

TEST(ToolPath, LogicalPathThroughDLNames) {
  TempDir temp;
  // Built with the platform's separator: a backslash in the path decides the split.
  const std::string dir = (temp.path() / "parts").string();
  const std::string file = (temp.path() / "parts" / "flange.prt").string();
  // The same DL name from the option and from the environment.
  for (const bool fromOption : {true, false}) {
    std::vector<std::string> args = {"--json", "path", file, "/elsewhere/a.prt"};
    std::vector<std::pair<std::string, std::string>> env;
    if (fromOption)
      args.insert(args.begin(), {"--dlname", "PARTS=" + dir});
    else
      env.emplace_back("QORHOST_DLNAMES", "PARTS=" + dir);
    const Json report = JsonOf(RunTool(args, temp.path().string(), env));
    EXPECT_EQ(report["paths"][0]["logical_path"].string, "PARTS\\flange.prt");
    EXPECT_EQ(report["paths"][1]["logical_path"].string, "/elsewhere/a.prt");
  }
}

TEST(ToolPath, Copy) {
  TempDir temp;
  const std::string source = temp.Write("source.txt", "bytes\n");
  const std::string target = temp.File("target.txt");
  auto result = RunTool({"copy", source, target}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_NE(result.out.find("result: 0\nresult name: S_OK\n"), std::string::npos) << result.out;
  EXPECT_EQ(ReadFile(target), "bytes\n");

  // Through a DL name, resolved only when asked to.
  const std::string logical = "HERE\\source.txt";
  const std::string viaDL = temp.File("via-dl.txt");
  result = RunTool(
      {"--dlname", "HERE=" + temp.path().string(), "--support-dlname", "copy", logical, viaDL},
      temp.path().string());
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  EXPECT_EQ(ReadFile(viaDL), "bytes\n");

  // A failure gives the system's reason and the path it is about, on standard error too.
  struct Bad {
    std::string source, target, message;
  } bad[] = {
    {temp.File("missing.txt"), temp.File("x.txt"),
     temp.File("missing.txt") + ": cannot open: " + qorvri::platform::ErrorText(ENOENT).c_str()},
    {source, (temp.path() / "no" / "such" / "dir" / "x.txt").string(),
     (temp.path() / "no" / "such" / "dir" / "x.txt").string() +
         ": cannot create: " + (temp.path() / "no" / "such" / "dir").string() + ": " +
         qorvri::platform::ErrorText(ENOENT).c_str()},
    {source, temp.path().string(), temp.path().string() + ": cannot write: it is a folder"},
  // The host copies disk files only: a device on either side is named as one.
#if defined(_WIN32)
    {source, "NUL", "NUL: cannot write: a device, not a disk file"},
    {"NUL", temp.File("x.txt"), "NUL: cannot read: a device, not a disk file"},
#else
    {source, "/dev/null", "/dev/null: cannot write: a device, not a disk file"},
    {"/dev/zero", temp.File("x.txt"), "/dev/zero: cannot read: a device, not a disk file"},
#endif
  };
  for (const Bad& b : bad) {
    result = RunTool({"--json", "copy", b.source, b.target}, temp.path().string());
    EXPECT_EQ(result.exitStatus, 1);
    const Json report = JsonOf(result);
    EXPECT_EQ(report["result"].number, -2147467259.0);  // 0x80004005 as a 32-bit value
    EXPECT_EQ(report["result_name"].string, "E_FAIL");
    EXPECT_EQ(report["message"].string, b.message);
    EXPECT_EQ(result.err, "qorvri: " + b.message + "\n");
  }
  result = RunTool({"--json", "copy", "", temp.File("x.txt")}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(ReadFile(temp.File("x.txt")), "");
#if !defined(_WIN32)
  // A named pipe is no disk file either (the host never waits for its reader).
  const std::string pipe = temp.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  result = RunTool({"--json", "copy", source, pipe}, temp.path().string());
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(JsonOf(result)["message"].string,
            pipe + ": cannot write: not a disk file (a named pipe or socket)");
#endif
}

// With --support-dlname the library reads and writes where the host resolves a DL name
// to; what the tool looks at for it (the file a message blames, the file replaced, the
// input a picture must not overwrite) is that place, not a folder named like the DL name.
TEST(ToolDLNames, TheToolLooksWhereTheHostResolvesThePath) {
  TempDir temp;
  const std::string real = temp.Directory("real");
  const std::vector<std::string> dl = {"--json", "--dlname", "HERE=" + real, "--support-dlname"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), dl.begin(), dl.end());
    return RunTool(args, temp.path().string());
  };
  const std::string realFile = temp.Write("real/source.txt", "bytes\n");
  const std::string missingFolder = (temp.path() / "real" / "missing").string();
  std::filesystem::create_directories(temp.path() / "real" / "sub");

  // copy: the source is there; the target's folder is what is missing.
  auto result = run({"copy", "HERE\\source.txt", "HERE\\missing\\x.txt"});
  EXPECT_EQ(result.exitStatus, 1);
  const std::string target = (temp.path() / "real" / "missing" / "x.txt").string();
  EXPECT_EQ(JsonOf(result)["message"].string, "HERE\\missing\\x.txt (" + target +
                                                  "): cannot create: " + missingFolder + ": " +
                                                  qorvri::platform::ErrorText(ENOENT).c_str());
  result = run({"copy", "HERE\\sub", temp.File("x.txt")});
  EXPECT_EQ(
      JsonOf(result)["message"].string,
      "HERE\\sub (" + (temp.path() / "real" / "sub").string() + "): cannot read: it is a folder");

  // extprops: the file replaced, and its absolute path, are the resolved ones.
  temp.Write("real/ExternalProperties.txt", "old\tline\n");
  result = run({"--temp", "HERE", "extprops", "A=1"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  Json report = JsonOf(result);
  EXPECT_EQ(std::filesystem::path(report["absolute_path"].string),
            temp.path() / "real" / "ExternalProperties.txt");
  EXPECT_TRUE(report["replaced"].boolean);
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "HERE"));
  result = run({"--temp", "HERE\\missing", "extprops", "A=1"});
  EXPECT_EQ(result.exitStatus, 5);
  EXPECT_NE(JsonOf(result)["message"].string.find(": cannot create: " + missingFolder + ": " +
                                                  qorvri::platform::ErrorText(ENOENT).c_str()),
            std::string::npos)
      << result.out;

  // axis --svg: the input named through its DL name is not overwritten by the picture.
  const std::string axes = temp.Write("real/axes.txt", ReadFile(qorvri::test::Sample("axes.txt")));
  result = run({"axis", "HERE\\axes.txt", "--svg", axes});
  EXPECT_EQ(result.exitStatus, 64);
  EXPECT_EQ(ReadFile(axes), ReadFile(qorvri::test::Sample("axes.txt")));
  EXPECT_EQ(ReadFile(realFile), "bytes\n");
}

TEST(ToolPath, Find) {
  TempDir temp;
  temp.Write("doc.prt", "");
  std::filesystem::create_directories(temp.path() / "one");
  std::filesystem::create_directories(temp.path() / "two");
  temp.Write("two/shape.prt", "");
  const std::string inTwo = (temp.path() / "two" / "shape.prt").string();
  const std::string one = temp.File("one"), two = temp.File("two");

  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    int exitStatus;
    std::string found;
    std::string meaning;  // of a failure: what was looked at
  } cases[] = {
      {{temp.File("doc.prt")}, {}, 0, temp.File("doc.prt"), ""},
      {{"shape.prt", "--search-order", one + ";" + two}, {}, 0, inTwo, ""},
      {{"shape.prt", "--search-order", one},
       {},
       1,
       "",
       "not found in the search order or in the host's storage"},
      {{"shape.prt"}, {{"QORHOST_STORAGE", one + ";" + two}}, 0, inTwo, ""},
      {{"shape.prt"}, {}, 1, "", "not a file, and not found in the host's storage"},
      // An empty order is none: the path itself is tested.
      {{temp.File("doc.prt"), "--search-order", ""}, {}, 0, temp.File("doc.prt"), ""},
      {{"shape.prt", "--search-order", ""},
       {},
       1,
       "",
       "not a file, and not found in the host's storage"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--json", "find"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = RunTool(args, temp.path().string(), c.env);
    SCOPED_TRACE(result.out);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    const Json report = JsonOf(result);
    EXPECT_EQ(report["found"].string, c.found);
    EXPECT_EQ(report["exit_status"].number, c.exitStatus);
    EXPECT_EQ(report["result_name"].string, c.exitStatus == 0 ? "S_OK" : "E_FAIL");
    EXPECT_EQ(report.Has("meaning"), !c.meaning.empty());
    if (!c.meaning.empty()) {
      EXPECT_EQ(report["meaning"].string, c.meaning);
    }
  }
  // An empty order is shown as no folder at all, not as one folder named "".
  const Json none =
      JsonOf(RunTool({"--json", "find", "shape.prt", "--search-order", ""}, temp.path().string()));
  ASSERT_EQ(none["search_order"].kind, Json::Kind::Array);
  EXPECT_TRUE(none["search_order"].items.empty());
  // The search order as the list of folders it is.
  const Json report =
      JsonOf(RunTool({"--json", "find", "shape.prt", "--search-order", one + ";" + two + ";"},
                     temp.path().string()));
  ASSERT_EQ(report["search_order"].kind, Json::Kind::Array);
  ASSERT_EQ(report["search_order"].items.size(), 3u);
  EXPECT_EQ(report["search_order"][0].string, one);
  EXPECT_EQ(report["search_order"][1].string, two);
  EXPECT_EQ(report["search_order"][2].string, "");
}

TEST(ToolPath, WrongArguments) {
  TempDir temp;
  for (const auto& args : {std::vector<std::string>{"path"},
                           {"copy", "a"},
                           {"copy", "a", "b", "c"},
                           {"find"},
                           {"find", "a", "--search-order"},
                           {"path", "--bogus", "a"}}) {
    const auto result = RunTool(args, temp.path().string());
    EXPECT_EQ(result.exitStatus, 64) << args[0];
    EXPECT_NE(result.err.find("usage: qorvri " + args[0]), std::string::npos) << result.err;
  }
}

}  // namespace
