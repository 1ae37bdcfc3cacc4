// Every service of the library used from eight threads at once: the name lookup (first
// use and warm), the process-wide store, the axis reader beside a thread that formats
// numbers in a comma-decimal locale, the axis name switch, the external properties
// writer and the readers with DL names on. Each checks the results as well; the tsan
// preset runs the same tests for data races. Every test runs in a process of its own:
// CTest starts one per test, and run by hand without a filter, the executable starts
// itself once per test.
#include <gmock/gmock.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Environment.h"
#include "FreshProcess.h"
#include "QORHostFiles.h"
#include "QORMisc.h"
#include "QORStoreCurrentCompInfo.h"
#include "TempDir.h"

namespace {

using qorvri::test::ReadFile;
using qorvri::test::SetEnvironment;
using qorvri::test::TempDir;
namespace control = qorhost::control;

constexpr int kThreads = 8;

#if defined(_WIN32)
const std::string kEol = "\r\n";
#else
const std::string kEol = "\n";
#endif

// Runs body(thread) on kThreads threads that all start at the same moment; the first
// mismatch each thread reports (an empty string for none) comes back in thread order.
// Worker threads never use the test framework's assertions themselves.
std::vector<std::string> OnThreads(const std::function<std::string(int)>& body,
                                   int threads = kThreads) {
  std::atomic<int> waiting{threads};
  std::vector<std::string> failures(threads);
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      failures[t] = body(t);
    });
  for (std::thread& thread : pool) thread.join();
  return failures;
}

void ExpectNoFailure(const std::vector<std::string>& failures) {
  for (size_t t = 0; t < failures.size(); ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
}

// A fresh process with the stand-in at its load state and the library's settings cleared.
class Concurrent : public qorvri::test::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    for (const char* name : {"QORHOST_TEMP_DIRECTORY", "QORHOST_SUPPORT_DLNAME", "QORHOST_DLNAMES",
                             "QORHOST_TRACE", "QORHOST_LOCK_PART", "QORHOST_TRANSLATOR_MODE",
                             "QORHOST_STORAGE", "TALVEXATTRIBUTECORRESPONDENCE", "QORTemp"})
      SetEnvironment(name, nullptr);
  }
  void TearDown() override {
    SetEnvironment("TALVEXATTRIBUTECORRESPONDENCE", nullptr);
    FreshProcessTest::TearDown();
  }
};

// ---- name lookups: the first call of the process on every thread, then warm ----

TEST_F(Concurrent, NameLookupsLoadTheTableOnceAndAnswerRightOnEveryThread) {
  constexpr int kKeys = 300;
  std::string table;
  for (int k = 0; k < kKeys; ++k)
    table += "key" + std::to_string(k) + "\tTarget " + std::to_string(k) + "\n";
  SetEnvironment("TALVEXATTRIBUTECORRESPONDENCE", temp.Write("names.txt", table).c_str());
  control::EnableJournal(true);

  // Every thread's first lookup is the first of the process; then each goes on warm.
  const auto failures = OnThreads([](int t) -> std::string {
    for (int round = 0; round < 600; ++round) {
      const int k = (round * 7 + t * 31) % (kKeys + 20);  // a few names without an entry
      const std::string base = (round % 2 ? "KEY" : "Key") + std::to_string(k);
      QORUnicodeString name(("dir\\sub\\" + base).c_str());
      QORUnicodeString output("from before");
      QORMisc::QORGetNameCorrespondence(name, output);
      const std::string want = k < kKeys ? "Target " + std::to_string(k) : base;
      if (want != output.ConvertToChar())
        return base + " gave \"" + output.ConvertToChar() + "\" for \"" + want + "\"";
    }
    return "";
  });
  ExpectNoFailure(failures);

  int reads = 0;
  for (const auto& entry : control::Journal())
    if (entry.call == "QORGetEnv" &&
        entry.args == std::vector<std::string>{"TALVEXATTRIBUTECORRESPONDENCE"})
      ++reads;
  EXPECT_EQ(reads, 1) << "the table is loaded once in the life of the process";
}

// ---- the host's environment lookup ----

// The text QORGetEnv gives one thread is never changed under it by another thread's
// read of the same variable, even while the variable changes. On Windows the host
// keeps the narrow text it hands out (the variable is read in UTF-16), which is where
// threads could meet; elsewhere it is the C runtime's own environment and nothing is
// kept, and the variable is left alone there because setenv beside getenv is a race
// of the C runtime itself.
TEST_F(Concurrent, EnvironmentTextStaysAsReadWhileOtherThreadsReadIt) {
  const char* const kName = "QORVRI_RACED_VARIABLE";
  const std::string longValue(300, 'L');
  const std::string shortValue(20, 's');
  SetEnvironment(kName, longValue);
  std::atomic<int> readersLeft{kThreads - 1};
  const auto failures = OnThreads([&](int t) -> std::string {
    if (t == 0) {
#if defined(_WIN32)
      for (int round = 0; readersLeft.load() > 0; ++round)
        SetEnvironment(kName, round % 2 ? longValue : shortValue);
#endif
      return "";
    }
    std::string failure;
    for (int round = 0; round < 3000 && failure.empty(); ++round) {
      const char* text = QORGetEnv(kName);
      if (text == nullptr) {
        failure = "the variable read as unset";
        break;
      }
      const std::string first = text;
      if (first != longValue && first != shortValue) failure = "read \"" + first + "\"";
      std::this_thread::yield();
      if (failure.empty() && first != text)
        failure = "the text read changed under the thread to \"" + std::string(text) + "\"";
    }
    readersLeft.fetch_sub(1);
    return failure;
  });
  ExpectNoFailure(failures);
  SetEnvironment(kName, std::nullopt);
}

// ---- the process-wide store ----

TEST_F(Concurrent, GetInstanceAndReleaseKeepOneStore) {
  // The first GetInstance of the process on every thread at once: one store for all.
  std::vector<QORStoreCurrentCompInfo*> first(kThreads, nullptr);
  ExpectNoFailure(OnThreads([&](int t) -> std::string {
    first[t] = QORStoreCurrentCompInfo::GetInstance();
    return first[t] != nullptr ? "" : "no store";
  }));
  ASSERT_NE(first[0], nullptr);
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(first[t], first[0]) << "thread " << t;
  EXPECT_EQ(first[0]->GetRefCount(), kThreads);
  ASSERT_EQ(first[0]->SetCurrentPath("shared"), S_OK);
  for (QORStoreCurrentCompInfo* store : first)
    if (store != nullptr && store == first[0]) store->Release();

  // Stores come and go as the last reference is released, while other threads ask for
  // one: each caller gets a live store, and all callers that hold a reference at the
  // same time hold the same one.
  QORStoreCurrentCompInfo* held = QORStoreCurrentCompInfo::GetInstance();
  ASSERT_NE(held, nullptr);
  ExpectNoFailure(OnThreads([held](int) -> std::string {
    for (int round = 0; round < 3000; ++round) {
      QORStoreCurrentCompInfo* store = QORStoreCurrentCompInfo::GetInstance();
      if (store == nullptr) return "no store";
      if (store != held) return "a second store while one is held";
      store->Release();
    }
    return "";
  }));
  EXPECT_EQ(held->GetRefCount(), 1);
  QORUnicodeString path;
  EXPECT_EQ(held->GetCurrentPath(path), E_FAIL) << "a new store after the first went away";
  held->Release();

  // Now nobody holds one: threads create and destroy stores over and over, and each
  // caller's store stays alive until it releases it.
  ExpectNoFailure(OnThreads([](int) -> std::string {
    for (int round = 0; round < 3000; ++round) {
      QORStoreCurrentCompInfo* store = QORStoreCurrentCompInfo::GetInstance();
      if (store == nullptr) return "no store";
      if (!store->IsAKindOf("QORStoreCurrentCompInfo")) return "a store that is going away";
      store->Release();
    }
    return "";
  }));
  QORStoreCurrentCompInfo* last = QORStoreCurrentCompInfo::GetInstance();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetRefCount(), 1) << "every reference handed out was released";
  last->Release();
}

// ---- the axis reader ----

const std::string kTwelve = "1 2.5 -3 4e1 5 6 7 8 9 10 11 0.125";

// True when every one of the twelve numbers of record is that of kTwelve plus offset.
bool IsRecord(const double* record, double offset) {
  const double want[12] = {1, 2.5, -3, 40, 5, 6, 7, 8, 9, 10, 11, 0.125};
  for (int i = 0; i < 12; ++i)
    if (record[i] != want[i] + (i == 0 ? offset : 0)) return false;
  return true;
}

// Reads path; the mismatch, or "" when count records of kTwelve (the first number of
// record r raised by r) and the names came back with status 0.
std::string ReadAxes(const char* path, int records, const std::vector<std::string>& names) {
  int count = -1;
  QORRawCollPV axes;
  QORListValQORUnicodeString got;
  const int status = QORMisc::GetAxis(path, count, axes, &got);
  std::string failure;
  if (status != 0) failure = "status " + std::to_string(status);
  if (failure.empty() && count != records) failure = "count " + std::to_string(count);
  for (int i = 1; failure.empty() && i <= count; ++i)
    if (!IsRecord(static_cast<double*>(axes[i]), i - 1)) failure = "record " + std::to_string(i);
  if (failure.empty() && got.Size() != static_cast<int>(names.size()))
    failure = std::to_string(got.Size()) + " names";
  for (int i = 1; failure.empty() && i <= got.Size(); ++i)
    if (names[i - 1] != got[i].ConvertToChar()) failure = "name " + std::to_string(i);
  for (int i = 1; i <= count; ++i) delete[] static_cast<double*>(axes[i]);
  return failure;
}

std::string AxisFile(int records, bool nameFirst) {
  std::string bytes;
  for (int r = 0; r < records; ++r) {
    std::string numbers = kTwelve;
    numbers.replace(0, 1, std::to_string(1 + r));
    bytes += "**axis\n" + numbers + "\n";
    bytes += nameFirst ? "name\taxis " + std::to_string(r) + "\n**endaxis\n"
                       : "**endaxis\nname\taxis " + std::to_string(r) + "\n";
  }
  return bytes;
}

// A locale with a decimal comma, for the whole process; "" when none can be had.
class CommaLocale {
 public:
  CommaLocale() {
#if defined(_WIN32)
    for (const char* name : {"German", "French"})
#else
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
#endif
      if (Try(name)) return;
#if !defined(_WIN32)
    // Built from the system's locale sources into a folder of the test's own.
    _generated = std::make_unique<TempDir>();
    const std::string command =
        "localedef -i de_DE -f UTF-8 \"" + _generated->File("de_DE.UTF-8") + "\" >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    SetEnvironment("LOCPATH", _generated->path().string().c_str());
    if (!Try("de_DE.UTF-8")) SetEnvironment("LOCPATH", nullptr);
#endif
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    if (_generated) SetEnvironment("LOCPATH", nullptr);
  }
  const std::string& name() const { return _name; }

 private:
  bool Try(const char* name) {
    if (std::setlocale(LC_NUMERIC, name) == nullptr) return false;
    if (*std::localeconv()->decimal_point != ',') {
      std::setlocale(LC_NUMERIC, "C");
      return false;
    }
    _name = std::setlocale(LC_NUMERIC, nullptr);
    return true;
  }
  std::string _name;
  std::unique_ptr<TempDir> _generated;
};

TEST_F(Concurrent, AxisReadsLeaveACommaDecimalThreadAlone) {
  CommaLocale comma;
  if (comma.name().empty()) GTEST_SKIP() << "no locale with a decimal comma could be had";
  const std::string file = temp.Write("axes.txt", AxisFile(3, true));

  // One thread of the host formats 1.5 while the others read axis files: it is to see
  // its own locale in every try, and every read gives the right numbers.
  std::atomic<bool> reading{true};
  std::atomic<int> readers{kThreads - 1};
  int tries = 0;
  const auto failures = OnThreads([&](int t) -> std::string {
    if (t == 0) {
      std::string failure;
      while (reading.load() || tries < 2000) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        ++tries;
        if (failure.empty() && std::string(text) != "1,5")
          failure = "formatted \"" + std::string(text) + "\" in try " + std::to_string(tries);
      }
      return failure;
    }
    std::string failure;
    for (int round = 0; round < 150 && failure.empty(); ++round)
      failure = ReadAxes(file.c_str(), 3, {"axis 0", "axis 1", "axis 2"});
    if (readers.fetch_sub(1) == 1) reading.store(false);
    return failure;
  });
  ExpectNoFailure(failures);
  EXPECT_GE(tries, 2000);
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), comma.name());
}

TEST_F(Concurrent, TheAxisNameSwitchIsDecidedOnceForAllThreads) {
  // Half the threads meet a name line first, half an "**endaxis": whichever comes first
  // decides for every call, the ones running at that moment included.
  const std::string namesFirst = temp.Write("names-first.txt", AxisFile(2, true));
  const std::string endFirst = temp.Write("end-first.txt", AxisFile(2, false));
  struct Seen {
    bool names[2] = {false, false};  // [file]: some call of it returned names
    bool none[2] = {false, false};   // [file]: some call of it returned none
    std::string failure;
  };
  std::vector<Seen> seen(kThreads);
  OnThreads([&](int t) -> std::string {
    const int which = t % 2;
    const std::string& path = which == 0 ? namesFirst : endFirst;
    for (int round = 0; round < 100; ++round) {
      int count = -1;
      QORRawCollPV axes;
      QORListValQORUnicodeString names;
      const int status = QORMisc::GetAxis(path.c_str(), count, axes, &names);
      for (int i = 1; i <= count; ++i) delete[] static_cast<double*>(axes[i]);
      if (status != 0 || count != 2) {
        seen[t].failure = "status " + std::to_string(status) + ", count " + std::to_string(count);
        break;
      }
      if (names.Size() == 2)
        seen[t].names[which] = true;
      else if (names.Size() == 0)
        seen[t].none[which] = true;
      else
        seen[t].failure = std::to_string(names.Size()) + " names";
    }
    return "";
  });
  // The decision as a later call sees it.
  const bool on = ReadAxes(namesFirst.c_str(), 2, {"axis 0", "axis 1"}).empty();
  if (!on) {
    EXPECT_EQ(ReadAxes(namesFirst.c_str(), 2, {}), "");
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(seen[t].failure, "") << "thread " << t;
    for (int which = 0; which < 2; ++which) {
      EXPECT_FALSE(on ? seen[t].none[which] : seen[t].names[which])
          << "thread " << t << " saw the switch " << (on ? "off" : "on")
          << " although it was decided " << (on ? "on" : "off");
    }
  }
}

// ---- the external properties writer ----

TEST_F(Concurrent, ExternalPropertiesWritesAreEachWhole) {
  control::SetTempDirectory(temp.path().string());
  control::SetTraceActive(true);
  control::CaptureTrace(true);
  // Thread t writes t + 1 pairs of its own; after each round of writes from all threads
  // at once, the file is exactly what one of them wrote.
  std::vector<std::string> contents(kThreads);
  std::vector<QORListValQORUnicodeString> names(kThreads), values(kThreads);
  for (int t = 0; t < kThreads; ++t)
    for (int k = 0; k <= t; ++k) {
      const std::string name = "thread" + std::to_string(t) + "-name" + std::to_string(k);
      const std::string value = std::string(40 + 10 * k, static_cast<char>('a' + t));
      names[t].Append(name.c_str());
      values[t].Append(value.c_str());
      contents[t] += name + "\t" + value + kEol;
    }
  const std::string file = temp.File("ExternalProperties.txt");
  constexpr int kRounds = 25, kWrites = 5;
  for (int round = 0; round < kRounds; ++round) {
    ExpectNoFailure(OnThreads([&](int t) -> std::string {
      for (int w = 0; w < kWrites; ++w) {
        QORUnicodeString path("from before");
        const int status = QORMisc::CreateExtPropFile(names[t], values[t], path);
        if (status != 0) return "status " + std::to_string(status);
        if (std::string(path.ConvertToChar()) != file)
          return "path " + std::string(path.ConvertToChar());
      }
      return "";
    }));
    const std::string now = ReadFile(file);
    bool whole = false;
    for (const std::string& content : contents) whole = whole || now == content;
    ASSERT_TRUE(whole) << "round " << round << ": the file holds\n" << now;
  }
  // Two trace lines per pair written.
  const std::string trace = control::TakeTrace();
  size_t pairs = 0;
  for (size_t at = trace.find(" AttrName  : "); at != std::string::npos;
       at = trace.find(" AttrName  : ", at + 1))
    ++pairs;
  EXPECT_EQ(pairs, static_cast<size_t>(kRounds * kWrites * (kThreads * (kThreads + 1) / 2)));
}

// ---- the readers with DL names on ----

TEST_F(Concurrent, ReadersResolveDLNamesOnEveryThread) {
  TempDir other;
  temp.Write("attributes.txt", "**attributes\nfirst\tone\nsecond\ttwo\n**endattributes\n");
  other.Write("axes.txt", AxisFile(1, false) + AxisFile(1, false));
  control::DefineDLName("ATTRDIR", temp.path().string());
  control::DefineDLName("AXISDIR", other.path().string());
  control::SetSupportDLName(1);
  ExpectNoFailure(OnThreads([](int t) -> std::string {
    for (int round = 0; round < 300; ++round) {
      if ((round + t) % 2 == 0) {
        QORListValQORUnicodeString names, values;
        const int status = QORMisc::GetListOfAttributes("ATTRDIR\\attributes.txt", names, values);
        if (status != 0 || names.Size() != 2 || values.Size() != 2 ||
            std::string(names[2].ConvertToChar()) != "second" ||
            std::string(values[1].ConvertToChar()) != "one")
          return "attributes: status " + std::to_string(status);
      } else {
        // Both records hold the same numbers; the switch, whatever it is, is not looked at.
        int count = -1;
        QORRawCollPV axes;
        const int status = QORMisc::GetAxis("AXISDIR\\axes.txt", count, axes, nullptr);
        bool right = status == 0 && count == 2;
        for (int i = 1; i <= count; ++i) {
          right = right && IsRecord(static_cast<double*>(axes[i]), 0);
          delete[] static_cast<double*>(axes[i]);
        }
        if (!right) return "axes: status " + std::to_string(status);
      }
    }
    return "";
  }));
}

}  // namespace
