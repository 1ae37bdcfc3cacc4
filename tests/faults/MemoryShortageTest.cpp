// The correspondence load under a memory shortage that lasts: every block larger than
// a lookup needs fails, so the table cannot be built while the lookups themselves work.
// The retry of such a load is bounded: many lookups read the file a few times, and the
// table is loaded soon after the shortage ends. Each test in a process of its own (the
// table is the process's); the reads are counted by an observer on the host's path
// resolution, which every load passes through once before it opens the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Environment.h"
#include "FailingHeap.h"
#include "FreshProcess.h"
#include "QORHostControl.h"
#include "QORMisc.h"

namespace {

using qorvri::test::ScopedEnv;
namespace heap = qorvri::test::heap;
namespace control = qorhost::control;

using MemoryShortage = qorvri::test::FreshProcessTest;

std::string Lookup(const char* name) {
  QORUnicodeString in(name);
  QORUnicodeString out;
  QORMisc::QORGetNameCorrespondence(in, out);
  return out.ConvertToChar();
}

// Ends the shortage however the test ends.
struct Shortage {
  explicit Shortage(std::size_t largest) { heap::SetLargestAllowed(largest); }
  ~Shortage() { heap::SetLargestAllowed(0); }
  Shortage(const Shortage&) = delete;
  Shortage& operator=(const Shortage&) = delete;
};

TEST_F(MemoryShortage, LookupsReadTheTableAFewTimesAndLoadItOnceMemoryIsBack) {
  if (!heap::ReachesLibraries())
    GTEST_SKIP() << "the program's operator new does not serve the library here (a tool "
                    "replaces the allocator): no shortage can be made";
  std::string text;
  char line[64];
  for (int i = 1; i <= 20000; ++i) {
    std::snprintf(line, sizeof line, "key-%05d\tTarget %05d\n", i, i);
    text += line;
  }
  const std::string path = temp.Write("names.txt", text);
  ScopedEnv variable("TALVEXATTRIBUTECORRESPONDENCE", path);
  // Each load resolves the variable's path through the host once, then reads the file.
  control::SetSupportDLName(1);
  int reads = 0;
  control::OverrideGetRealPath([&](const std::string& resolved) -> std::optional<std::string> {
    if (resolved == path) ++reads;
    return resolved;
  });

  {
    // A table of 20,000 entries needs blocks far larger than this; a lookup does not.
    const Shortage shortage(16 << 10);
    for (int i = 0; i < 50; ++i)
      ASSERT_EQ(Lookup("assembly\\key-00001"), "key-00001") << "lookup " << i + 1;
  }
  EXPECT_GE(reads, 2) << "a load that failed for want of memory is tried again";
  EXPECT_LE(reads, 7) << "50 lookups read the table " << reads << " times";

  // Memory is back: a later lookup loads the table, within the longest wait.
  int waited = 0;
  while (Lookup("assembly\\key-00001") != "Target 00001" && waited < 1000) ++waited;
  EXPECT_LT(waited, 256) << "lookups before the table was loaded";
  const int loaded = reads;
  EXPECT_EQ(Lookup("KEY-20000"), "Target 20000");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Lookup("key-00002"), "Target 00002");
  EXPECT_EQ(reads, loaded) << "a loaded table is not read again";
}

}  // namespace
