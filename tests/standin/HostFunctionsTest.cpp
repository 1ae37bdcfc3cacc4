// The stand-in's environment, path, DL-name, settings and trace functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Environment.h"
#include "HostTest.h"
#include "QORHostControl.h"
#include "QORHostFiles.h"
#include "QORHostSettings.h"

namespace {

namespace control = qorhost::control;
using qorvri::test::HostTest;
using qorvri::test::ScopedEnv;
using qorvri::test::SetEnvironment;

#if defined(_WIN32)
// Calls the host's path, DL-name, settings, trace, journal and environment functions and compares
// their exact results. Each test first sets process-wide state, either an environment variable
// through ScopedEnv or a value through the control functions, and then asks the QOR function that
// reads it. Where both set the same thing, the control value is expected to win. Strings handed
// out through a pointer argument belong to the test and go straight into a unique_ptr. kSep is the
// separator that the joined paths must show on the platform the test runs on.
const char kSep = '\\';
#else
const char kSep = '/';
#endif

std::string Text(const QORUnicodeString* s) { return s ? s->ConvertToChar() : "(null)"; }

using StandinFunctions = HostTest;

// The separator goes in only when the directory does not already end in one, so "dir/" and "f"
// give "dir/f" on Windows too. A null directory gives the file name alone, without a leading
// separator.
TEST_F(StandinFunctions, MakePathJoinsWithThePlatformSeparator) {
  char buffer[QOR_MAX_PATH];
  EXPECT_EQ(QORMakePath("dir", "ExternalProperties.txt", buffer), S_OK);
  EXPECT_EQ(std::string(buffer), std::string("dir") + kSep + "ExternalProperties.txt");
  EXPECT_EQ(QORMakePath("dir/", "f", buffer), S_OK);
  EXPECT_EQ(std::string(buffer), "dir/f");
  EXPECT_EQ(QORMakePath(nullptr, "f", buffer), S_OK);
  EXPECT_EQ(std::string(buffer), "f");
}

TEST_F(StandinFunctions, MakePathNeverWritesPastTheBuffer) {
  // The buffer sits between two guards; a directory too long for it gives "".
  struct {
    char before[16];
    char buffer[QOR_MAX_PATH];
    char after[16];
  } frame;
  // Filling the whole frame also leaves the buffer without a terminator. The empty string expected
  // after the failed call can therefore only come from the call itself.
  memset(&frame, 'G', sizeof frame);
  const std::string longDir(QOR_MAX_PATH, 'd');
  EXPECT_LT(QORMakePath(longDir.c_str(), "f", frame.buffer), 0);
  EXPECT_EQ(frame.buffer[0], '\0');
  for (char c : frame.before) EXPECT_EQ(c, 'G');
  for (char c : frame.after) EXPECT_EQ(c, 'G');
  // The longest path that fits, and one character more.
  const std::string fits(QOR_MAX_PATH - 3, 'd');
  // QOR_MAX_PATH - 3 directory characters, the separator, "f" and the terminator fill the buffer
  // exactly, which makes the text QOR_MAX_PATH - 1 long.
  EXPECT_EQ(QORMakePath(fits.c_str(), "f", frame.buffer), S_OK);
  EXPECT_EQ(std::string(frame.buffer).size(), static_cast<size_t>(QOR_MAX_PATH - 1));
  // One more directory character leaves no room for the terminator, so the call must fail rather
  // than cut the path short.
  const std::string tooLong(QOR_MAX_PATH - 2, 'd');
  EXPECT_LT(QORMakePath(tooLong.c_str(), "f", frame.buffer), 0);
  for (char c : frame.after) EXPECT_EQ(c, 'G');
}

// The first part of the path, up to either separator, is compared with the defined names, case
// included. On a match the directory takes its place and the separators in the rest become the
// platform's: "PARTS/sub\a.prt" gives "/data/parts", "sub" and "a.prt" joined with kSep. A path
// without a defined name in front comes back as it was, backslashes included, and still counts as
// a success.
TEST_F(StandinFunctions, RealPathReplacesALeadingDLName) {
  control::DefineDLName("PARTS", "/data/parts");
  struct Case {
    const char* path;
    std::string real;
  } cases[] = {
      {"PARTS\\a.prt", std::string("/data/parts") + kSep + "a.prt"},
      {"PARTS/sub\\a.prt", std::string("/data/parts") + kSep + "sub" + kSep + "a.prt"},
      {"PARTS", "/data/parts"},
      {"OTHER\\a.prt", "OTHER\\a.prt"},
      {"parts\\a.prt", "parts\\a.prt"},
      {"/tmp/x", "/tmp/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QORUnicodeString* real = nullptr;
    EXPECT_EQ(QORGetRealPath(c.path, &real, 0), S_OK);
    // The string belongs to the caller, so it is freed here before the next case asks for another.
    std::unique_ptr<QORUnicodeString> owner(real);
    EXPECT_EQ(Text(real), c.real);
  }
  QORUnicodeString* none = nullptr;
  // An empty path is an error, not a path to return unchanged, and no string is handed out.
  EXPECT_LT(QORGetRealPath("", &none, 0), 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(StandinFunctions, ADLNameWithoutADirectoryResolvesNothing) {
  // "PARTS=" is what a definition from an unset variable looks like; the separator
  // added after an empty directory would make every path of it one at the root.
  ScopedEnv env("QORHOST_DLNAMES", "PARTS=;LIB=/srv/lib");
  // PARTS is defined through the environment and DOCS through the control call, so the rule is
  // checked for both ways in.
  control::DefineDLName("DOCS", "");
  for (const char* path : {"PARTS\\a.prt", "PARTS/a.prt", "PARTS", "DOCS\\sub\\a.prt"}) {
    SCOPED_TRACE(path);
    QORUnicodeString* real = nullptr;
    EXPECT_LT(QORGetRealPath(path, &real, 0), 0);
    // Taken over even though null is expected, so that a string given by mistake is freed as well.
    std::unique_ptr<QORUnicodeString> owner(real);
    EXPECT_EQ(real, nullptr);
  }
  // The other definitions still resolve.
  QORUnicodeString* real = nullptr;
  EXPECT_EQ(QORGetRealPath("LIB\\a.prt", &real, 0), S_OK);
  std::unique_ptr<QORUnicodeString> owner(real);
  EXPECT_EQ(Text(real), std::string("/srv/lib") + kSep + "a.prt");
}

// DOCS has a directory in both places. The control definition must win for DOCS while LIB, defined
// in the environment alone, stays visible.
TEST_F(StandinFunctions, DLNamesComeFromTheEnvironmentAndTheControlSurface) {
  ScopedEnv env("QORHOST_DLNAMES", "LIB=/srv/lib;DOCS=/srv/docs");
  control::DefineDLName("DOCS", "/elsewhere/docs");
  QORUnicodeString dir("/srv/lib");
  QORUnicodeString* name = nullptr;
  // The reverse lookup goes from a directory to its name. The name stays owned by nameOwner
  // because the logical path below is built from it.
  EXPECT_EQ(QORReversePathToDLName(&dir, &name), S_OK);
  std::unique_ptr<QORUnicodeString> nameOwner(name);
  EXPECT_EQ(Text(name), "LIB");

  QORUnicodeString* real = nullptr;
  QORGetRealPath("DOCS\\x", &real, 0);
  std::unique_ptr<QORUnicodeString> realOwner(real);
  EXPECT_EQ(Text(real), std::string("/elsewhere/docs") + kSep + "x");

  QORUnicodeString unknown("/nowhere");
  QORUnicodeString* none = nullptr;
  // For a directory without a name the test asks only that no string is handed out; it does not
  // look at the result code.
  QORReversePathToDLName(&unknown, &none);
  EXPECT_EQ(none, nullptr);

  QORUnicodeString file("a.prt");
  QORUnicodeString* logical = nullptr;
  // A logical path is joined with a backslash on every platform, unlike a real path, which uses
  // kSep.
  EXPECT_EQ(QORMakeLogicalPath(name, &file, &logical), S_OK);
  std::unique_ptr<QORUnicodeString> logicalOwner(logical);
  EXPECT_EQ(Text(logical), "LIB\\a.prt");
}

// The extension is what follows the last dot of the last path part. When that is only digits and
// another extension stands before it, the earlier one is taken: "part.prt.12" gives "prt". "v.1"
// has nothing earlier to fall back on and gives "1". A dot in a directory does not count, so
// "a.b/c" gives an empty extension.
TEST_F(StandinFunctions, FileExtensionNameSkipsANumericVersion) {
  struct Case {
    const char* path;
    const char* ext;
  } cases[] = {
      {"C:\\data\\part.prt", "prt"},
      {"part.prt.3", "prt"},
      {"part.prt.12", "prt"},
      {"a.b/c", ""},
      {"dir.x\\name", ""},
      {"noext", ""},
      {"model.ZKTB", "ZKTB"},
      {"v.1", "1"},
      {"archive.tar.gz", "gz"},
      {"", ""},
      {"trailing.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_STREQ(GetFileExtensionName(c.path).ConvertToChar(), c.ext);
  }
}

TEST_F(StandinFunctions, SettingsFollowTheEnvironmentUnlessOverridden) {
  {
    // Null removes the variable, so the 0 expected below is the value used when nothing is set.
    ScopedEnv a("QORHOST_SUPPORT_DLNAME", nullptr);
    ScopedEnv b("QORHOST_LOCK_PART", "3");
    ScopedEnv c("QORHOST_TRANSLATOR_MODE", "1");
    ScopedEnv d("QORHOST_TEMP_DIRECTORY", "/tmp/qor");
    EXPECT_EQ(QORVrdDevFlags::SupportDLName(), 0);
    EXPECT_EQ(QORVrdDevFlags::LockQORPart(), 3);
    // An ASSERT, because the next line calls through the pointer.
    ASSERT_NE(QORCrossmodSettings::CreateCrossmodSettings(), nullptr);
    EXPECT_EQ(QORCrossmodSettings::CreateCrossmodSettings()->GetTranslatorMode(), 1);
    EXPECT_STREQ(QORGetTempDirectory(), "/tmp/qor");
    control::SetSupportDLName(1);
    control::SetTranslatorMode(0);
    // An empty override still counts as set. It hides "/tmp/qor", and the function gives null
    // instead of going back to the environment.
    control::SetTempDirectory(std::string(""));
    EXPECT_EQ(QORVrdDevFlags::SupportDLName(), 1);
    EXPECT_EQ(QORCrossmodSettings::CreateCrossmodSettings()->GetTranslatorMode(), 0);
    EXPECT_EQ(QORGetTempDirectory(), nullptr);
    // The settings object itself can be absent, so callers must check the pointer before they use
    // it.
    control::SetSettingsPresent(false);
    EXPECT_EQ(QORCrossmodSettings::CreateCrossmodSettings(), nullptr);
  }
  ScopedEnv e("QORHOST_TEMP_DIRECTORY", "");
  EXPECT_EQ(QORGetTempDirectory(), nullptr);
}

TEST_F(StandinFunctions, TraceIsActiveOnlyWhenItsWordIsSet) {
  // Trace counts as on when the object exists, its state pointer is set and the word behind it is
  // not zero. The order matters, since each check guards the next dereference.
  auto active = [] {
    QORTrace* t = DebugTrace;
    return t != nullptr && t->_State != nullptr && *t->_State != 0;
  };
  ScopedEnv env("QORHOST_TRACE", "0");
  EXPECT_FALSE(active());
  // Changing the variable is enough to switch the trace on, so its value must not be fixed at the
  // first use of DebugTrace.
  SetEnvironment("QORHOST_TRACE", "1");
  EXPECT_TRUE(active());
  // The variable still holds "1" here, so the result shows that the control value goes before it.
  control::SetTraceActive(false);
  EXPECT_FALSE(active());
  control::SetTraceActive(true);
  control::CaptureTrace(true);
  // The argument holds a "%s" of its own, which must come out as plain text. Formatting the
  // finished line a second time would take it for a placeholder.
  DebugTrace->TraPrint(" AttrName  : %s\t", "a%sb");
  EXPECT_EQ(control::TakeTrace(), " AttrName  : a%sb\t");
  control::SetTraceObjectPresent(false);
  EXPECT_EQ(DebugTrace, nullptr);
}

// Recording starts only with EnableJournal, so the call for "BEFORE" leaves no entry. Afterwards
// each of the two calls adds one entry with its name, and for QORGetEnv the argument is checked
// too.
TEST_F(StandinFunctions, JournalRecordsHostCallsInOrderWhenEnabled) {
  QORGetEnv("BEFORE");
  EXPECT_TRUE(control::Journal().empty());
  control::EnableJournal(true);
  QORGetEnv("TALVEXATTRIBUTECORRESPONDENCE");
  QORVrdDevFlags::SupportDLName();
  const auto journal = control::Journal();
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].call, "QORGetEnv");
  EXPECT_EQ(journal[0].args, std::vector<std::string>{"TALVEXATTRIBUTECORRESPONDENCE"});
  EXPECT_EQ(journal[1].call, "QORVrdDevFlags::SupportDLName");
}

// What QORGetEnv gives is the variable as it stands, whatever its size: a long name, a
// long non-ASCII value, and more values than the host keeps in its own room (on
// Windows 1 MiB; what does not fit is kept on the heap). On Windows a text once given
// stays as it was read, even after the variable changed and was read again.
TEST_F(StandinFunctions, EnvironmentGivesEveryValueAsItStands) {
  const std::string longName = "QORVRI_" + std::string(1500, 'N');
  std::string longValue;
  // 15000 characters of two bytes each make a value of 30000 bytes in UTF-8.
  for (int i = 0; i < 15000; ++i) longValue += "\xC3\xA4";  // ä
  ScopedEnv named(longName.c_str(), "named at length");
  ScopedEnv valued("QORVRI_LONG_VALUE", longValue.c_str());
  const char* text = QORGetEnv(longName.c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "named at length");
  text = QORGetEnv("QORVRI_LONG_VALUE");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), longValue);

  ScopedEnv changing("QORVRI_CHANGING", "first");
  // The bare pointer is kept across the changes below. Only the Windows part reads its text again,
  // since elsewhere a change of the variable may invalidate what was returned earlier.
  const char* first = QORGetEnv("QORVRI_CHANGING");
  ASSERT_NE(first, nullptr);
  // Sixty values of just over 30000 characters come to about 1.8 million, more than 1 MiB. The
  // round number in front makes each value different, so a text left from an earlier round would
  // be noticed.
  for (int round = 0; round < 60; ++round) {
    const std::string value = std::to_string(round) + std::string(30000, 'v');
    SetEnvironment("QORVRI_CHANGING", value.c_str());
    text = QORGetEnv("QORVRI_CHANGING");
    ASSERT_NE(text, nullptr) << "round " << round;
    ASSERT_EQ(std::string(text), value) << "round " << round;
  }
#if defined(_WIN32)
  EXPECT_STREQ(first, "first");
  SetEnvironment("QORVRI_CHANGING", "first");
  // Both sides are char pointers, so this compares addresses and not characters: a value seen
  // before must give the text already kept for it.
  EXPECT_EQ(QORGetEnv("QORVRI_CHANGING"), first) << "the same value gives the same text";
#endif
}

}  // namespace
