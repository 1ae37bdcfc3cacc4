// The attributes file reader: GetListOfAttributes and its private GetAttributesAsList.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Environment.h"
#include "HostLists.h"
#include "HostTest.h"
#include "PrivateAccess.h"
#include "QORMisc.h"

// The explicit instantiation has a static instance whose constructor stores the member's address
// during static initialisation, before main runs a test. The signature must match the private
// function's exactly, or this does not compile.
QORVRI_PRIVATE_STATIC(AttributesAsList, QORMisc, GetAttributesAsList,
                      int (*)(const char*, QORRawCollPV&));

namespace {

using qorvri::test::ListOf;
using qorvri::test::TextsOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace control = qorhost::control;

int GetAttributesAsList(const char* path, QORRawCollPV& lines) {
  return qorvri::test::Private<AttributesAsList>::get()(path, lines);
}

// The lines GetAttributesAsList handed out, released as its caller must.
std::vector<std::string> TakeLines(QORRawCollPV& lines) {
  std::vector<std::string> out;
  // Host collections count from 1. Each text is copied before its line is freed, and RemoveAll
  // then drops the pointers, which dangle by that time.
  for (int i = 1; i <= lines.Size(); ++i) {
    out.emplace_back(static_cast<const char*>(lines[i]));
    std::free(lines[i]);
  }
  lines.RemoveAll();
  return out;
}

class AttributesFileTest : public qorvri::test::HostTest {
 protected:
  int Read(const std::string& path) {
    // Both lists start with stale entries, and with different lengths, so a reader that appended
    // to them or left them alone would fail the comparisons.
    names = ListOf({"old name"});
    values = ListOf({"old value", "another"});
    return QORMisc::GetListOfAttributes(QORUnicodeString(path.c_str()), names, values);
  }
  QORListValQORUnicodeString names;
  QORListValQORUnicodeString values;
};

// In the table below, status 0 means that every line of the block gave a pair. Status 1 means that
// there were no pairs, or that some line in the block had no tab. Status 3 means misplaced
// markers, a block without its end, or an over-long line inside it.
struct AttributesCase {
  const char* what;
  std::string bytes;
  int status;
  std::vector<std::string> names;
  std::vector<std::string> values;
};

const std::string kOpen = "**attributes\n";
const std::string kClose = "**endattributes\n";

// An over-long line of n bytes, its line feed included, that the reader skips: it moves
// what follows it to where the line reader's 8 KiB read blocks meet.
std::string Pad(size_t n) { return std::string(n - 1, 'x') + "\n"; }
// Each padded row subtracts the 13 bytes of kOpen as well. For the row with 5 bytes left,
// Pad(8174) and the marker fill 8187 bytes, so "acros" ends the first block and the last "s"
// begins the second.
constexpr size_t kBlock = 8192;

TEST_F(AttributesFileTest, ReadsTheBlockIntoPairs) {
  // With a tab and a one-letter value this makes 127 characters, the longest line the reader
  // takes; the rows with 128 fail inside a block. A line end of CR LF does not count towards the
  // limit.
  const std::string name125(125, 'n');
  // Status 1 keeps the pairs that were found, as in the row with an empty line, while status 3
  // leaves both lists empty even when good pairs came first. Reading stops at the first closing
  // marker, so the unclosed block at the end of the "second block" row does no harm. If the 127
  // x's were cut off as a piece, the marker after them would open a block that never ends, and the
  // status would be 3 instead of 1.
  const AttributesCase cases[] = {
      {"no block", "a\tb\nplain\n", 1, {}, {}},
      {"empty file", "", 1, {}, {}},
      {"an empty block", kOpen + kClose, 1, {}, {}},
      {"two pairs", kOpen + "n1\tv1\nn2\tv2\n" + kClose, 0, {"n1", "n2"}, {"v1", "v2"}},
      {"split at the last of two tabs", kOpen + "a\tb\tc\n" + kClose, 0, {"a\tb"}, {"c"}},
      {"empty value, empty name",
       kOpen + "name\t\n\tvalue\n" + kClose,
       0,
       {"name", ""},
       {"", "value"}},
      {"blanks stay", kOpen + " n \t v \n" + kClose, 0, {" n "}, {" v "}},
      {"an empty line inside the block",
       kOpen + "a\t1\n\nb\t2\n" + kClose,
       1,
       {"a", "b"},
       {"1", "2"}},
      {"a line without a tab", kOpen + "notab\na\t1\n" + kClose, 1, {"a"}, {"1"}},
      {"a block of tab-less lines only", kOpen + "x\ny\n" + kClose, 1, {}, {}},
      {"lines before the block are ignored",
       "x\ty\n**endattribute\n\n" + kOpen + "a\tb\n" + kClose,
       0,
       {"a"},
       {"b"}},
      {"a second block is never read",
       kOpen + "a\tb\n" + kClose + kOpen + "c\td\n" + kClose + kOpen,
       0,
       {"a"},
       {"b"}},
      {"near-miss markers are no markers",
       "**attributes \n**Attributes\n" + kOpen + "**Endattributes\tx\n**endattributes \tx\n" +
           kClose,
       0,
       {"**Endattributes", "**endattributes "},
       {"x", "x"}},
      {"closing marker without a line feed", kOpen + "a\tb\n**endattributes", 0, {"a"}, {"b"}},
      {"CR LF line ends", "**attributes\r\na\tb\r\n**endattributes\r\n", 0, {"a"}, {"b"}},
      {"only the carriage return before the line feed goes",
       kOpen + "k\tv\r\r\n" + kClose,
       0,
       {"k"},
       {"v\r"}},
      {"a line of 127 characters", kOpen + name125 + "\tv\n" + kClose, 0, {name125}, {"v"}},
      {"a line of 127 characters and CR LF",
       kOpen + name125 + "\tv\r\n" + kClose,
       0,
       {name125},
       {"v"}},
      {"an over-long line before the block is ignored",
       std::string(200, 'x') + "\n" + kOpen + "a\tb\n" + kClose,
       0,
       {"a"},
       {"b"}},
      // Read in pieces, the tail of these lines would be taken for a marker.
      {"an over-long line is never split outside the block",
       std::string(127, 'x') + "**attributes\na\tb\n",
       1,
       {},
       {}},
      {"second marker", kOpen + "a\tb\n" + kOpen + kClose, 3, {}, {}},
      {"closing marker first", kClose + kOpen + "a\tb\n" + kClose, 3, {}, {}},
      {"end of file inside the block", kOpen + "a\tb\n", 3, {}, {}},
      {"end of file inside the block, no line feed", kOpen + "a\tb", 3, {}, {}},
      {"an over-long line inside the block",
       kOpen + "a\tb\n" + std::string(128, 'v') + "\n" + kClose,
       3,
       {},
       {}},
      {"an over-long line is never split inside the block",
       kOpen + "a\tb\n" + std::string(127, 'x') + "**endattributes\n",
       3,
       {},
       {}},
      // Where two read blocks meet: the pair line starts 5 bytes before the end of the
      // first; the carriage return is its last byte and the line feed the next one's first.
      {"a pair line across the read blocks' end",
       Pad(kBlock - 5 - kOpen.size()) + kOpen + "across\tthe end\n" + kClose,
       0,
       {"across"},
       {"the end"}},
      {"CR at a read block's last byte, LF at the next one's first",
       Pad(kBlock - 4 - kOpen.size()) + kOpen + "k\tv\r\n" + kClose,
       0,
       {"k"},
       {"v"}},
      {"a line of 127 characters across the read blocks' end",
       Pad(kBlock - 60 - kOpen.size()) + kOpen + name125 + "\tv\n" + kClose,
       0,
       {name125},
       {"v"}},
      {"an over-long line across the read blocks' end",
       Pad(kBlock - 40 - kOpen.size()) + kOpen + std::string(128, 'v') + "\n" + kClose,
       3,
       {},
       {}},
  };
  // Every row rewrites the same file, which Write truncates. The expectations are non-fatal, so
  // one failing row does not hide the others.
  for (const auto& c : cases) {
    EXPECT_EQ(Read(temp.Write("attributes.txt", c.bytes)), c.status) << c.what;
    EXPECT_EQ(TextsOf(names), c.names) << c.what;
    EXPECT_EQ(TextsOf(values), c.values) << c.what;
  }
}

TEST_F(AttributesFileTest, PathsThatGiveNoFile) {
  // An empty path gives the same status as a file without pairs, but a missing file gives 2. The
  // old entries are cleared in both cases.
  EXPECT_EQ(Read(""), 1);
  EXPECT_THAT(TextsOf(names), IsEmpty());
  EXPECT_THAT(TextsOf(values), IsEmpty());

  EXPECT_EQ(Read(temp.File("missing.txt")), 2);
  EXPECT_THAT(TextsOf(names), IsEmpty());
  EXPECT_THAT(TextsOf(values), IsEmpty());

  // A directory opens on some systems but cannot be read: 2 as well, and no hang.
  EXPECT_EQ(Read(temp.path().string()), 2);
  EXPECT_THAT(TextsOf(names), IsEmpty());

  // With resolution on, a path that the host cannot resolve gives 1.
  control::SetSupportDLName(1);
  // The private function is called directly because Read("") gives 1 even without resolution, as
  // checked above, and so could not show the difference.
  QORRawCollPV lines;
  EXPECT_EQ(GetAttributesAsList("", lines), 1);
}

TEST_F(AttributesFileTest, ReadsTheResolvedPath) {
  temp.Write("attributes.txt", kOpen + "a\tb\n" + kClose);
  control::DefineDLName("ATTRDIR", temp.path().string());
  control::SetSupportDLName(1);
  // The journal must be on before the read, or the resolving call would not be recorded.
  control::EnableJournal(true);
  EXPECT_EQ(Read("ATTRDIR\\attributes.txt"), 0);
  EXPECT_THAT(TextsOf(names), ElementsAre("a"));
  const auto journal = control::Journal();
  // Other host calls may be in the journal too, so the entry is searched for rather than expected
  // at a fixed place. The check for empty args guards the access to args[0].
  EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const auto& e) {
    return e.call == "QORGetRealPath" && !e.args.empty() && e.args[0] == "ATTRDIR\\attributes.txt";
  }));

  // The name stays defined, but with resolution off the path is taken literally and no such file
  // exists.
  control::SetSupportDLName(0);
  EXPECT_EQ(Read("ATTRDIR\\attributes.txt"), 2);
}

TEST_F(AttributesFileTest, BlockLinesAsCopies) {
  // This level hands out raw lines and does not judge them: an absent block or a line without a
  // tab is still 0, where GetListOfAttributes gives 1. After a format error the lines read so far
  // stay in the list, so the caller has to release them for status 3 as well.
  const struct {
    const char* what;
    std::string bytes;
    int status;
    std::vector<std::string> lines;
  } cases[] = {
      {"the block's lines, empty ones too",
       "x\n" + kOpen + "a\tb\n\nno tab\n" + kClose,
       0,
       {"a\tb", "", "no tab"}},
      {"no block", "a\tb\n", 0, {}},
      {"lines before a format error stay", kOpen + "a\tb\nc\n" + kOpen, 3, {"a\tb", "c"}},
      {"end of file inside the block", kOpen + "a\tb", 3, {"a\tb"}},
  };
  for (const auto& c : cases) {
    QORRawCollPV lines;
    // The old entry points to static storage, so the reader may only drop the pointer and must not
    // free it. Were it left in the list, TakeLines would pass it to free.
    static char sentinel[] = "from before";
    lines.Append(sentinel);
    EXPECT_EQ(GetAttributesAsList(temp.Write("a.txt", c.bytes).c_str(), lines), c.status) << c.what;
    EXPECT_EQ(TakeLines(lines), c.lines) << c.what;
  }

  QORRawCollPV lines;
  static char sentinel[] = "from before";
  lines.Append(sentinel);
  EXPECT_EQ(GetAttributesAsList(nullptr, lines), 1);
  EXPECT_EQ(lines.Size(), 0);
  // The sentinel is appended again before each call, since the call before has emptied the list
  // and the size check would otherwise prove nothing.
  lines.Append(sentinel);
  EXPECT_EQ(GetAttributesAsList(temp.File("missing").c_str(), lines), 2);
  EXPECT_EQ(lines.Size(), 0);
  lines.Append(sentinel);
  EXPECT_EQ(GetAttributesAsList(temp.path().string().c_str(), lines), 2);
  EXPECT_EQ(lines.Size(), 0);
}

}  // namespace
