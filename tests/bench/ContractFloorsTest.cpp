// The benchmarks' same-work floors give what the library gives: the same statuses, the
// same entries, the same bits, the same bytes, on small bench inputs and on the edge
// cases of each contract. A floor that did less would make a ratio to it say nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "Bits.h"
#include "ContractFloors.h"
#include "FreshProcess.h"
#include "QORMisc.h"

namespace {

using qorvri::bench::AttributesFloor;
using qorvri::bench::AxisFloor;
using qorvri::bench::CorrespondenceFloor;
using qorvri::bench::WriterFloor;
using qorvri::test::Bits;
using qorvri::test::ReadFile;

class FloorTest : public qorvri::test::FreshProcessTest {};

std::vector<std::string> Texts(const QORListValQORUnicodeString& list) {
  std::vector<std::string> texts;
  for (int i = 1; i <= list.Size(); ++i) texts.emplace_back(list[i].ConvertToChar());
  return texts;
}

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes.substr(0, 200)) {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\0')
      shown += "\\0";
    else
      shown += c;
  }
  return shown;
}

const std::string kTwelve = "1 2 3 4 5 6 7 8 9 10 11 12";

std::string Attributes(const std::string& lines) {
  return "**attributes\n" + lines + "**endattributes\n";
}

// Both readers on one file: the statuses, then the names and values entry by entry.
void ExpectSameAttributes(const std::string& path, const std::string& what) {
  QORListValQORUnicodeString names, values, floorNames, floorValues;
  floorNames.Append(QORUnicodeString("left over"));
  const QORUnicodeString hostPath(path.c_str());
  const int status = QORMisc::GetListOfAttributes(hostPath, names, values);
  const int floorStatus = AttributesFloor(hostPath, floorNames, floorValues);
  EXPECT_EQ(floorStatus, status) << what;
  EXPECT_EQ(Texts(floorNames), Texts(names)) << what;
  EXPECT_EQ(Texts(floorValues), Texts(values)) << what;
}

TEST_F(FloorTest, AttributesAsTheLibraryReadsThem) {
  const std::string path = temp.File("attributes.txt");
  const qorvri::bench::AttributesStats stats = qorvri::bench::WriteAttributesFile(path, 20000);
  ASSERT_EQ(stats.lines, 20000);
  ExpectSameAttributes(path, "the bench input");

  const std::string longLine = std::string(120, 'n') + "\tvalue";  // 126 characters
  const std::string cases[] = {
      "",
      Attributes(""),
      "head\n" + Attributes("a\tb\nc\td\te\n") + "tail\n",
      Attributes("a\tb\nno tab\nc\td\n"),
      "**attributes\na\tb\n",
      "x\n**endattributes\n**attributes\na\tb\n**endattributes\n",
      "**attributes\na\tb\n**attributes\nc\td\n**endattributes\n",
      Attributes("a\tb\n" + std::string(128, 'x') + "\n"),
      std::string(300, 'y') + "\n" + Attributes("a\tb\n"),
      Attributes(longLine + "x\n" + longLine + "x\r\n"),
      Attributes(longLine + "xy\n"),
      "**attributes\r\na\tb\r\nc\td\r\r\n**endattributes\r\n",
      Attributes(std::string("a\tb\0c\n", 6) + std::string("x\0\ty\n", 5)),
      Attributes("a\rb\tc\r\n\t\nname\t\n"),
      "**attributes\na\tb\n**endattributes",
      "**attributes \na\tb\n**endattributes\n",
      "**attributes\na\tb\n**endattributes\n**attributes\n",
  };
  for (const std::string& bytes : cases) {
    ExpectSameAttributes(temp.Write("case.txt", bytes), Shown(bytes));
  }
  ExpectSameAttributes(temp.File("no such file"), "a missing file");
  ExpectSameAttributes("", "an empty path");
}

// Both readers on one file: statuses, counts, every number bit for bit, the names.
void ExpectSameAxes(const std::string& path, const std::string& what) {
  QORRawCollPV axes, floorAxes;
  QORListValQORUnicodeString names, floorNames;
  int count = -1;
  int floorCount = -1;
  const QORUnicodeString hostPath(path.c_str());
  const int status = QORMisc::GetAxis(hostPath, count, axes, &names);
  const int floorStatus = AxisFloor(hostPath, floorCount, floorAxes, &floorNames);
  EXPECT_EQ(floorStatus, status) << what;
  EXPECT_EQ(floorCount, count) << what;
  ASSERT_EQ(floorAxes.Size(), axes.Size()) << what;
  for (int i = 1; i <= axes.Size(); ++i) {
    const auto* numbers = static_cast<const double*>(axes[i]);
    const auto* floorNumbers = static_cast<const double*>(floorAxes[i]);
    for (int n = 0; n < 12; ++n)
      EXPECT_EQ(Bits(numbers[n]), Bits(floorNumbers[n]))
          << what << ", axis " << i << ", number " << n;
    delete[] numbers;
    delete[] floorNumbers;
  }
  EXPECT_EQ(Texts(floorNames), Texts(names)) << what;
}

std::string Axis(const std::string& numbers) { return "**axis\n" + numbers + "\n**endaxis\n"; }

void ExpectSameAxesOnEdgeCases(const qorvri::test::TempDir& temp) {
  const std::string longToken = std::string(31, '7');
  const std::string cases[] = {
      Axis(kTwelve),
      Axis("inf nan +-5 -0 .5 5. -.5 1,5 5ex 1e400 -1e400 1e-400"),
      Axis("1e-310 0x10 +5 - . .e5 1e 1e+ 00012 9007199254740993 1.7976931348623157e308 "
           "2.2250738585072014e-308"),
      Axis("-1e-400 +inf 0.1e1 1E2 1.5E-3 -2e+2 1e9999999999 0.000000000000000000001 "
           "123456789012345678901234567890 1..2 1-2 +.5e-2"),
      Axis(kTwelve + " "),
      Axis(kTwelve + "\t"),
      Axis(kTwelve + " 13"),
      "**axis\n" + kTwelve + "\r\n**endaxis\r\n",
      "**axis\n" + kTwelve + "\r\r\n**endaxis\n",
      Axis("1\n\n2 3\n   4\t5\v6\f7\r8\n9 10 11\n12"),
      Axis("1 2 3 4 5 6 7 8 9 10 11 " + longToken),
      Axis("1 2 3 4 5 6 7 8 9 10 11 " + longToken + "7"),
      Axis(longToken + "7 2 3 4 5 6 7 8 9 10 11 12"),
      Axis("1 2 3 4 5 6 7 8 9 10 11" + std::string(500, ' ') + "12"),
      Axis("1 2 3" + std::string(1000, ' ') + "\n4 5 6 7 8 9 10 11 12"),
      Axis("1 2 3 4 5 6 7 8 9 10 11 12" + std::string(200, ' ')),
      Axis("1 2 3 4 5 6 7 8 9 10 11\n12 " + std::string(200, 'x')),
      Axis(std::string("1\0"
                       "5 2 3 4 5 6 7 8 9 10 11 12",
                       28)),
      Axis("**axis 2 3 4 5 6 7 8 9 10 11 12"),
      "**axis\n1 2 3 4 5\n",
      "**axis\n" + kTwelve,
      "**axis\n1 2 3 4 5 6 7 8 9 10 11\n12\r",
      "**axis\n" + kTwelve + "\n**endaxis",
      "**axis\n" + kTwelve + "\n**axis\n" + kTwelve + "\n**endaxis\n",
      "**axis\n" + kTwelve + "\nsomething\n**endaxis\n",
      "**axis\n" + kTwelve + "\n" + std::string(130, 'z') + "\n**endaxis\n",
      "**endaxis\n",
      std::string(130, 'z') + "\n" + Axis(kTwelve),
      "name\t" + std::string(130, 'n') + "\n" + Axis(kTwelve),
      Axis(kTwelve) + "name\tone\tlast\nname\tsecond\n" + Axis(kTwelve),
      "**axis\n" + kTwelve + "\nname\tinside\n**endaxis\nname\t\n",
      std::string("name\tnul\0after\n", 15) + "name \tnot a name\nName\tnot either\n",
      "**axis \n" + kTwelve + "\n",
      "",
  };
  for (const std::string& bytes : cases)
    ExpectSameAxes(temp.Write("case.txt", bytes), Shown(bytes));
  ExpectSameAxes(temp.File("no such file"), "a missing file");
  ExpectSameAxes("", "an empty path");
}

TEST_F(FloorTest, AxesAsTheLibraryReadsThemWithNamesCollected) {
  // The first file of the process holds a name line before any "**endaxis": names on.
  ExpectSameAxes(temp.Write("first.txt", "name\tfirst\n" + Axis(kTwelve)), "the first file");
  const std::string path = temp.File("axis.txt");
  ASSERT_EQ(qorvri::bench::WriteAxisFile(path, 3000), 3000);
  ExpectSameAxes(path, "the bench input");
  ExpectSameAxesOnEdgeCases(temp);
}

TEST_F(FloorTest, AxesAsTheLibraryReadsThemWithNamesLeftOut) {
  // "**endaxis" before any name line: names off for the process, on both sides.
  ExpectSameAxes(temp.Write("first.txt", Axis(kTwelve) + "name\tlate\n"), "the first file");
  const std::string path = temp.File("axis.txt");
  ASSERT_EQ(qorvri::bench::WriteAxisFile(path, 3000), 3000);
  ExpectSameAxes(path, "the bench input");
  ExpectSameAxesOnEdgeCases(temp);
}

struct Written {
  int status;
  std::string path;
  std::string bytes;
};

Written WriteWith(bool floor, const QORListValQORUnicodeString& names,
                  const QORListValQORUnicodeString& values) {
  QORUnicodeString path("left over");
  const int status =
      floor ? WriterFloor(names, values, path) : QORMisc::CreateExtPropFile(names, values, path);
  const std::string text = path.ConvertToChar();
  return {status, text, text.empty() ? std::string() : ReadFile(text)};
}

// The library's result, once the floor's is known to be the same.
Written ExpectSameWrite(const QORListValQORUnicodeString& names,
                        const QORListValQORUnicodeString& values, const std::string& what) {
  Written library = WriteWith(false, names, values);
  const Written floor = WriteWith(true, names, values);
  EXPECT_EQ(floor.status, library.status) << what;
  EXPECT_EQ(floor.path, library.path) << what;
  EXPECT_EQ(floor.bytes, library.bytes) << what;
  return library;
}

TEST_F(FloorTest, TheWriterAsTheLibraryWritesIt) {
  qorvri::test::SetEnvironment("QORHOST_TEMP_DIRECTORY", temp.path().string().c_str());
  std::vector<std::string> names, values;
  qorvri::bench::WriterPairs(2000, names, values);
  names.insert(names.end(), {"", "%s%n", "Données", std::string(1000, 'l'), "tab\tin"});
  values.insert(values.end(), {"", "x", "€", "v", "line\nend"});
  QORListValQORUnicodeString hostNames, hostValues;
  for (std::size_t i = 0; i < names.size(); ++i) {
    hostNames.Append(QORUnicodeString(names[i].c_str()));
    hostValues.Append(QORUnicodeString(values[i].c_str()));
  }
  const Written written = ExpectSameWrite(hostNames, hostValues, "the bench pairs");
  EXPECT_EQ(written.status, 0);
  EXPECT_GT(written.bytes.size(), 20000u);

  QORListValQORUnicodeString none, one;
  one.Append(QORUnicodeString("n"));
  ExpectSameWrite(none, none, "no pairs");
  ExpectSameWrite(hostNames, one, "lists of different sizes");

  // What is found at the name is written only when it is this user's own plain file.
  const std::string target = temp.File("ExternalProperties.txt");
  const std::string other = temp.Write("other.txt", "keep");
  std::remove(target.c_str());
  ASSERT_EQ(::symlink(other.c_str(), target.c_str()), 0);
  ExpectSameWrite(hostNames, hostValues, "a symbolic link");
  EXPECT_EQ(ReadFile(other), "keep");
  std::remove(target.c_str());
  ASSERT_EQ(::link(other.c_str(), target.c_str()), 0);
  ExpectSameWrite(hostNames, hostValues, "a hard link");
  EXPECT_EQ(ReadFile(other), "keep");
  std::remove(target.c_str());
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  ExpectSameWrite(hostNames, hostValues, "a FIFO");
  std::remove(target.c_str());
  ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
  ExpectSameWrite(hostNames, hostValues, "a directory");
  ::rmdir(target.c_str());
  qorvri::test::SetEnvironment("QORHOST_TEMP_DIRECTORY", temp.File("no such folder").c_str());
  ExpectSameWrite(hostNames, hostValues, "a missing folder");
}

TEST_F(FloorTest, TheCorrespondenceTableAsTheLibraryLoadsIt) {
  // The bench table after the edge cases of its lines.
  const std::string bench = temp.File("bench.txt");
  qorvri::bench::WriteCorrespondenceFile(bench, 1000);
  const std::string edges =
      std::string("  spaced key \t  spaced target  \n\tno key\nno tab\n   \n\n") +
      "dup\tfirst\nDUP\tsecond\n" + std::string("nul\0key\tz\nn\tu\0l\n", 16) +
      std::string(200, 'k') + "\tlong\ncrlf\ttarget\r\n" +
      "tab\tin\ttarget\nlower\tTarget \näöü\tumlaut\n key\t\n" + "trailing \t target\t\nx \t\n";
  const std::string path = temp.Write("table.txt", edges + ReadFile(bench));
  qorvri::test::SetEnvironment("TALVEXATTRIBUTECORRESPONDENCE", path.c_str());
  CorrespondenceFloor floor;
  ASSERT_TRUE(floor.Load());
  EXPECT_GT(floor.Size(), 1000);

  std::vector<std::string> queries = qorvri::bench::LookupQueries(1000, 512);
  queries.insert(queries.end(), {"C:\\dir\\spaced key",
                                 "SPACED KEY",
                                 "spaced key ",
                                 "dup",
                                 "dir\\Dup",
                                 "\\",
                                 "",
                                 "a\\",
                                 "äöü",
                                 "ÄÖÜ",
                                 "nul",
                                 "N",
                                 "crlf",
                                 "tab",
                                 "LOWER",
                                 "key",
                                 "trailing",
                                 "x",
                                 "no key",
                                 std::string(200, 'K')});
  for (const std::string& query : queries) {
    QORUnicodeString name(query.c_str());
    QORUnicodeString out("left over");
    QORUnicodeString floorOut("left over");
    QORMisc::QORGetNameCorrespondence(name, out);
    floor.Lookup(name, floorOut);
    EXPECT_STREQ(floorOut.ConvertToChar(), out.ConvertToChar()) << query;
    // One string for both, as a caller may pass it.
    QORUnicodeString same(query.c_str());
    QORUnicodeString floorSame(query.c_str());
    QORMisc::QORGetNameCorrespondence(same, same);
    floor.Lookup(floorSame, floorSame);
    EXPECT_STREQ(floorSame.ConvertToChar(), same.ConvertToChar()) << query;
  }

  // The obvious load is a reference row: on the bench table it finds the same entries.
  CorrespondenceFloor obvious;
  ASSERT_TRUE(obvious.LoadObvious(bench.c_str()));
  CorrespondenceFloor contract;
  qorvri::test::SetEnvironment("TALVEXATTRIBUTECORRESPONDENCE", bench.c_str());
  ASSERT_TRUE(contract.Load());
  ASSERT_EQ(obvious.Size(), contract.Size());
  for (int i = 1; i <= contract.Size(); ++i) {
    EXPECT_TRUE(obvious.Key(i) == contract.Key(i)) << i;
    EXPECT_TRUE(obvious.Target(i) == contract.Target(i)) << i;
  }
}

}  // namespace
