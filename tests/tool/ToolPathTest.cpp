// qorvri path, copy and find run as processes: what each prints and its exit status.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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
       temp.File("missing.txt") + ": cannot open: " + std::strerror(ENOENT)},
      {source, (temp.path() / "no" / "such" / "dir" / "x.txt").string(),
       (temp.path() / "no" / "such" / "dir" / "x.txt").string() + ": cannot create: " +
           (temp.path() / "no" / "such" / "dir").string() + ": " + std::strerror(ENOENT)},
      {source, temp.path().string(), temp.path().string() + ": cannot write: it is a folder"},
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
  } cases[] = {
      {{temp.File("doc.prt")}, {}, 0, temp.File("doc.prt")},
      {{"shape.prt", "--search-order", one + ";" + two}, {}, 0, inTwo},
      {{"shape.prt", "--search-order", one}, {}, 1, ""},
      {{"shape.prt"}, {{"QORHOST_STORAGE", one + ";" + two}}, 0, inTwo},
      {{"shape.prt"}, {}, 1, ""},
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
  }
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
