// qorvri check never calls a bad file clean: inputs that are read once (pipes), folders
// walked and what is skipped named, text that is not what the readers take, every
// problem of a file in line order, the messages that name what is really there, and
// the SARIF log.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ErrorText.h"
#include "JsonChecker.h"
#include "TempDir.h"
#include "ToolRunner.h"
#include "Waiting.h"

#if !defined(_WIN32)
#  include <fcntl.h>
#  include <signal.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace {

using qorvri::test::Json;
using qorvri::test::JsonOf;
using qorvri::test::ParseJson;
using qorvri::test::RunTool;
using qorvri::test::TempDir;

const std::string kTwelve = "0 0 0\n1 0 0\n0 1 0\n0 0 1\n";

// "FILE" in expected lines stands for the name the tool shows.
std::string Expand(std::string text, const std::string& name) {
  // The search starts from the front after each replacement, so name must not contain "FILE"
  // itself, or the loop would not end. An empty name just takes the word out.
  for (size_t at; (at = text.find("FILE")) != std::string::npos;) text.replace(at, 4, name);
  return text;
}

// On Windows preferred_separator is a wide character; the constructor turns it into a char.
std::string Sep() { return std::string(1, std::filesystem::path::preferred_separator); }

TEST(ToolCheckInputs, NoneOfTheseIsCalledClean) {
  TempDir temp;
  const std::string dir = temp.path().string();
  const std::string s = Sep();
  struct Case {
    const char* name;
    // The arguments; sets the name the lines show, and the file for standard input.
    std::function<std::vector<std::string>(std::string& shown, std::string& input)> setUp;
    // The expected lines are fixed before setUp has made any file, hence "FILE" in place of the
    // path. Cases read through - need no such word: their lines say "<stdin>".
    std::string out;
    // 1 when the file was read and has errors, 2 when it could not be read.
    int exitStatus;
  } cases[] = {
      {"a bad file in a sub-folder",
       [&](std::string& shown, std::string&) {
         temp.Directory("nest/sub");
         temp.Write("nest/sub/x.txt", "**attributes\nno tab\n**endattributes\n");
         // Only the folder is passed to the tool; the rest of the name is what the walk adds to
         // it, with the platform's separator.
         shown = temp.File("nest") + s + "sub" + s + "x.txt";
         return std::vector<std::string>{"check", temp.File("nest")};
       },
       "FILE: note: read as an attributes file: line 1 is \"**attributes\"\n"
       "FILE:2:1: error: a line of the block without a tab\n"
       "1 error and 0 warnings in 1 of 1 file\n",
       1},
      {"UTF-16",
       [&](std::string& shown, std::string&) {
         // The length is given because the text holds NUL bytes: without it the string would end
         // after the first three bytes. The assignment inside the list sets the name for the
         // expected lines and passes the same path as an argument.
         return std::vector<std::string>{
             "check", shown = temp.Write("u16.txt", std::string("\xFF\xFE*\0*\0a\0\n\0", 10))};
       },
       "FILE:1:1: error: UTF-16 text (byte-order mark): the readers take 8-bit "
       "text; save the file as UTF-8\n"
       "1 error and 0 warnings in 1 of 1 file\n",
       1},
      {"UTF-16 named as a correspondence file",
       [&](std::string& shown, std::string&) {
         // The other byte order, FE FF, and with --kind, so the kind is not guessed. The
         // byte-order mark must be noticed on this way too, and with the same message.
         return std::vector<std::string>{
             "check", "--kind", "correspondence",
             shown = temp.Write("u16c.txt", std::string("\xFE\xFF\0a\0\t\0b\0\n", 10))};
       },
       "FILE:1:1: error: UTF-16 text (byte-order mark): the readers take 8-bit "
       "text; save the file as UTF-8\n"
       "1 error and 0 warnings in 1 of 1 file\n",
       1},
      {"lines that end in CR alone",
       [&](std::string& shown, std::string&) {
         // "**attributes" takes columns 1 to 12, so the first carriage return, where the problem
         // is placed, is at 13.
         return std::vector<std::string>{
             "check", shown = temp.Write("cr.txt", "**attributes\rA\tB\r**endattributes\r")};
       },
       "FILE:1:13: error: lines end with a carriage return alone: the readers see "
       "them as one line; save the file with line feeds (or CR LF) as line ends\n"
       "1 error and 0 warnings in 1 of 1 file\n",
       1},
      {"binary data through - as an axis-system file",
       [&](std::string&, std::string& input) {
         std::string bytes;
         // No Ctrl-Z (0x1A): the C runtime of Windows ends a text-mode file there.
         for (int i = 0; i < 600; ++i) {
           const int byte = (i * 37 + 11) % 256;
           bytes += static_cast<char>(byte == 0x1A ? 0x1B : byte);
         }
         input = temp.Write("garbage.bin", "xy\n" + bytes);
         return std::vector<std::string>{"check", "--kind", "axis", "-"};
       },
       "<stdin>:3:62: error: binary data: NUL bytes, the first here; this is no text file\n"
       "1 error and 0 warnings in 1 of 1 file\n",
       1},
      {"a block after a header longer than the first block read, through -",
       [&](std::string&, std::string& input) {
         std::string header;
         for (int i = 0; i < 400; ++i) header += "a line of the header, never read\n";
         input = temp.Write("header.txt", header + "**attributes\nA\tB\nno tab\n");
         return std::vector<std::string>{"check", "-"};
       },
       "<stdin>: note: read as an attributes file: line 401 is \"**attributes\"\n"
       "<stdin>:403:1: error: a line of the block without a tab\n"
       "<stdin>:403:1: error: the end of the file inside the block opened on line 401: no "
       "\"**endattributes\"\n"
       "2 errors and 0 warnings in 1 of 1 file\n",
       1},
      {"words of no known kind",
       [&](std::string& shown, std::string&) {
         // No marker, no name line and no tab: nothing by which a kind could be guessed.
         return std::vector<std::string>{"check", shown = temp.Write("words.txt", "just words\n")};
       },
       "FILE: error: of no known kind: no marker line (\"**attributes\", "
       "\"**axis\"), no name line and no line with a tab; --kind reads it as the kind it "
       "names\n"
       "1 error and 0 warnings in 1 of 1 file\n",
       1},
      {"an empty file",
       [&](std::string& shown, std::string&) {
         // An empty file gets a reason of its own instead of the list of what was looked for.
         return std::vector<std::string>{"check", shown = temp.Write("e.txt", "")};
       },
       "FILE: error: of no known kind: the file is empty\n"
       "1 error and 0 warnings in 1 of 1 file\n",
       1},
      {"a missing file, said once",
       [&](std::string& shown, std::string&) {
         // Nothing is written under this name. The expected reason comes from ErrorText, so the
         // test does not depend on how the system words it.
         return std::vector<std::string>{"check", shown = temp.File("none.txt")};
       },
       "FILE: error: cannot open: " + std::string(qorvri::platform::ErrorText(ENOENT).c_str()) +
           "\n1 error and 0 warnings in 1 of 1 file; 1 could not be read\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown, input;
    // Must come before the run and the comparison: setUp makes the files and fills in shown and
    // input, which stay empty where a case does not set them.
    const std::vector<std::string> args = c.setUp(shown, input);
    const auto result = RunTool(args, dir, {}, input);
    EXPECT_EQ(result.out, Expand(c.out, shown));
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    // Problems of the input, even a file that cannot be opened, belong to the report on standard
    // output.
    EXPECT_EQ(result.err, "");
  }
}

#if !defined(_WIN32)

// Writes bytes into the named pipe once a reader has opened it; gives up after 20 s, or
// as soon as stop() holds.
void Feed(
    const std::string& fifo, const std::string& bytes,
    const std::function<bool()>& stop = [] { return false; }) {
  // Opening a named pipe for writing without blocking fails while nobody reads it, so the open is
  // repeated, 2000 times 10 ms apart. A plain open would wait for a reader without end, and the
  // thread could not be joined if the tool never opened the pipe.
  int fd = -1;
  for (int i = 0; i < 2000 && fd < 0 && !stop(); ++i) {
    fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (fd < 0) return;
  ::fcntl(fd, F_SETFL, 0);
  // The descriptor has just been set back to blocking, so the write waits for room in the pipe
  // instead of stopping when it is full.
  if (::write(fd, bytes.data(), bytes.size()) < 0) {
    // The reader went away: the test's own expectations say so.
  }
  ::close(fd);
}

// The strings are copied into the thread, which may outlive the caller's temporaries. The caller
// has to join it before the variable is assigned again or destroyed; either one ends the process
// while the thread is joinable.
std::thread FeedPipe(const std::string& fifo, const std::string& bytes) {
  return std::thread([fifo, bytes] { Feed(fifo, bytes); });
}

TEST(ToolCheckInputs, APipeIsReadOnceAndWhole) {
  TempDir temp;
  const std::string fifo = temp.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Guessing the kind used to eat what the check then missed.
  std::thread writer = FeedPipe(fifo, "**attributes\nMaterial\tSteel\nno tab\n**endattributes\n");
  // The writer has to be running by now: the tool waits in its open until somebody writes, and
  // RunTool returns only with the tool's result.
  auto result = RunTool({"check", fifo}, temp.path().string());
  writer.join();
  EXPECT_EQ(result.out, fifo + ": note: read as an attributes file: line 1 is \"**attributes\"\n" +
                            fifo +
                            ":3:1: error: a line of the block without a tab\n"
                            "1 error and 0 warnings in 1 of 1 file\n");
  EXPECT_EQ(result.exitStatus, 1);

  // The other commands read a pipe once too: the message names the line.
  writer = FeedPipe(fifo, "**axis\n0 0 0 1 0 0 0 1 0 0 0 1 5\n**endaxis\n");
  result = RunTool({"axis", fifo}, temp.path().string());
  writer.join();
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_NE(result.out.find("message: " + fifo +
                            ":2:25: error: \"5\" after the twelfth number: it must end its line\n"),
            std::string::npos)
      << result.out;

  // name reads its table twice (the count, then the library's load): both see all of it.
  writer = FeedPipe(fifo, "Material\tMATERIAL_NAME\n");
  result = RunTool({"--json", "name", "Material", "--table", fifo}, temp.path().string());
  writer.join();
  const Json report = JsonOf(result);
  // The report names the pipe as it was given, whatever the tool read the second time from.
  EXPECT_EQ(report["table"].string, fifo);
  // The count shows one of the two reads and the target below shows the other: a table used up by
  // the first would leave the name without its entry.
  EXPECT_EQ(report["table_entries"].number, 1);
  EXPECT_EQ(report["names"][0]["target"].string, "MATERIAL_NAME") << result.out;
}

#  if defined(__linux__) && defined(QORVRI_INTERRUPTIBLE_OPENS)
// The process, a descendant of this one, that runs the tool; 0 while there is none.
long ToolProcess() {
  // The exe links in /proc hold resolved paths, so the tool's path is resolved as well before they
  // are compared.
  std::error_code failed;
  const std::filesystem::path tool = std::filesystem::canonical(QORVRI_TOOL_PATH, failed);
  for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
    const std::string name = entry.path().filename().string();
    // Only the folders named by a number are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A link that cannot be read, as when the process has just ended, gives an empty path. The
    // test of failed keeps that from matching when the tool's own path could not be resolved and
    // is empty too.
    if (std::filesystem::read_symlink(entry.path() / "exe", failed) != tool || failed) continue;
    // Its parents up to this process.
    for (long pid = std::stol(name); pid > 1;) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      // The command name stands in parentheses and may itself hold blanks or a ")", so the fields
      // are counted from the last ")". From "42 (a b) S 7 ..." the state is S and the parent is 7.
      if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) break;
      std::istringstream rest(line.substr(line.rfind(')') + 2));
      char state = 0;
      long parent = 0;
      rest >> state >> parent;
      // The answer is the process that runs the tool, not the one the climb has reached: there may
      // be others, such as a shell, between it and the test.
      if (parent == ::getpid()) return std::stol(name);
      pid = parent;
    }
  }
  return 0;
}

// Whether SIGALRM still waits to be taken by process.
bool AlarmPending(long process) {
  // A process that has ended has no such file; no line is read then and the answer is false, which
  // lets the caller's wait end.
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  bool pending = false;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0)
      pending = pending || (std::stoull(line.substr(7), nullptr, 16) >> (SIGALRM - 1) & 1) != 0;
  return pending;
}

// The tool's open of a pipe that waits for its writer, interrupted there by a signal
// (a handler without SA_RESTART, as a host's timer has, preloaded into the tool), is
// tried again, and the pipe is read whole: the writer comes only after that.
TEST(ToolCheckInputs, AnOpenOfAPipeInterruptedWhileItWaitsIsTriedAgain) {
  TempDir temp;
  const std::string fifo = temp.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Set once the tool has ended. The thread's waits all look at it through stop, so that a tool
  // that fails early cannot leave the thread waiting.
  std::atomic<bool> returned{false};
  // Three answers: true when the tool was seen waiting in the open again after the signal, false
  // when it was not, and empty when it could not be told where the tool waits, which skips the
  // test.
  std::optional<bool> interrupted;
  bool found = false;
  std::thread interrupter([&] {
    const auto stop = [&] { return returned.load(); };
    long tool = 0;
    // The tool is started by the other thread, so its process may not be there yet.
    while (tool == 0 && !stop()) {
      tool = ToolProcess();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    found = tool != 0;
    const auto opening =
        qorvri::test::WaitUntilSleepingIn(tool, tool, qorvri::test::kOpenCall, stop);
    // The signal is sent only once the tool sleeps in the open; earlier there would be nothing to
    // interrupt. Then the signal has to be taken before the tool is looked at again, or the sleep
    // seen could still be the one from before it.
    if (opening.value_or(false) && ::kill(static_cast<pid_t>(tool), SIGALRM) == 0) {
      while (AlarmPending(tool) && !stop()) std::this_thread::yield();
      // Back in the open, or gone (an open that gave up ends the tool).
      interrupted = qorvri::test::WaitUntilSleepingIn(tool, tool, qorvri::test::kOpenCall, stop)
                        .value_or(false);
    } else if (opening) {
      interrupted = false;
    }
    // Last of all: a writer ends the tool's wait, so feeding the pipe any earlier would let the
    // first open succeed and test nothing.
    Feed(fifo, "**attributes\nMaterial\tSteel\nno tab\n**endattributes\n", stop);
  });
  // The preloaded library matters twice: with its handler the signal interrupts the open, while
  // without one SIGALRM would end the tool.
  const auto result =
      RunTool({"check", fifo}, temp.path().string(), {{"LD_PRELOAD", QORVRI_INTERRUPTIBLE_OPENS}});
  // Before the join, which could otherwise wait for a thread that is still looking for the tool.
  returned = true;
  interrupter.join();
  // found and interrupted are plain variables written by the thread; they may be read here because
  // the join came first.
  ASSERT_TRUE(found) << "the tool did not run (exit " << result.exitStatus << "): " << result.out
                     << result.err;
  if (!interrupted) GTEST_SKIP() << "the system does not say where the tool waits";
  EXPECT_TRUE(*interrupted) << "the tool's open was interrupted, and tried again";
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  EXPECT_NE(result.out.find(fifo + ":3:1: "), std::string::npos) << result.out;
}
#  endif

// The private copy of standard input goes with the process, also when a signal ends it:
// "| head" closes the pipe the report goes to (SIGPIPE), a CI job's timeout (SIGTERM).
TEST(ToolCheckInputs, TheCopyOfStandardInputIsRemovedWhenASignalEndsTheTool) {
  TempDir temp;
  // A folder of the tool's own for temporary files, empty at the start, so that whatever is left
  // in it afterwards is a copy not removed.
  const std::string tmp = temp.Directory("tmp");
  std::string big = "**attributes\n";
  for (int i = 0; i < 100000; ++i) big += "Name " + std::to_string(i) + "\tValue\n";
  const std::string input = temp.Write("big.txt", big + "**endattributes\n");
  const std::string tool = std::string("'") + QORVRI_TOOL_PATH + "'";
  const std::string fifo = temp.File("never-closed");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // In the second command sleep holds the pipe open for writing but sends nothing, so the tool
  // gets neither data nor an end. It is stopped after a second and waited for, so that it has
  // ended before the folder is looked at; the sleep is killed last.
  const std::string commands[] = {
      // The report is far more than a pipe holds: head has gone before it is written.
      tool + " attributes - < '" + input + "' | head -c 10 > /dev/null",
      // Standard input that never ends: the tool is still copying it when stopped.
      "sleep 30 > '" + fifo + "' & writer=\\$!; " + tool + " check - < '" + fifo +
          "' & sleep 1; kill -TERM \\$!; wait \\$!; kill \\$writer",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    // The command stands in double quotes for an inner sh. The backslash before $! keeps the outer
    // shell from putting in its own value, so the inner one fills in the process it has just
    // started; the paths are in single quotes for the inner shell.
    const std::string line = "TMPDIR='" + tmp + "' sh -c \"" + command + "\" 2>/dev/null";
    // The status is not looked at: the tool is meant to be ended by a signal here. What counts is
    // the folder.
    std::system(line.c_str());
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
  }
}

TEST(ToolCheckInputs, InAFolderAPipeIsNeverOpenedAndLinksStayInTheTree) {
  TempDir temp;
  const std::string nest = temp.Directory("nest");
  temp.Directory("nest/sub");
  temp.Directory("nest/.git");
  temp.Write("outside.txt", "**attributes\nno tab\n**endattributes\n");
  temp.Write("nest/sub/good.txt", "**attributes\na\tb\n**endattributes\n");
  temp.Write("nest/bad.txt", "**attributes\nno tab\n**endattributes\n");
  ASSERT_EQ(::mkfifo((nest + "/pipe").c_str(), 0600), 0);  // no writer: opening it blocks
  // Link targets are relative to the folder the link is in: this one leaves nest, while the next
  // one names a file beside it.
  ASSERT_EQ(::symlink("../outside.txt", (nest + "/away").c_str()), 0);
  ASSERT_EQ(::symlink("bad.txt", (nest + "/here").c_str()), 0);
  // Following this link would check sub/good.txt a second time, under another name.
  ASSERT_EQ(::symlink("sub", (nest + "/loop").c_str()), 0);
  ASSERT_EQ(::symlink("nothing", (nest + "/dangling").c_str()), 0);
  // The tool shows where the link really leads. The temporary folder may itself lie behind a link,
  // so the expected path is resolved too.
  const std::string outside = std::filesystem::canonical(temp.path() / "outside.txt").string();

  auto result = RunTool({"check", nest}, temp.path().string());
  const std::string kMarked = "read as an attributes file: line 1 is \"**attributes\"\n";
  // Entries come in the order of their names. The three files are bad.txt, here, which is read as
  // a file of its own and repeats the error, and sub/good.txt; the five skipped are .git, away,
  // dangling, loop and pipe.
  EXPECT_EQ(result.out,
            nest + "/.git: note: skipped: a hidden folder\n" + nest +
                "/away: note: skipped: a symbolic link out of the folder, to " + outside + "\n" +
                nest + "/bad.txt: note: " + kMarked + nest +
                "/bad.txt:2:1: error: a line of the block without a tab\n" + nest +
                "/dangling: note: skipped: a symbolic link to nothing\n" + nest + "/here: note: " +
                kMarked + nest + "/here:2:1: error: a line of the block without a tab\n" + nest +
                "/loop: note: skipped: a symbolic link to a folder: not followed\n" + nest +
                "/pipe: note: skipped: a named pipe, never opened in a folder: name it to read "
                "it\n" +
                nest + "/sub/good.txt: note: " + kMarked +
                "2 errors and 0 warnings in 2 of 3 files; 5 skipped\n");
  EXPECT_EQ(result.exitStatus, 1);

  result = RunTool({"check", "--no-recurse", nest}, temp.path().string());
  // Now sub counts as skipped instead of being entered: 6 skipped rather than 5, and 2 files
  // rather than 3.
  EXPECT_NE(result.out.find(nest + "/sub: note: skipped: a folder (--no-recurse)\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("2 errors and 0 warnings in 2 of 2 files; 6 skipped\n"),
            std::string::npos)
      << result.out;

  // JSON names the skipped entries too.
  const Json report = JsonOf(RunTool({"--json", "check", nest}, temp.path().string()));
  ASSERT_EQ(report["skipped"].items.size(), 5u);
  // The pipe is the last of the five in the order of names, hence index 4.
  EXPECT_EQ(report["skipped"][4]["file"].string, nest + "/pipe");
  EXPECT_EQ(report["summary"]["skipped"].number, 5);
}

// Two names that differ only in their encoding: each file's problems under its own name,
// the one that is not UTF-8 quoted and escaped so that it can be opened again, never
// shown as the other.
TEST(ToolCheckInputs, NamesThatDifferOnlyInEncoding) {
  TempDir temp;
  const std::string folder = temp.Directory("names");
  // The literal is cut before "e.txt" because a hexadecimal escape takes in every hexadecimal
  // digit that follows: \x9F and the e would become one escape.
  temp.Write(
      "names/Gr\xC3\xB6\xC3\x9F"
      "e.txt",
      "**attributes\nno tab\n**endattributes\n");
  temp.Write(
      "names/Gr\xF6\xDF"
      "e.txt",
      "**attributes\na\tb\n\n**endattributes\n");
  const std::string utf8 = folder +
                           "/Gr\xC3\xB6\xC3\x9F"
                           "e.txt";
  // The doubled backslashes are single ones in the output: the byte F6 is shown as the four
  // characters \xF6, inside quotes.
  const std::string latin1 = "\"" + folder +
                             "/Gr\\xF6\\xDF"
                             "e.txt\"";
  auto result = RunTool({"check", "--quiet", folder}, temp.path().string());
  EXPECT_EQ(result.out, utf8 + ":2:1: error: a line of the block without a tab\n" + latin1 +
                            ":3:1: error: an empty line inside the block: no name and value\n");
  const Json report = JsonOf(RunTool({"--json", "check", folder}, temp.path().string()));
  ASSERT_EQ(report["files"].items.size(), 2u);
  EXPECT_EQ(report["files"][0]["file"].string, utf8);
  EXPECT_EQ(report["files"][1]["file"].string, latin1);
  // SARIF names the bytes themselves, percent-encoded.
  Json log;
  std::string error;
  ASSERT_TRUE(
      ParseJson(RunTool({"check", "--format=sarif", folder}, temp.path().string()).out, log, error))
      << error;
  const Json& results = log["runs"][0]["results"];
  ASSERT_EQ(results.items.size(), 2u);
  const auto uri = [&](size_t i) {
    return results[i]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"].string;
  };
  // The two bytes of each letter are encoded one by one here, while the other file below has one
  // byte for each. So the two addresses stay different and lead back to the right file.
  EXPECT_NE(uri(0).find("/Gr%C3%B6%C3%9Fe.txt"), std::string::npos) << uri(0);
  EXPECT_NE(uri(1).find("/Gr%F6%DFe.txt"), std::string::npos) << uri(1);
}

TEST(ToolCheckPermission, AFolderThatCannotBeListed) {
  // Root may read a folder whatever its mode, so the error would not come up.
  if (::geteuid() == 0)
    GTEST_SKIP() << "root lists every folder; .ci/reliability runs this as nobody";
  TempDir temp;
  const std::string locked = temp.Directory("locked");
  // Mode 0 keeps out the owner too. It is lifted again right after the run, before anything is
  // compared.
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  const auto result = RunTool({"check", locked}, temp.path().string());
  ::chmod(locked.c_str(), 0700);
  // The folder named on the command line is counted as the one file, and as one that could not be
  // read, which makes the status 2.
  EXPECT_EQ(result.out, locked +
                            ": error: cannot open: " + qorvri::platform::ErrorText(EACCES).c_str() +
                            "\n1 error and 0 warnings in 1 of 1 file; 1 could not be read\n");
  EXPECT_EQ(result.exitStatus, 2);
}

#endif

// Three errors that do not depend on one another and two warnings, all reported, in
// line order, in text and JSON alike; the status is still the library's.
TEST(ToolCheckInputs, EveryProblemOfAFileInLineOrder) {
  TempDir temp;
  const std::string file = temp.Write("five.txt",
                                      "**axis\n"
                                      "0 0,5 0\n1 0 0\n0 1 0\n0 0 1\n"
                                      "**endaxis\n"
                                      "**endaxis\n"
                                      "**axis\n"
                                      "1 2 3 4 5 6 7 8 9 10 11 12 13\n"
                                      "**endaxis\n"
                                      "**axis\n"
                                      "x 0 0 1 0 0 0 1 0 0 0 1\n"
                                      "oops\n"
                                      "**endaxis\n");
  // One list serves both forms: the text output puts the file's name before each entry, and the
  // JSON problems are put together into the same wording below.
  const std::string expected[] = {
      "2:3: warning: \"0,5\" read as 0: the decimal separator is \".\"",
      "7:1: error: \"**endaxis\" outside an axis",
      "9:28: error: \"13\" after the twelfth number: it must end its line",
      "11:1: warning: numbers that are not finite: the 1st (x of the origin)",
      "12:1: warning: \"x\" is not a number: the 1st number of the axis gets no value (NaN)",
      "13:1: error: a line inside an axis that is neither a name line nor \"**endaxis\"",
  };
  auto result = RunTool({"check", file}, temp.path().string());
  std::string lines = file + ": note: read as an axis-system file: line 1 is \"**axis\"\n";
  for (const std::string& line : expected) lines += file + ":" + line + "\n";
  EXPECT_EQ(result.out, lines + "3 errors and 3 warnings in 1 of 1 file\n");
  EXPECT_EQ(result.exitStatus, 1);

  const Json report = JsonOf(RunTool({"--json", "check", file}, temp.path().string()));
  const Json& problems = report["files"][0]["problems"];
  ASSERT_EQ(problems.items.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Json& p = problems[i];
    // The cast to long makes the line print as "2"; to_string of a floating-point value would give
    // "2.000000".
    EXPECT_EQ(std::to_string(static_cast<long>(p["line"].number)) + ":" +
                  std::to_string(static_cast<long>(p["column"].number)) + ": " +
                  p["severity"].string + ": " + p["reason"].string,
              expected[i]);
  }
  // The status in the report is 3, while the tool itself ended with 1.
  EXPECT_EQ(report["files"][0]["status"].number, 3);
  EXPECT_EQ(report["files"][0]["errors"].number, 3);
  EXPECT_EQ(report["files"][0]["warnings"].number, 3);

  // The same for an attributes file: after a second start the block goes on, after an
  // end before any start the file does.
  const std::string attributes = temp.Write("attributes.txt",
                                            "**endattributes\n"
                                            "**attributes\n"
                                            "no tab\n"
                                            "**attributes\n"
                                            "a\tb\n"
                                            "\n"
                                            "**endattributes\n");
  result = RunTool({"check", attributes}, temp.path().string());
  EXPECT_EQ(result.out,
            attributes + ": note: read as an attributes file: line 1 is \"**endattributes\"\n" +
                attributes + ":1:1: error: \"**endattributes\" before any \"**attributes\"\n" +
                attributes + ":3:1: error: a line of the block without a tab\n" + attributes +
                ":4:1: error: a second \"**attributes\" inside the block\n" + attributes +
                ":6:1: error: an empty line inside the block: no name and value\n"
                "4 errors and 0 warnings in 1 of 1 file\n");
}

TEST(ToolCheckInputs, MessagesNameWhatIsThere) {
  TempDir temp;
  struct Case {
    const char* name;
    std::string bytes;
    // Left empty, the tool guesses the kind from the content.
    std::vector<std::string> kind;  // --kind, when named
    // Where the columns come from: a line may have 127 bytes, so the first one too many is at 128,
    // and 130 k, a tab and a v make 132. Material, a tab and Steel fill 14 columns, which puts the
    // last tab at 15. The twelve numbers up to 12 fill 26, so the stray carriage return is at 27.
    std::string lines;              // after "FILE:"
  } cases[] = {
    {"a key repeated in another case",
     "Material\tMAT\nmaterial\tMAT2\n",
     {"--kind", "correspondence"},
     "2:1: warning: the key \"material\" is the key \"Material\" of line 1 (keys match "
     "whatever the case): only the first counts\n"},
    {"a tab at the end of a pair",
     "**attributes\nMaterial\tSteel\t\n**endattributes\n",
     {},
     "2:15: warning: a tab ends the line: the split is at the last tab, so the name is "
     "\"Material\\tSteel\" and the value is empty\n"},
    {"a stray carriage return",
     "**axis\n1 2 3 4 5 6 7 8 9 10 11 12\r\r\n**endaxis\n",
     {},
     "2:27: error: a carriage return after the twelfth number: it must end its line\n"},
    {"a line too long",
     "**attributes\n" + std::string(150, 'x') + "\n**endattributes\n",
     {},
     "2:128: error: longer than 127 bytes: the line has 150\n"},
    {"a too long correspondence line",
     "a\tb\n" + std::string(130, 'k') + "\tv\n",
     {"--kind", "correspondence"},
     "2:128: warning: longer than 127 bytes: the line has 132; it is skipped\n"},
    {"names after the first end",
     "**axis\n" + kTwelve + "**endaxis\n**axis\n" + kTwelve + "name\tFlange\n**endaxis\n" +
         "name\tLater\n",
     {},
     "12:1: warning: a name line after the first \"**endaxis\" (line 6): that \"**endaxis\" "
     "switches names off for the whole process, so no name of the file is returned; put "
     "name lines before \"**endaxis\"\n"},
    {"each empty line of a block alike",
     "**attributes\nA\tB\n\n\n\n",
     {},
     "3:1: error: an empty line inside the block: no name and value\n"
     "4:1: error: an empty line inside the block: no name and value\n"
     "5:1: error: an empty line inside the block: no name and value\n"
     "5:1: error: the end of the file inside the block opened on line 1: no "
     "\"**endattributes\"\n"},
#if !defined(_WIN32)  // there the runtime ends the file at the byte, never showing it
    {"a Ctrl-Z byte, where a reader on Windows stops",
     "**axis\n" + kTwelve + "**endaxis\n\x1A\n**axis\n" + kTwelve + "**endaxis\n",
     {},
     "7:1: warning: a Ctrl-Z byte (0x1A): the Windows runtime ends a text file there, so a "
     "reader on Windows gets nothing of the file after it\n"},
#endif
    {"a Latin-1 token",
     "**axis\n0 0 0 1 0 0 0 1 0 0 0 \xB5m\n**endaxis\n",
     {},
     "1:1: warning: numbers that are not finite: the 12th (z of Z)\n"
     "2:23: warning: \"\xC2\xB5m\" is not a number: the 12th number of the axis gets no "
     "value (NaN)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases use one file name, each writing its own content before its run.
    const std::string file = temp.Write("m.txt", c.bytes);
    // The problems only: no note of the kind, no summary.
    std::vector<std::string> args = {"check", "--quiet"};
    // The kind goes between the options and the file; for a case without one nothing is added.
    args.insert(args.end(), c.kind.begin(), c.kind.end());
    args.push_back(file);
    const auto result = RunTool(args, temp.path().string());
    std::string expected;
    // Puts the file's name before each line. Every line in c.lines must end with a line feed:
    // without the last one, end would be npos, at would become 0 and the loop would start over.
    for (size_t at = 0; at < c.lines.size();) {
      const size_t end = c.lines.find('\n', at);
      expected += file + ":" + c.lines.substr(at, end + 1 - at);
      at = end + 1;
    }
    EXPECT_EQ(result.out, expected);
  }
}

// Columns count characters, in every form alike, as the SARIF log declares: a problem
// after text that is not ASCII is placed on the character a reader sees.
TEST(ToolCheckInputs, ColumnsCountCharacters) {
  TempDir temp;
  // "GRÖSSE" is 7 bytes and 6 characters; the blank before the tab is the 7th character.
  const std::string file =
      temp.Write("table.txt", "GR\xC3\x96SSE \tSIZE\nMATERIAL\tMAT \xC2\xB5m\t\n");
  auto result =
      RunTool({"check", "--quiet", "--kind", "correspondence", file}, temp.path().string());
  // Position 0 means that the output starts with this text. Counted in bytes the blank would be at
  // column 8.
  EXPECT_EQ(result.out.find(file + ":1:7: warning: a blank ends the key"), 0u) << result.out;
  const Json report =
      JsonOf(RunTool({"--json", "check", "--kind", "correspondence", file}, temp.path().string()));
  EXPECT_EQ(report["files"][0]["problems"][0]["column"].number, 7);
  Json log;
  std::string error;
  ASSERT_TRUE(ParseJson(
      RunTool({"check", "--format=sarif", "--kind", "correspondence", file}, temp.path().string())
          .out,
      log, error))
      << error;
  // The log states its unit, and the start column below has to agree with it.
  EXPECT_EQ(log["runs"][0]["columnKind"].string, "unicodeCodePoints");
  const Json& region = log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"];
  EXPECT_EQ(region["startLine"].number, 1);
  EXPECT_EQ(region["startColumn"].number, 7);
}

TEST(ToolCheckInputs, SarifNamesEveryProblem) {
  TempDir temp;
  const std::string file = temp.Write("two.txt", "**attributes\nno tab\n**attributes\n");
  const std::string comma =
      temp.Write("comma.txt", "**axis\n0 0,5 0\n1 0 0\n0 1 0\n0 0 1\n**endaxis\n");
  const std::string missing = temp.File("missing.txt");
  const auto result =
      RunTool({"check", "--format=sarif", file, comma, missing}, temp.path().string());
  // One file that cannot be read decides the status: 2, although the other files have errors and a
  // warning that would give 1 at most.
  EXPECT_EQ(result.exitStatus, 2);
  Json log;
  std::string error;
  ASSERT_TRUE(ParseJson(result.out, log, error)) << error << "\n" << result.out;
  EXPECT_EQ(log["version"].string, "2.1.0");
  ASSERT_EQ(log["runs"].items.size(), 1u);
  const Json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["name"].string, "qorvri");
  const Json& results = run["results"];
  ASSERT_EQ(results.items.size(), 5u) << result.out;
  const struct {
    const char* rule;
    const char* level;
    long line;
    long column;
  } expected[] = {
      {"no-tab", "error", 2, 1},         {"second-start", "error", 3, 1},
      {"unclosed-block", "error", 3, 1}, {"decimal-comma", "warning", 2, 3},
      {"cannot-open", "error", 0, 0},
  };
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Json& r = results[i];
    EXPECT_EQ(r["ruleId"].string, expected[i].rule);
    EXPECT_EQ(r["level"].string, expected[i].level);
    EXPECT_FALSE(r["message"]["text"].string.empty());
    const Json& location = r["locations"][0]["physicalLocation"];
    EXPECT_FALSE(location["artifactLocation"]["uri"].string.empty());
    // A problem of the file as a whole is on its first line.
    EXPECT_EQ(location["region"]["startLine"].number, expected[i].line > 0 ? expected[i].line : 1);
    EXPECT_EQ(location["region"]["startColumn"].number,
              expected[i].line > 0 ? expected[i].column : 1);
  }
  EXPECT_EQ(run["invocations"][0]["exitCode"].number, 2);

  // Problems found are the check's result, not a failure of its run; a rule that two
  // files break is one rule.
  const std::string again =
      temp.Write("again.txt", "**attributes\na\tb\nno tab\n**endattributes\n");
  // No missing file this time, so the run ends with 1 and must be logged as successful.
  const auto found = RunTool({"check", "--format=sarif", file, again}, temp.path().string());
  EXPECT_EQ(found.exitStatus, 1);
  // The log is filled anew, so the references run and results from above must not be used from
  // here on.
  ASSERT_TRUE(ParseJson(found.out, log, error)) << error << "\n" << found.out;
  ASSERT_EQ(log["runs"].items.size(), 1u);
  const Json& foundRun = log["runs"][0];
  EXPECT_EQ(foundRun["invocations"][0]["exitCode"].number, 1);
  // The kind is compared as well as the value: it has to be a JSON boolean, not a number or a
  // string.
  EXPECT_EQ(foundRun["invocations"][0]["executionSuccessful"].kind, Json::Kind::Bool);
  EXPECT_TRUE(foundRun["invocations"][0]["executionSuccessful"].boolean);
  std::vector<std::string> rules;
  for (const Json& rule : foundRun["tool"]["driver"]["rules"].items)
    rules.push_back(rule["id"].string);
  EXPECT_EQ(std::count(rules.begin(), rules.end(), "no-tab"), 1) << found.out;
  // A set keeps one of each id, so equal sizes mean that no rule is listed twice.
  EXPECT_EQ(std::set<std::string>(rules.begin(), rules.end()).size(), rules.size());
  int noTab = 0;
  for (const Json& r : foundRun["results"].items) noTab += r["ruleId"].string == "no-tab";
  EXPECT_EQ(noTab, 2) << found.out;
  // --json and SARIF are two forms of one report: not both at once.
  EXPECT_EQ(RunTool({"--json", "check", "--format=sarif", file}, temp.path().string()).exitStatus,
            64);
  // An unknown format is an error of usage as well, like the two forms asked for together.
  EXPECT_EQ(RunTool({"check", "--format=xml", file}, temp.path().string()).exitStatus, 64);
  const Json json = JsonOf(RunTool({"check", "--format=json", file}, temp.path().string()));
  // The same three errors of two.txt as in the first log: no tab, a second start and a block never
  // closed.
  EXPECT_EQ(json["files"][0]["errors"].number, 3);
}

}  // namespace
