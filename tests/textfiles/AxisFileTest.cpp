// The axis-system file reader: records, statuses, outputs after failures, number
// conversion and the numeric locale. What the name switch does over a process is in
// FirstUseTest.cpp; nothing here depends on how it was decided.
#include <gmock/gmock.h>

#include <clocale>
#if !defined(_WIN32)
#  include <locale.h>
#endif
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Environment.h"
#include "HostLists.h"
#include "HostTest.h"
#include "QORMisc.h"

namespace {

using qorvri::test::ListOf;
using qorvri::test::TextsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace control = qorhost::control;

using Record = std::vector<double>;

// The records of a call, released as the caller must.
std::vector<Record> TakeRecords(int count, QORRawCollPV& axes) {
  std::vector<Record> out;
  for (int i = 1; i <= count; ++i) {
    const double* r = static_cast<const double*>(axes[i]);
    out.emplace_back(r, r + 12);
    delete[] static_cast<const double*>(axes[i]);
  }
  axes.RemoveAll();
  return out;
}

const Record kOneToTwelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const std::string kTwelve = "1 2 3 4 5 6 7 8 9 10 11 12";

class AxisFileTest : public qorvri::test::HostTest {
 protected:
  // Reads bytes as an axis file; the outputs held something before the call.
  int Read(const std::string& bytes) { return ReadPath(temp.Write("axis.txt", bytes)); }
  int ReadPath(const std::string& path) {
    count = 99;
    static double stale[12];
    axes.Append(stale);
    names = ListOf({"from before"});
    const int status = QORMisc::GetAxis(QORUnicodeString(path.c_str()), count, axes, &names);
    EXPECT_EQ(count, axes.Size());
    records = TakeRecords(count, axes);
    return status;
  }
  int count = 0;
  QORRawCollPV axes;
  QORListValQORUnicodeString names;
  std::vector<Record> records;
};

// A line of n bytes, its line feed included, that the reader skips outside an axis: it
// moves what follows it to where the line reader's 8 KiB read blocks meet.
std::string Pad(size_t n) { return std::string(n - 1, 'x') + "\n"; }
constexpr size_t kBlock = 8192;
const std::string kAxis = "**axis\n";

TEST_F(AxisFileTest, NumbersAcrossWhiteSpaceAndLinesGiveTheSameRecord) {
  // In the line of twelve numbers "10" starts at byte 18 and "12" at byte 24.
  const std::string layouts[] = {
      Pad(kBlock - kAxis.size() - 19) + kAxis + kTwelve + "\n**endaxis\n",  // "10" across
      Pad(kBlock - kAxis.size() - 25) + kAxis + kTwelve + "\n**endaxis\n",  // "12" across
      // The twelfth number ends the first block; its line feed begins the next one.
      Pad(kBlock - kAxis.size() - 26) + kAxis + kTwelve + "\n**endaxis\n",
      // Its carriage return is the first block's last byte.
      Pad(kBlock - 8 - 27) + "**axis\r\n" + kTwelve + "\r\n**endaxis\r\n",
      "**axis\n" + kTwelve + "\n**endaxis\n",
      "**axis\n1 2 3 4\n5 6 7 8\n9 10 11 12\n**endaxis\n",
      "**axis\n\n1\n\n2 3\t4\n \n5 6 7 8\n\n\n9\t10\v11\f12\n**endaxis",
      "**axis\r\n1 2 3 4\r\n5 6 7 8\r\n9 10 11 12\r\n**endaxis\r\n",
      "other\n\n**axis\n  1 2 3 4 5 6 7 8 9 10 11 12\n**endaxis\n\n\nmore\n",
  };
  for (const auto& bytes : layouts) {
    EXPECT_EQ(Read(bytes), 0) << bytes;
    EXPECT_THAT(records, ElementsAre(kOneToTwelve)) << bytes;
  }
}

TEST_F(AxisFileTest, AxesInFileOrder) {
  EXPECT_EQ(Read("**axis\n" + kTwelve + "\n**endaxis\n\n**axis\n" +
                 "-1 -2 -3 -4 -5 -6 -7 -8 -9 -10 -11 -12\n**endaxis\n"),
            0);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], kOneToTwelve);
  EXPECT_EQ(records[1][11], -12);
}

TEST_F(AxisFileTest, FilesWithoutAxes) {
  for (const std::string& bytes :
       std::vector<std::string>{"", "\n\n", "some\nother lines\n**Axis\n", std::string(300, 'x')}) {
    EXPECT_EQ(Read(bytes), 0) << bytes;
    EXPECT_THAT(records, IsEmpty());
  }
}

TEST_F(AxisFileTest, FormatErrorsReleaseEveryRecord) {
  const std::string axis = "**axis\n" + kTwelve + "\n**endaxis\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a blank after the twelfth number", "**axis\n" + kTwelve + " \n**endaxis\n"},
      {"a thirteenth number on the line", "**axis\n" + kTwelve + " 13\n**endaxis\n"},
      {"a thirteenth number on its own line", "**axis\n" + kTwelve + "\n13\n**endaxis\n"},
      {"an empty line before the end marker", "**axis\n" + kTwelve + "\n\n**endaxis\n"},
      {"a line with a capital N inside", "**axis\n" + kTwelve + "\nName\tx\n**endaxis\n"},
      {"an axis inside an axis", "**axis\n" + kTwelve + "\n**axis\n" + kTwelve + "\n**endaxis\n"},
      {"an end marker first", "**endaxis\n" + axis},
      {"the end after the numbers", "**axis\n" + kTwelve + "\n"},
      {"the end after the numbers, no line feed", "**axis\n" + kTwelve},
      {"the end among the numbers", "**axis\n1 2 3 4 5 6 7 8 9 10 11\n"},
      {"a marker among the numbers", "**axis\n1 2 3 4 5 6\n**endaxis\n"},
      {"a token of 32 characters",
       "**axis\n" + std::string(32, '1') + " 2 3 4 5 6 7 8 9 10 11 12\n**endaxis\n"},
      {"an over-long line inside",
       "**axis\n" + kTwelve + "\nname\t" + std::string(130, 'n') + "\n**endaxis\n"},
  };
  for (const auto& c : cases) {
    // A good axis first, so that there is a record to release.
    EXPECT_EQ(Read(axis + c.bytes), 3) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    EXPECT_THAT(records, IsEmpty()) << c.what;
  }
}

TEST_F(AxisFileTest, LinesOutsideTheFormatEndTheCall) {
  // A token of 31 characters is a number; an over-long line outside an axis is ignored,
  // and never split into a piece that would pass for a marker.
  EXPECT_EQ(Read("**axis\n" + std::string(31, '1') + " 2 3 4 5 6 7 8 9 10 11 12\n**endaxis\n"), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][0], 1111111111111111111111111111111.0);
  EXPECT_EQ(Read(std::string(127, 'x') + "**endaxis\n"), 0);
  EXPECT_EQ(Read(std::string(127, 'x') + "**axis\n"), 0);
}

TEST_F(AxisFileTest, TokensConvertToTheirLeadingDecimalNumber) {
  EXPECT_EQ(Read("**axis\n1,5 1e 2.5e1 5ex -3 +4 .5 abc 1e400 0x10 inf -\n**endaxis\n"), 0);
  ASSERT_EQ(records.size(), 1u);
  const Record& r = records[0];
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 1);
  EXPECT_EQ(r[2], 25);
  EXPECT_EQ(r[3], 5);
  EXPECT_EQ(r[4], -3);
  EXPECT_EQ(r[5], 4);
  EXPECT_EQ(r[6], 0.5);
  EXPECT_TRUE(std::isnan(r[7]));
  EXPECT_EQ(r[8], std::numeric_limits<double>::infinity());
  EXPECT_EQ(r[9], 0);
  EXPECT_TRUE(std::isnan(r[10]));
  EXPECT_TRUE(std::isnan(r[11]));
}

TEST_F(AxisFileTest, PathsThatGiveNoFile) {
  // An empty host-string path touches nothing.
  count = 7;
  static double stale[12];
  axes.Append(stale);
  names = ListOf({"kept"});
  EXPECT_EQ(QORMisc::GetAxis(QORUnicodeString(""), count, axes, &names), 1);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(axes.Size(), 1);
  EXPECT_THAT(TextsOf(names), ElementsAre("kept"));

  // A null narrow path empties the outputs.
  EXPECT_EQ(QORMisc::GetAxis(static_cast<const char*>(nullptr), count, axes, &names), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(axes.Size(), 0);
  EXPECT_THAT(TextsOf(names), IsEmpty());

  EXPECT_EQ(ReadPath(temp.File("missing.txt")), 2);
  EXPECT_EQ(count, 0);
  EXPECT_THAT(TextsOf(names), IsEmpty());

  // A directory: 2 with the outputs as for a file that cannot be opened, and no hang.
  EXPECT_EQ(ReadPath(temp.path().string()), 2);
  EXPECT_EQ(count, 0);
  EXPECT_THAT(TextsOf(names), IsEmpty());

  // Without a names list.
  EXPECT_EQ(QORMisc::GetAxis(temp.Write("a.txt", "**axis\n" + kTwelve + "\n**endaxis\n").c_str(),
                             count, axes, nullptr),
            0);
  EXPECT_EQ(TakeRecords(count, axes), std::vector<Record>{kOneToTwelve});
}

TEST_F(AxisFileTest, ReadsTheResolvedPath) {
  temp.Write("axis.txt", "**axis\n" + kTwelve + "\n**endaxis\n");
  control::DefineDLName("AXISDIR", temp.path().string());
  control::SetSupportDLName(1);
  EXPECT_EQ(ReadPath("AXISDIR\\axis.txt"), 0);
  EXPECT_THAT(records, ElementsAre(kOneToTwelve));
  control::SetSupportDLName(0);
  EXPECT_EQ(ReadPath("AXISDIR\\axis.txt"), 2);
}

// Runs the reader while the process's numeric locale uses a comma as its decimal
// separator, and checks that the locale is the same after every call.
class AxisLocaleTest : public AxisFileTest {
 protected:
  static void SetUpTestSuite() {
#if defined(_WIN32)
    if (std::setlocale(LC_NUMERIC, "German") != nullptr) comma = "German";
#else
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
      if (std::setlocale(LC_NUMERIC, name) != nullptr) {
        comma = name;
        break;
      }
    if (comma.empty()) GenerateLocale();
#endif
    std::setlocale(LC_NUMERIC, "C");
  }
  static void TearDownTestSuite() {
    std::setlocale(LC_NUMERIC, "C");
    locpath.reset();
    generated.reset();
  }

  void SetUp() override {
    AxisFileTest::SetUp();
    if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma could be had";
    ASSERT_NE(std::setlocale(LC_NUMERIC, comma.c_str()), nullptr);
    former = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
  }
  void TearDown() override {
    std::setlocale(LC_NUMERIC, "C");
    AxisFileTest::TearDown();
  }

  void ExpectLocaleKept(const char* what) {
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), former) << what;
    EXPECT_EQ(*std::localeconv()->decimal_point, ',') << what;
  }

#if !defined(_WIN32)
  // Builds de_DE.UTF-8 from the system's locale sources into a directory of the test's
  // own, found through LOCPATH.
  static void GenerateLocale() {
    generated = std::make_unique<qorvri::test::TempDir>();
    const std::string command =
        "localedef -i de_DE -f UTF-8 \"" + generated->File("de_DE.UTF-8") + "\" >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    locpath =
        std::make_unique<qorvri::test::ScopedEnv>("LOCPATH", generated->path().string().c_str());
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) comma = "de_DE.UTF-8";
  }
#endif

  static inline std::string comma;
  static inline std::unique_ptr<qorvri::test::TempDir> generated;
  static inline std::unique_ptr<qorvri::test::ScopedEnv> locpath;
  std::string former;
};

TEST_F(AxisLocaleTest, NumbersUseADotAndTheLocaleIsPutBack) {
  EXPECT_EQ(Read("**axis\n1,5 1e 2.5e1 0.25 5 6 7 8 9 10 11 12\n**endaxis\n"), 0);
  ExpectLocaleKept("after a good file");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][0], 1);
  EXPECT_EQ(records[0][1], 1);
  EXPECT_EQ(records[0][2], 25);
  EXPECT_EQ(records[0][3], 0.25);

  EXPECT_EQ(Read("**axis\n1 2\n"), 3);
  ExpectLocaleKept("after a format error");
  EXPECT_EQ(ReadPath(temp.path().string()), 2);
  ExpectLocaleKept("after a directory");
  EXPECT_EQ(ReadPath(temp.File("missing.txt")), 2);
  ExpectLocaleKept("after a missing file");
}

// A thread that keeps a locale of its own, apart from the process's, has that same
// setting back after every call, and the process's locale is never touched.
TEST_F(AxisLocaleTest, AThreadsOwnLocaleIsPutBack) {
  std::setlocale(LC_NUMERIC, "C");  // the process's own: a dot
#if defined(_WIN32)
  // msvcrt.dll, which MinGW builds use, has no per-thread locale (the reader then
  // leaves the locale alone); the C runtimes the host is built with have one.
  const int mode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  if (mode == -1) GTEST_SKIP() << "this C runtime has no per-thread locale";
  ASSERT_NE(std::setlocale(LC_NUMERIC, comma.c_str()), nullptr);  // this thread's alone
  auto expectOwn = [&](const char* what) {
    EXPECT_EQ(_configthreadlocale(0), _ENABLE_PER_THREAD_LOCALE) << what;
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), former) << what;
    EXPECT_EQ(*std::localeconv()->decimal_point, ',') << what;
  };
#else
  // glibc's newlocale loses a copy of LOCPATH's list on every call; the suite's leak
  // check would take that for the library's.
  if (std::getenv("LOCPATH") != nullptr) GTEST_SKIP() << "the comma locale comes through LOCPATH";
  const locale_t own = newlocale(LC_ALL_MASK, comma.c_str(), static_cast<locale_t>(0));
  ASSERT_NE(own, static_cast<locale_t>(0));
  const locale_t process = uselocale(own);
  auto expectOwn = [&](const char* what) {
    EXPECT_EQ(uselocale(static_cast<locale_t>(0)), own) << what;
    EXPECT_EQ(*std::localeconv()->decimal_point, ',') << what;
  };
#endif
  EXPECT_EQ(Read("**axis\n1,5 2.5 3 4 5 6 7 8 9 10 11 12\n**endaxis\n"), 0);
  expectOwn("after a good file");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][1], 2.5);
  EXPECT_EQ(Read("**axis\n1 2\n"), 3);
  expectOwn("after a format error");
  EXPECT_EQ(ReadPath(temp.File("missing.txt")), 2);
  expectOwn("after a missing file");
#if defined(_WIN32)
  _configthreadlocale(mode);
#else
  uselocale(process);
  freelocale(own);
#endif
  EXPECT_EQ(*std::localeconv()->decimal_point, '.') << "the process's locale";
}

}  // namespace
