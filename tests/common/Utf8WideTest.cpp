// The UTF-8 and UTF-16 conversions behind every Windows file name, on any platform.
#include <gmock/gmock.h>

#include <string>

#include "Utf8Wide.h"

namespace {

TEST(Utf8Wide, ValidTextRoundTrips) {
  const struct {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"empty", "", u""},
      {"ASCII", "part.prt", u"part.prt"},
      {"Latin-1", "äfile", u"\u00e4file"},
      {"Cyrillic", "деталь", u"\u0434\u0435\u0442\u0430\u043b\u044c"},
      {"CJK", "図面", u"\u56f3\u9762"},
      {"the last of the plane", "\xef\xbf\xbf", u"\uffff"},
      {"an emoji, a surrogate pair", "🔩", u"\xd83d\xdd29"},
      {"the last character", "\xf4\x8f\xbf\xbf", u"\xdbff\xdfff"},
  };
  for (const auto& c : cases) {
    std::u16string wide = u"stale";
    EXPECT_TRUE(qorvri::platform::ToUtf16(c.utf8, wide)) << c.what;
    EXPECT_EQ(wide, c.utf16) << c.what;
    EXPECT_EQ(qorvri::platform::ToUtf8(std::u16string_view(c.utf16)), c.utf8) << c.what;
  }
}

TEST(Utf8Wide, TextThatIsNotUtf8IsRefused) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a Latin-1 byte", "\xe4"},
      {"a stray continuation byte", "a\x80"},
      {"a sequence cut short", "\xd0"},
      {"a three-byte sequence cut short", "\xe5\x9b"},
      {"an over-long slash", "\xc0\xaf"},
      {"an over-long three-byte form", "\xe0\x80\xaf"},
      {"an over-long four-byte form", "\xf0\x80\x80\xaf"},
      {"a surrogate", "\xed\xa0\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80"},
      {"a lead byte past F4", "\xf5\x80\x80\x80"},
      {"a lead byte followed by ASCII", "\xc3("},
  };
  for (const auto& c : cases) {
    std::u16string wide = u"kept";
    EXPECT_FALSE(qorvri::platform::AppendUtf16(c.bytes, wide)) << c.what;
    EXPECT_EQ(wide, u"kept") << c.what;
  }
}

TEST(Utf8Wide, ALoneSurrogateBecomesTheReplacementCharacter) {
  EXPECT_EQ(qorvri::platform::ToUtf8(std::u16string_view(u"a\xd83d"
                                                         u"b")),
            "a\xef\xbf\xbd"
            "b");
  EXPECT_EQ(qorvri::platform::ToUtf8(std::u16string_view(u"\xdd29")), "\xef\xbf\xbd");
}

}  // namespace
