// Copying files through the host: the identity test first, then path resolution and the
// host's copy.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Environment.h"
#include "HostTest.h"
#include "Journal.h"
#include "PrivateAccess.h"
#include "QORHostControl.h"
#include "QORVriIntServices.h"

// Exercises the public copy, which asks the host whether two files are identical before it copies
// anything, and the private copy behind it, which skips that question. The tests work on real
// files in a temporary directory or replace single host functions, then compare the return code,
// the file contents and the host's journal of calls. The order seen there is the identity test,
// the check for empty paths, the query for DL name support with path resolution for source and
// target, and finally the host's copy. The journal has to be enabled before the calls that a test
// wants to inspect.
QORVRI_PRIVATE_STATIC(CopyInternal, QORVriIntServices, CopyFileInternal,
                      long (*)(const QORUnicodeString&, const QORUnicodeString&));

namespace {

namespace control = qorhost::control;
namespace fs = std::filesystem;
using qorvri::test::CallNames;
using qorvri::test::CallsOf;
using qorvri::test::ReadFile;
using Args = std::vector<std::string>;

// Not named CopyFile: <windows.h> makes that a macro.
class FileCopy : public qorvri::test::HostTest {
 protected:
  // A target written long ago, so that any write to it shows in its time.
  std::string OldTarget(const std::string& name, const std::string& bytes) {
    std::string path = temp.Write(name, bytes);
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(24 * 365));
    return path;
  }
};

TEST_F(FileCopy, IdenticalFilesAreNotCopied) {
  const std::string source = temp.Write("a.prt", "same bytes");
  const std::string target = OldTarget("b.prt", "same bytes");
  const auto before = fs::last_write_time(target);
  control::EnableJournal(true);

  EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), target.c_str()), S_OK);
  EXPECT_EQ(fs::last_write_time(target), before);
  // The whole journal is compared, not just the copies: once the files are found identical, DL
  // name support is not queried and no path is resolved.
  EXPECT_EQ(CallNames(), Args{"QORIdenticaleFile"});
  EXPECT_EQ(CallsOf("QORIdenticaleFile")[0].args, (Args{source, target}));

  // The same path as source and target copies nothing either.
  EXPECT_EQ(QORVriIntServices::CopyFileW(target.c_str(), target.c_str()), S_OK);
  // The time is compared as well as the bytes, because a file copied onto itself could keep its
  // content and still have been written.
  EXPECT_EQ(fs::last_write_time(target), before);
  EXPECT_EQ(ReadFile(target), "same bytes");
  EXPECT_TRUE(CallsOf("QORFCopy").empty());
}

TEST_F(FileCopy, TheHostsNonNegativeIdentityResultIsReturnedUnchanged) {
  // 7 is a success code other than S_OK, so it shows that the result is passed on rather than
  // reduced to S_OK. Neither "a" nor "b" is written in this test, so the value can only come from
  // this override.
  control::OverrideIdenticalFile([](const std::string&, const std::string&) { return 7L; });
  control::EnableJournal(true);
  EXPECT_EQ(QORVriIntServices::CopyFileW(temp.File("a").c_str(), temp.File("b").c_str()), 7);
  // Even with an empty source: the identity test comes first.
  EXPECT_EQ(QORVriIntServices::CopyFileW("", temp.File("b").c_str()), 7);
  // One identity test per call and nothing else: any non-negative answer ends the copy there.
  EXPECT_EQ(CallNames(), (Args{"QORIdenticaleFile", "QORIdenticaleFile"}));
}

TEST_F(FileCopy, DifferentFilesAreCopied) {
  const std::string source = temp.Write("a.prt", "new bytes");
  const std::string target = OldTarget("b.prt", "old");
  // No file is written under this name, so the second copy has to create its target, while the
  // first one replaces existing content.
  const std::string absent = temp.File("c.prt");
  control::EnableJournal(true);

  EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), target.c_str()), S_OK);
  EXPECT_EQ(ReadFile(target), "new bytes");
  EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), absent.c_str()), S_OK);
  EXPECT_EQ(ReadFile(absent), "new bytes");
  EXPECT_EQ(ReadFile(source), "new bytes");

  const auto copies = CallsOf("QORFCopy");
  ASSERT_EQ(copies.size(), 2u);
  // The third argument is the flag value handed to the host's copy. It is 0 whether or not the
  // target exists.
  EXPECT_EQ(copies[0].args, (Args{source, target, "0"}));
  EXPECT_EQ(copies[1].args, (Args{source, absent, "0"}));
}

TEST_F(FileCopy, AnEmptyPathGivesEFailAndCopiesNothing) {
  const std::string file = OldTarget("a.prt", "bytes");
  const auto before = fs::last_write_time(file);
  // Both settings are tried because an empty path must be refused whether or not the paths would
  // have been resolved.
  for (const bool dlNames : {false, true}) {
    control::SetSupportDLName(dlNames ? 1 : 0);
    const struct {
      std::string source;
      std::string target;
    } cases[] = {{"", file}, {file, ""}, {"", ""}};
    for (const auto& c : cases) {
      SCOPED_TRACE("source \"" + c.source + "\", target \"" + c.target + "\"");
      control::EnableJournal(true);
      // Clearing the journal for each case keeps the calls of earlier cases out of the comparison
      // below.
      control::ClearJournal();
      EXPECT_EQ(QORVriIntServices::CopyFileW(c.source.c_str(), c.target.c_str()), E_FAIL);
      // DL name support is not even queried, so the empty path is refused after the identity test
      // and before any resolution.
      EXPECT_EQ(CallNames(), Args{"QORIdenticaleFile"});
    }
  }
  EXPECT_EQ(fs::last_write_time(file), before);
  EXPECT_EQ(ReadFile(file), "bytes");
}

TEST_F(FileCopy, WithoutDLNameSupportTheHostCopiesThePathsAsGiven) {
  control::SetSupportDLName(0);
  // The name is defined although support is off. If the paths were resolved anyway, the copy would
  // receive the temporary directory instead of "PARTS".
  control::DefineDLName("PARTS", temp.path().string());
  Args copied;
  // The override only records its arguments and reports success, so the paths need not exist on
  // disk.
  control::OverrideFCopy([&copied](const std::string& s, const std::string& t, int flags) {
    copied = {s, t, std::to_string(flags)};
    return 0L;
  });
  control::EnableJournal(true);
  EXPECT_EQ(QORVriIntServices::CopyFileW("PARTS\\a.prt", "PARTS\\b.prt"), S_OK);
  EXPECT_EQ(copied, (Args{"PARTS\\a.prt", "PARTS\\b.prt", "0"}));
  EXPECT_TRUE(CallsOf("QORGetRealPath").empty());
}

TEST_F(FileCopy, WithDLNameSupportTheHostCopiesTheResolvedPaths) {
  fs::create_directories(temp.path() / "src");
  fs::create_directories(temp.path() / "dst");
  const std::string source = temp.Write("src/a.prt", "bytes of a");
  const std::string target = (temp.path() / "dst" / "b.prt").string();
  control::SetSupportDLName(1);
  control::DefineDLName("SRC", (temp.path() / "src").string());
  control::DefineDLName("DST", (temp.path() / "dst").string());
  control::EnableJournal(true);

  EXPECT_EQ(QORVriIntServices::CopyFileW("SRC\\a.prt", "DST\\b.prt"), S_OK);
  EXPECT_EQ(ReadFile(target), "bytes of a");
  // The identity test sees the caller's paths; the copy the real ones, source first.
  EXPECT_EQ(CallsOf("QORIdenticaleFile")[0].args, (Args{"SRC\\a.prt", "DST\\b.prt"}));
  const auto resolved = CallsOf("QORGetRealPath");
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(resolved[0].args, (Args{"SRC\\a.prt", "0"}));
  EXPECT_EQ(resolved[1].args, (Args{"DST\\b.prt", "0"}));
  const auto copies = CallsOf("QORFCopy");
  ASSERT_EQ(copies.size(), 1u);
  // Comparing as paths rather than as strings lets Windows treat slash and backslash as the same
  // separator. The source was written as "src/a.prt" but resolved from "SRC\a.prt".
  EXPECT_EQ(fs::path(copies[0].args[0]), fs::path(source));
  EXPECT_EQ(fs::path(copies[0].args[1]), fs::path(target));
}

TEST_F(FileCopy, TwoLogicalNamesOfOneFileLeaveItIntact) {
  const std::string file = temp.Write("a.prt", "the only copy");
  control::SetSupportDLName(1);
  control::DefineDLName("ONE", temp.path().string());
  control::DefineDLName("TWO", temp.path().string());
  // The caller's paths differ as text but resolve to one file. A copy that emptied the target
  // before reading the source would destroy the content, so the bytes are what matters here, not
  // which step prevents the damage.
  EXPECT_EQ(QORVriIntServices::CopyFileW("ONE\\a.prt", "TWO\\a.prt"), S_OK);
  EXPECT_EQ(ReadFile(file), "the only copy");
}

TEST_F(FileCopy, APathTheHostCannotResolveGivesEFail) {
  const std::string source = temp.Write("a.prt", "bytes");
  const std::string target = OldTarget("b.prt", "old");
  control::SetSupportDLName(1);
  // The first pass makes the source unresolvable, the second the target. The other path resolves
  // to itself, so the failure has a single cause in each pass.
  for (const std::string& unresolvable : {source, target}) {
    SCOPED_TRACE(unresolvable);
    control::OverrideGetRealPath(
        [unresolvable](const std::string& path) -> std::optional<std::string> {
          if (path == unresolvable) return std::nullopt;
          return path;
        });
    control::EnableJournal(true);
    control::ClearJournal();
    // The journal is the same in both passes: a source that cannot be resolved does not stop the
    // target from being resolved, and E_FAIL is given only after both attempts.
    EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), target.c_str()), E_FAIL);
    // Both are still resolved, source first; nothing is copied.
    EXPECT_EQ(CallNames(),
              (Args{"QORIdenticaleFile", "QORVrdDevFlags::SupportDLName", "QORGetRealPath",
                    "QORVrdDevFlags::SupportDLName", "QORGetRealPath"}));
  }
  EXPECT_EQ(ReadFile(target), "old");
}

TEST_F(FileCopy, TheHostCopysResultIsReturnedUnchanged) {
  const std::string source = temp.Write("a.prt", "a");
  // The cast through int32_t keeps the code negative where long has 64 bits: 0x80070005 becomes
  // -2147024891 instead of a large positive number. The 3 covers a success code other than S_OK.
  for (const long code : {static_cast<long>(static_cast<int32_t>(0x80070005)), 3L}) {
    control::OverrideFCopy([code](const std::string&, const std::string&, int) { return code; });
    EXPECT_EQ(QORVriIntServices::CopyFileW(source.c_str(), temp.File("b.prt").c_str()), code);
  }
}

TEST_F(FileCopy, TheInternalCopyDoesNotAskForIdentity) {
  const std::string file = temp.Write("a.prt", "bytes");
  control::EnableJournal(true);
  const auto copyInternal = qorvri::test::Private<CopyInternal>::get();
  // With the same file on both sides the public copy would stop at the identity test. The internal
  // one goes on to the host's copy.
  EXPECT_EQ(copyInternal(file.c_str(), file.c_str()), S_OK);
  // Support is queried once for each path, and with support off neither query is followed by a
  // resolution.
  EXPECT_EQ(CallNames(),
            (Args{"QORVrdDevFlags::SupportDLName", "QORVrdDevFlags::SupportDLName", "QORFCopy"}));
  EXPECT_EQ(ReadFile(file), "bytes");
  // The check for empty paths belongs to the internal copy, so it holds for callers that bypass
  // the identity test too.
  EXPECT_EQ(copyInternal("", file.c_str()), E_FAIL);
}

}  // namespace
