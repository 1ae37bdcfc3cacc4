// Where and why the scans stop, the sinks' out-of-memory paths, and the correspondence
// table's index against a plain search of its key list.
#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "AttributesScan.h"
#include "AxisScan.h"
#include "Bits.h"
#include "CorrespondenceTable.h"
#include "HostTest.h"
#include "SharedFile.h"

namespace {

using namespace qorvri::text;

using qorvri::test::Bits;

// Feeds hand-written bytes to the attribute and axis scans through a LineReader and checks the
// ScanStop that comes back together with what the sink collected. The tests that loop over many
// inputs scan the same bytes twice by different routes, each with a file and reader of its own, so
// that one route checks the other. KeepLines and KeepAxes are the receiving side and can be told
// to refuse a line or a record, which reaches the out-of-memory stops without exhausting memory.
// The correspondence tests use no file: they enter the same keys into a table and a host list and
// expect the same positions from both.
class ScanTest : public qorvri::test::HostTest {
 protected:
  qorvri::FilePtr Open(const std::string& bytes) {
    return qorvri::OpenShared(temp.Write("f.txt", bytes).c_str(), "r");
  }
};

class KeepLines final : public AttributeLineSink {
 public:
  bool OnLine(const char* line, std::size_t, long) noexcept override {
    // failAt counts kept lines from 0 and the check comes before the line is stored, so 1 keeps
    // one line and refuses the second. The default of -1 never equals a size and refuses nothing.
    if (failAt == static_cast<int>(lines.size())) return false;
    lines.emplace_back(line);
    return true;
  }
  int failAt = -1;
  std::vector<std::string> lines;
};

std::string Repeat(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The code is the name reports give the stop, spelled as they spell it.
struct StopCase {
  std::string bytes;
  int status;
  long line;
  const char* code;
  const char* reason;
  long column = 1;  // of the stop, when there is one
};

TEST_F(ScanTest, AttributesStopWithLineAndReason) {
  const StopCase cases[] = {
      {"**attributes\na\tb\n**endattributes\n", 0, 0, "", ""},
      {"x\n**attributes\na\tb\n**attributes\n", 3, 4, "second-start",
       "a second \"**attributes\" inside the block"},
      {"\n**endattributes\n", 3, 2, "end-before-start",
       "\"**endattributes\" before any \"**attributes\""},
      {"**attributes\na\tb\n", 3, 2, "unclosed-block", "the end of the file inside the block"},
      {"**attributes\n" + std::string(128, 'x') + "\n**endattributes\n", 3, 2, "too-long",
       "longer than 127 bytes"},
      // Lines across the reader's blocks, and a long one passed over before the block.
      {std::string(200, 'y') + "\n**attributes\n" + Repeat("name\tvalue\r\n", 3000) +
           "**attributes\n",
       3, 3003, "second-start", "a second \"**attributes\" inside the block"},
  };
  for (const auto& c : cases) {
    qorvri::FilePtr file = Open(c.bytes);
    ASSERT_TRUE(file);
    LineReader reader(file.get());
    KeepLines sink;
    // The sink must outlive this call: its lines are compared again with those of the second scan
    // below.
    const ScanStop stop = ScanAttributes(reader, sink);
    EXPECT_EQ(stop.status, c.status) << c.bytes;
    EXPECT_EQ(stop.line, c.line) << c.bytes;
    EXPECT_STREQ(stop.reason, c.reason) << c.bytes;
    EXPECT_STREQ(stop.CodeText(), c.code) << c.bytes;
    // The library's own scan keeps no positions in the reader and counts the lines
    // itself: the same stop, the same lines kept.
    qorvri::FilePtr again = Open(c.bytes);
    // A second handle, because the first reader has already consumed its file.
    ASSERT_TRUE(again);
    LineReader uncounted(again.get());
    KeepLines same;
    const ScanStop unobserved = ScanAttributesUnobserved(uncounted, same);
    EXPECT_EQ(unobserved.status, c.status) << c.bytes;
    EXPECT_EQ(unobserved.line, c.line) << c.bytes;
    EXPECT_STREQ(unobserved.reason, c.reason) << c.bytes;
    EXPECT_EQ(unobserved.code, stop.code) << c.bytes;
    EXPECT_EQ(same.lines, sink.lines) << c.bytes;
  }
}

TEST_F(ScanTest, AttributeLineThatCannotBeKeptEndsTheScan) {
  qorvri::FilePtr file = Open("**attributes\na\t1\nb\t2\nc\t3\n**endattributes\n");
  ASSERT_TRUE(file);
  LineReader reader(file.get());
  KeepLines sink;
  sink.failAt = 1;
  const ScanStop stop = ScanAttributes(reader, sink);
  // A refused attribute line shares the status of a malformed file; the code text alone tells the
  // two apart. The axis scan differs: a record it cannot get ends with kScanNoMemory.
  EXPECT_EQ(stop.status, kScanFormatError);
  EXPECT_EQ(stop.line, 3);
  EXPECT_STREQ(stop.CodeText(), "no-memory");
  EXPECT_THAT(sink.lines, ::testing::ElementsAre("a\t1"));
}

class KeepAxes final : public AxisSink {
 public:
  // Hands the scan a buffer that it gives back through either Keep or Drop, and both free it. The
  // nothrow form matters: a failed allocation has to come back as null, since an exception leaving
  // a noexcept method would end the program.
  double* NewRecord() noexcept override {
    if (noRecord) return nullptr;
    return new (std::nothrow) double[kAxisNumbers];
  }
  // Copies the numbers before freeing the buffer, so the records stay readable after the scan.
  bool Keep(double* record) noexcept override {
    records.emplace_back(record, record + kAxisNumbers);
    delete[] record;
    return true;
  }
  // The count lets a test tell a record that was given up from one that was never requested.
  void Drop(double* record) noexcept override {
    ++dropped;
    delete[] record;
  }
  bool OnName(const char* name) noexcept override {
    names.emplace_back(name);
    return true;
  }
  bool noRecord = false;
  int dropped = 0;
  std::vector<std::vector<double>> records;
  std::vector<std::string> names;
};

// 26 characters long: nine single digits, three pairs and eleven blanks. Hence a blank right after
// it is at column 27, and a "13" after two blanks starts at column 29. There is no line feed, so
// that each use can choose how the line ends.
const std::string kTwelve = "1 2 3 4 5 6 7 8 9 10 11 12";

TEST_F(ScanTest, AxesStopWithLineAndReason) {
  const StopCase cases[] = {
      {"**axis\n" + kTwelve + "\n**endaxis\n", 0, 0, "", ""},
      {"**axis\n1 2 3 4\n5 6 7 8\n9 10 11\n", 3, 4, "missing-numbers",
       "11 numbers before the end of the file"},
      {"**axis\n1\n", 3, 2, "missing-numbers", "1 number before the end of the file"},
      {"**axis\n" + kTwelve + " \n", 3, 2, "after-twelfth",
       "a blank after the twelfth number: it must end its line", 27},
      {"**axis\n" + kTwelve + "  13 14\n", 3, 2, "after-twelfth",
       "\"13\" after the twelfth number: it must end its line", 29},
      {"**axis\n1 2 3 4 5 6 7 8 9 10 11\n  12 " + std::string(130, 'x') + "\n", 3, 3,
       "after-twelfth", "characters after the twelfth number", 5},
      {"**axis\n" + kTwelve + "\n\n**endaxis\n", 3, 3, "line-inside-axis",
       "a line inside an axis that is neither a name line nor \"**endaxis\""},
      {"**axis\n" + kTwelve + "\n**axis\n", 3, 3, "axis-inside-axis", "\"**axis\" inside an axis"},
      {"x\n**endaxis\n", 3, 2, "end-outside-axis", "\"**endaxis\" outside an axis"},
      {"**axis\n" + kTwelve + "\n", 3, 2, "unclosed-axis", "the end of the file inside an axis"},
      {"**axis\n1 2 " + std::string(32, '3') + "\n", 3, 2, "token-too-long",
       "a number longer than 31 characters", 5},
      {"**axis\n" + kTwelve + "\n" + std::string(200, 'n') + "\n", 3, 3, "too-long",
       "longer than 127 bytes"},
  };
  for (const auto& c : cases) {
    qorvri::FilePtr file = Open(c.bytes);
    ASSERT_TRUE(file);
    LineReader reader(file.get());
    KeepAxes sink;
    // Fresh for each row, since the scan can write to it: a later test starts undecided and finds
    // kNameModeOff afterwards.
    std::atomic<AxisNameMode> mode{kNameModeOn};
    const ScanStop stop = ScanAxes(reader, mode, sink);
    EXPECT_EQ(stop.status, c.status) << c.bytes;
    EXPECT_EQ(stop.line, c.line) << c.bytes;
    EXPECT_STREQ(stop.reason, c.reason) << c.bytes;
    EXPECT_EQ(stop.column, c.line > 0 ? c.column : 0) << c.bytes;
    // The library's own scan keeps no positions: the same status and reason, the same
    // records kept, none left behind.
    qorvri::FilePtr again = Open(c.bytes);
    ASSERT_TRUE(again);
    LineReader uncounted(again.get());
    int count = 0;
    QORRawCollPV axes;
    QORListValQORUnicodeString names;
    // The scan's results arrive in count and axes, which are read directly once it has returned.
    AxisRecordLists lists(count, axes, &names);
    std::atomic<AxisNameMode> sameMode{kNameModeOn};
    const ScanStop unobserved = ScanAxesIntoLists(uncounted, sameMode, lists);
    EXPECT_EQ(unobserved.status, c.status) << c.bytes;
    EXPECT_STREQ(unobserved.reason, c.reason) << c.bytes;
    EXPECT_EQ(unobserved.code, stop.code) << c.bytes;
    // Has to hold before the loop, which uses count to index the sink's records.
    ASSERT_EQ(count, static_cast<int>(sink.records.size())) << c.bytes;
    // The host collection counts from 1 and the vector from 0, hence the i - 1.
    for (int i = 1; i <= count; ++i) {
      const auto* record = static_cast<const double*>(axes[i]);
      EXPECT_EQ(std::vector<double>(record, record + kAxisNumbers), sink.records[i - 1]);
      // The collection holds plain pointers, and the records in it are the caller's to free, after
      // the comparison has read them.
      delete[] record;
    }
  }
}

// Sees everything and keeps nothing: with an observer the scan reads every number
// through the token reader, without one it converts whole lines where they lie.
class Silent final : public ScanObserver {
 public:
  void OnLine(const LineReader&) noexcept override {}
  void OnNumber(int, const LineReader&, double) noexcept override {}
};

struct AxisScanResult {
  ScanStop stop;
  std::vector<std::vector<double>> records;
  std::vector<std::string> names;
  int dropped = 0;
};

// Both routes go through here, so they differ in the observer alone: null selects the conversion
// in place.
AxisScanResult ScanFile(const std::string& path, ScanObserver* observer) {
  AxisScanResult result;
  qorvri::FilePtr file = qorvri::OpenShared(path.c_str(), "r");
  if (!file) return result;
  LineReader reader(file.get());
  KeepAxes sink;
  // Left undecided because some bodies carry name lines and others do not.
  std::atomic<AxisNameMode> mode{kNameModeUndecided};
  result.stop = ScanAxes(reader, mode, sink, observer);
  result.records = sink.records;
  result.names = sink.names;
  result.dropped = sink.dropped;
  return result;
}

TEST_F(ScanTest, AxesConvertedInPlaceAreTheTokenReadersToTheBit) {
  // 31 characters is the longest number accepted. The bodies use it as it is, as a sign with 30
  // digits, and with one more digit to go over the limit.
  const std::string t31(31, '1');
  // No row says what should come out; the two routes only have to agree, on odd spellings and on
  // stops alike. The row with a zero character gives its length, 39, because a plain C string
  // would end at that character.
  const std::string bodies[] = {
      kTwelve + "\nname\tA\n**endaxis\n",
      "1 2 3 4\n5 6 7 8\r\n9 10 11 12\r\n**endaxis\n",
      "1\n2\n3\n\n4\n5\n\n\n6\n7\n8\n9\n10\n11\n12\nname\tB\n**endaxis\n",
      "+1 -2 .5 -.5 +.5 1e3 -0 0.000 1e400 -1e400 1e-400 12\n**endaxis\n",
      "1,5 5ex +-5 inf nan -inf x 0x10 1e 1.e5 . -\n**endaxis\n",
      "1\t2\v3\f4 5\r6 7 8 9 10 11 12\n**endaxis\n",
      t31 + " -" + std::string(30, '2') + " 3 4 5 6 7 8 9 10 11 " + t31 + "\n**endaxis\n",
      std::string("1\0x 2 3 4 5 6 7 8 9 10 11 12\n**endaxis\n", 39),
      "1 2 " + t31 + "2\n",           // a number too long
      kTwelve + " \n**endaxis\n",     // a blank after the twelfth
      kTwelve + "\r\r\n**endaxis\n",  // a carriage return of its own
      kTwelve + " 13\n",              // a thirteenth
      "1 2 3\n\n\n",                  // the end of the file inside a record
      kTwelve,                        // the last line without a line feed
      "1 2 3 4 5 6 7 8 9 10 11\n12\n**endaxis\n**axis\n" + kTwelve + "\n**endaxis\n",
  };
  for (const std::string& body : bodies) {
    const std::string axis = "**axis\n" + body;
    // A long first line puts every line of the record, in turn, across the reader's
    // 8 KiB block end.
    for (size_t lead = 8192 - axis.size() - 2; lead <= 8192; ++lead) {
      const std::string path = temp.Write("f.txt", std::string(lead, 'c') + "\n" + axis);
      Silent observer;
      const AxisScanResult inPlace = ScanFile(path, nullptr);
      const AxisScanResult tokens = ScanFile(path, &observer);
      const std::string trace = "lead " + std::to_string(lead) + ": " + body;
      ASSERT_EQ(inPlace.stop.status, tokens.stop.status) << trace;
      EXPECT_EQ(inPlace.stop.line, tokens.stop.line) << trace;
      EXPECT_EQ(inPlace.stop.column, tokens.stop.column) << trace;
      EXPECT_STREQ(inPlace.stop.reason, tokens.stop.reason) << trace;
      EXPECT_EQ(inPlace.names, tokens.names) << trace;
      EXPECT_EQ(inPlace.dropped, tokens.dropped) << trace;
      // The loop below indexes both results with the same r, so unequal sizes must end the test
      // here.
      ASSERT_EQ(inPlace.records.size(), tokens.records.size()) << trace;
      // Numbers are compared by their bits because == calls -0 and 0 equal and a NaN unequal to
      // itself; "-0" and "nan" are both among the bodies.
      for (size_t r = 0; r < inPlace.records.size(); ++r)
        for (size_t i = 0; i < inPlace.records[r].size() && i < tokens.records[r].size(); ++i)
          EXPECT_EQ(Bits(inPlace.records[r][i]), Bits(tokens.records[r][i]))
              << trace << " record " << r << " number " << i;
    }
  }
}

TEST_F(ScanTest, AxisRecordWithoutMemoryStopsWithFour) {
  qorvri::FilePtr file = Open("**axis\n" + kTwelve + "\n**endaxis\n");
  ASSERT_TRUE(file);
  LineReader reader(file.get());
  KeepAxes sink;
  // The sink now answers NewRecord with null, although the file itself is well formed.
  sink.noRecord = true;
  std::atomic<AxisNameMode> mode{kNameModeUndecided};
  const ScanStop stop = ScanAxes(reader, mode, sink);
  EXPECT_EQ(stop.status, kScanNoMemory);
  EXPECT_STREQ(stop.CodeText(), "no-memory");
  EXPECT_TRUE(sink.records.empty());
}

TEST_F(ScanTest, AxisRecordGivenUpIsDropped) {
  // The first axis is complete and kept. The second ends after two numbers, when its buffer has
  // already been handed out, so that buffer must come back through Drop.
  qorvri::FilePtr file = Open("**axis\n" + kTwelve + "\n**endaxis\n**axis\n1 2\n");
  ASSERT_TRUE(file);
  LineReader reader(file.get());
  KeepAxes sink;
  std::atomic<AxisNameMode> mode{kNameModeUndecided};
  EXPECT_EQ(ScanAxes(reader, mode, sink).status, kScanFormatError);
  EXPECT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.dropped, 1);
  // The first axis closes without a name line, and the undecided mode has become off.
  EXPECT_EQ(mode.load(), kNameModeOff);
}

TEST(CorrespondenceTable, IndexGivesWhatLocateGives) {
  // The keys in a host list of the test's own, for Locate to search.
  CorrespondenceTable table;
  QORListValQORUnicodeString expected;
  // "A" stands at 1 and 3, and the lookup must give the first. Near misses in case, in a trailing
  // blank and in a letter outside ASCII, and the empty key, are judged by what Locate makes of
  // them.
  const char* keys[] = {"A", "B", "A", "ÄB", "C ", "", "b"};
  int i = 0;
  for (const char* key : keys) {
    // The target carries the entry's position, so a wrong entry shows in its text.
    const std::string target = "t" + std::to_string(++i);
    ASSERT_TRUE(table.OnEntry(QORUnicodeString(key), QORUnicodeString(target.c_str()), i));
    expected.Append(QORUnicodeString(key));
  }
  EXPECT_EQ(table.Size(), 7);
  // The same answers before and after the table notes where its entries lie.
  for (const bool sealed : {false, true}) {
    if (sealed) table.Seal();
    for (const char* probe : {"A", "B", "ÄB", "C ", "C", "", "b", "Z"}) {
      const QORUnicodeString key(probe);
      const int at = table.Find(key);
      EXPECT_EQ(at, expected.Locate(key, 1)) << probe << (sealed ? " sealed" : "");
      // Positions count from 1 and 0 means not found, so there is no target to ask for.
      if (at != 0) {
        EXPECT_EQ(table.Target(at), QORUnicodeString(("t" + std::to_string(at)).c_str())) << probe;
      }
    }
  }
}

TEST(CorrespondenceTable, IndexOfManyKeysGivesWhatLocateGives) {
  // Enough keys for the index to grow several times, every seventh one a repeat, and
  // two keys whose narrow forms are one ("A" and "A", a zero character, "X").
  CorrespondenceTable table;
  std::vector<QORUnicodeString> keys;
  for (int i = 0; i < 3000; ++i) {
    // For example, i = 6 gives "KEY_3", already entered as number 4, so looking it up must give 4
    // and not 7.
    const std::string key = "KEY_" + std::to_string(i % 7 == 6 ? i / 2 : i);
    keys.emplace_back(key.c_str());
  }
  QORUnicodeString zero("AZX");
  // The zero character is put in by replacing the Z, because a C string literal would end at it.
  // The result 1 confirms that one replacement took place.
  ASSERT_EQ(zero.ReplaceSubString("Z", QORUnicodeString(QORUnicodeChar(char32_t{0}), 1)), 1);
  keys.push_back(zero);
  keys.emplace_back("A");
  QORListValQORUnicodeString expected;
  int i = 0;
  for (const QORUnicodeString& key : keys) {
    ASSERT_TRUE(table.OnEntry(key, "t", ++i));
    expected.Append(key);
  }
  // Added after the table and the list were filled, so these two are searched for but held by
  // neither. One follows the highest number, the other is the prefix the numbered keys share.
  keys.emplace_back("KEY_3000");
  keys.emplace_back("KEY_");
  table.Seal();
  for (const QORUnicodeString& key : keys) {
    EXPECT_EQ(table.Find(key), expected.Locate(key, 1)) << key.ConvertToChar();
  }
  // Fixed positions, independent of Locate: the two extra keys follow the 3000 numbered ones. An
  // index that compared narrow forms alone would give the same entry for both.
  EXPECT_EQ(table.Find(zero), 3001);
  EXPECT_EQ(table.Find(QORUnicodeString("A")), 3002);
}

}  // namespace
