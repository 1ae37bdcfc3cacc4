// Finding the file of a shape representation: the search order, the path itself, the
// host's storage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Environment.h"
#include "HostTest.h"
#include "Journal.h"
#include "QORHostControl.h"
#include "QORVriIntServices.h"

namespace {

namespace control = qorhost::control;
namespace fs = std::filesystem;
using qorvri::test::CallNames;
using qorvri::test::CallsOf;
using qorvri::test::ScopedEnv;
using Args = std::vector<std::string>;

// Checks how the file of a shape representation is found. A search order that is neither null nor
// empty is handed to the host's FindDoc. Otherwise the path itself is taken if it is a regular
// file. When that first step fails, the host's storage is asked, and only its flag of 1 counts as
// found. The fixture removes the QORHOST_STORAGE variable for each test and restores it
// afterwards, so that the surrounding environment cannot supply a file. Tests that need a storage
// set the variable again or override the host function.
class FindShapeRepPath : public qorvri::test::HostTest {
 protected:
  ScopedEnv noStorage{"QORHOST_STORAGE", std::nullopt};
};

TEST_F(FindShapeRepPath, ARegularFileIsFoundWithoutSearching) {
  const std::string file = temp.Write("a.prt", "x");
  QORUnicodeString emptyOrder("");
  // A null pointer and an empty string both mean that there is no search order. The cast gives
  // both list elements the same type, without which the list's type could not be deduced.
  for (QORUnicodeString* order : {static_cast<QORUnicodeString*>(nullptr), &emptyOrder}) {
    SCOPED_TRACE(order == nullptr ? "no search order" : "search order \"\"");
    control::EnableJournal(true);
    control::ClearJournal();
    QORUnicodeString found("old");
    EXPECT_EQ(QORVriIntServices::FindShapeRepPath(file.c_str(), found, order), S_OK);
    EXPECT_STREQ(found.ConvertToChar(), file.c_str());
    // The file information alone settles it: neither FindDoc nor the storage is asked.
    EXPECT_EQ(CallNames(), Args{"QORGetFileInfo"});
    EXPECT_EQ(CallsOf("QORGetFileInfo")[0].args, Args{file});
  }
}

TEST_F(FindShapeRepPath, WithoutARegularFileTheStorageDecides) {
  fs::create_directories(temp.path() / "store");
  const std::string stored = temp.Write("store/b.prt", "x");
  const std::string missing = temp.File("b.prt");
  const std::string directory = temp.path().string();

  // The two paths fail for different reasons: nothing exists at the first, while the second exists
  // but is a directory.
  for (const std::string& path : {missing, directory}) {
    SCOPED_TRACE(path);
    control::EnableJournal(true);
    control::ClearJournal();
    QORUnicodeString found("old");
    EXPECT_EQ(QORVriIntServices::FindShapeRepPath(path.c_str(), found, nullptr), E_FAIL);
    // The output held the path while the storage was being asked, so it has to be emptied again on
    // failure.
    EXPECT_STREQ(found.ConvertToChar(), "");
    // The storage receives the path, the found path (the path so far) and a zero flag.
    const auto lookups = CallsOf("StorageToSearchOrder");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].args, (Args{path, path, "0"}));
  }

  // The entries are separated by semicolons. The first directory does not exist and must not end
  // the search, and the second holds "b.prt". This variable goes out of scope before the fixture's
  // own, so the values are put back in reverse order.
  ScopedEnv storage("QORHOST_STORAGE", temp.File("nowhere") + ";" + temp.File("store"));
  QORUnicodeString found("old");
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(missing.c_str(), found, nullptr), S_OK);
  EXPECT_EQ(fs::path(found.ConvertToChar()), fs::path(stored));
}

// The override returns 0 and fills in a path for each flag, so neither of these may be taken as
// success. With flag 0 or 2 the path it supplied is discarded.
TEST_F(FindShapeRepPath, OnlyAFlagOfOneMeansFound) {
  for (const unsigned char flag : {0, 1, 2}) {
    SCOPED_TRACE(static_cast<int>(flag));
    control::OverrideStorageToSearchOrder(
        [flag](const std::string&, std::string& found, unsigned char& out) {
          found = "STORE\\a.prt";
          out = flag;
          return 0L;
        });
    QORUnicodeString found;
    const long result =
        QORVriIntServices::FindShapeRepPath(temp.File("a.prt").c_str(), found, nullptr);
    EXPECT_EQ(result, flag == 1 ? S_OK : E_FAIL);
    EXPECT_STREQ(found.ConvertToChar(), flag == 1 ? "STORE\\a.prt" : "");
  }
}

// The file type has to be compared as a whole, not tested for a single bit: 0xC000 & 0x8000 is not
// zero, although a socket is no regular file. In the last case the mode looks regular, but the
// code of -1 makes it count for nothing.
TEST_F(FindShapeRepPath, OnlyASuccessfulStatOfARegularFileCounts) {
  const struct {
    int code;
    unsigned mode;
    long result;
  } cases[] = {
      {0, 0x8000 | 0644, S_OK},    // regular file
      {0, 0x4000 | 0755, E_FAIL},  // directory
      {0, 0xC000 | 0644, E_FAIL},  // socket: its type bits hold 0x8000 too
      {-1, 0x8000, E_FAIL},        // the stat failed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    control::OverrideGetFileInfo([&c](const std::string&, unsigned& mode) {
      mode = c.mode;
      return c.code;
    });
    QORUnicodeString found;
    EXPECT_EQ(QORVriIntServices::FindShapeRepPath("a.prt", found, nullptr), c.result);
    EXPECT_STREQ(found.ConvertToChar(), c.result == S_OK ? "a.prt" : "");
  }
}

TEST_F(FindShapeRepPath, ASearchOrderIsSearchedInsteadOfThePath) {
  fs::create_directories(temp.path() / "one");
  fs::create_directories(temp.path() / "two");
  const std::string inTwo = temp.Write("two/a.prt", "x");
  // The path itself is a regular file too, so a result in "two" shows that the order was used in
  // its place.
  const std::string path = temp.Write("a.prt", "x");
  QORUnicodeString order((temp.File("one") + ";" + temp.File("two")).c_str());
  control::EnableJournal(true);

  QORUnicodeString found("old");
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(path.c_str(), found, &order), S_OK);
  EXPECT_EQ(fs::path(found.ConvertToChar()), fs::path(inTwo));
  EXPECT_EQ(CallNames(), Args{"FindDoc"});
  // FindDoc receives the order, the output, which already holds the path, and the path itself.
  EXPECT_EQ(CallsOf("FindDoc")[0].args, (Args{order.ConvertToChar(), path, path}));

  // Not in the order: the storage is next, never the path itself, although it exists.
  QORUnicodeString elsewhere(temp.File("one").c_str());
  control::ClearJournal();
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(path.c_str(), found, &elsewhere), E_FAIL);
  EXPECT_STREQ(found.ConvertToChar(), "");
  // No QORGetFileInfo appears, so the path is not even examined once an order is given.
  EXPECT_EQ(CallNames(), (Args{"FindDoc", "StorageToSearchOrder"}));
}

// A negative code from FindDoc leads on to the storage. If the storage has no file either, that
// code is returned and FindDoc's path is dropped. A storage hit replaces both the code and the
// path.
TEST_F(FindShapeRepPath, FindDocsOwnResultIsReturned) {
  // The cast through int32_t keeps this code negative where long has 64 bits. Otherwise it would
  // count as a success.
  const long denied = static_cast<int32_t>(0x80070005);
  const struct {
    long findDoc;
    unsigned char storageFlag;
    long result;
    const char* found;
  } cases[] = {
      {S_OK, 0, S_OK, "FOUND\\a.prt"},
      {5, 0, 5, "FOUND\\a.prt"},          // a non-negative code other than S_OK
      {denied, 0, denied, ""},            // its failure code, not E_FAIL
      {denied, 1, S_OK, "STORE\\a.prt"},  // unless the storage has it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.findDoc);
    control::OverrideFindDoc([&c](const std::string&, std::string& found, const std::string&) {
      found = "FOUND\\a.prt";
      return c.findDoc;
    });
    control::OverrideStorageToSearchOrder(
        [&c](const std::string&, std::string& found, unsigned char& flag) {
          found = "STORE\\a.prt";
          flag = c.storageFlag;
          return 0L;
        });
    QORUnicodeString order("ORDER");
    QORUnicodeString found;
    EXPECT_EQ(QORVriIntServices::FindShapeRepPath("a.prt", found, &order), c.result);
    EXPECT_STREQ(found.ConvertToChar(), c.found);
  }
}

TEST_F(FindShapeRepPath, TheFoundPathMayBeThePathOrTheOrder) {
  Args seen;
  control::OverrideFindDoc(
      [&seen](const std::string& order, std::string& found, const std::string& path) {
        seen = {order, found, path};
        // Emptying the output also empties the caller's path when both are one string. The storage
        // must still receive "a.prt", so the path has to be kept apart from the output.
        found = "";
        return static_cast<long>(E_FAIL);
      });
  control::OverrideStorageToSearchOrder(
      [&seen](const std::string& path, std::string&, unsigned char&) {
        seen.push_back(path);
        return static_cast<long>(E_FAIL);
      });
  QORUnicodeString both("a.prt");
  QORUnicodeString order("ORDER");
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath(both, both, &order), E_FAIL);
  // The first three entries are FindDoc's order, output and path, and the fourth is the path that
  // the storage received afterwards.
  EXPECT_EQ(seen, (Args{"ORDER", "a.prt", "a.prt", "a.prt"}));
  EXPECT_STREQ(both.ConvertToChar(), "");

  QORUnicodeString orderAndFound("ORDER");
  // The output receives "b.prt" before FindDoc is called, which would overwrite the order if it
  // were read from the shared string only then. FindDoc must still see "ORDER".
  EXPECT_EQ(QORVriIntServices::FindShapeRepPath("b.prt", orderAndFound, &orderAndFound), E_FAIL);
  EXPECT_EQ(seen, (Args{"ORDER", "b.prt", "b.prt", "b.prt"}));
}

}  // namespace
