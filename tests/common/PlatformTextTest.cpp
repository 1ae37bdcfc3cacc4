// platform/'s code points and process environment, which the stand-in, the tool and
// the tests build their own text rules on.
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Environment.h"
#include "ProcessEnvironment.h"
#include "Utf8CodePoint.h"

namespace {

using qorvri::platform::DecodeUtf8;

TEST(Utf8CodePoint, DecodesOneSequenceAndSaysHowLongItIs) {
  const struct {
    const char* what;
    std::string text;
    std::size_t at;
    char32_t value;
    std::size_t length;
  } cases[] = {
      {"ASCII", "a", 0, U'a', 1},
      {"a NUL byte", std::string(1, '\0'), 0, 0, 1},
      {"the last of one byte", "\x7f", 0, 0x7F, 1},
      {"the first of two bytes", "\xc2\x80", 0, 0x80, 2},
      {"Latin-1 after ASCII", "xä", 1, 0xE4, 2},
      {"the first of three bytes", "\xe0\xa0\x80", 0, 0x800, 3},
      {"CJK", "図", 0, 0x56F3, 3},
      {"just below the surrogates", "\xed\x9f\xbf", 0, 0xD7FF, 3},
      {"the first of four bytes", "\xf0\x90\x80\x80", 0, 0x10000, 4},
      {"the last character", "\xf4\x8f\xbf\xbf", 0, 0x10FFFF, 4},
      // Each of these starts no valid sequence.
      {"a Latin-1 byte", "\xe4", 0, 0, 0},
      {"a stray continuation byte", "\x80", 0, 0, 0},
      {"cut short by the end", "\xe5\x9b", 0, 0, 0},
      {"cut short by the next character", "\xc3(", 0, 0, 0},
      {"an over-long slash", "\xc0\xaf", 0, 0, 0},
      {"an over-long three-byte form", "\xe0\x80\xaf", 0, 0, 0},
      {"an over-long four-byte form", "\xf0\x80\x80\xaf", 0, 0, 0},
      {"a surrogate", "\xed\xa0\x80", 0, 0, 0},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 0, 0, 0},
      {"a lead byte past F4", "\xf5\x80\x80\x80", 0, 0, 0},
  };
  for (const auto& c : cases) {
    const qorvri::platform::CodePoint code = DecodeUtf8(c.text, c.at);
    EXPECT_EQ(code.length, c.length) << c.what;
    if (c.length > 0) {
      EXPECT_EQ(code.value, c.value) << c.what;
    }
  }
}

TEST(Utf8CodePoint, EveryCodePointEncodesToWhatDecodesBack) {
  for (char32_t value = 0; value <= 0x10FFFF; ++value) {
    if (value >= 0xD800 && value <= 0xDFFF) continue;
    std::string out = "x";
    qorvri::platform::AppendUtf8(value, out);
    const qorvri::platform::CodePoint code = DecodeUtf8(out, 1);
    ASSERT_EQ(code.length, out.size() - 1) << std::hex << value;
    ASSERT_EQ(code.value, value) << std::hex << value;
  }
}

TEST(ProcessEnvironment, ReadsAVariableAsUtf8AndListsItsName) {
  const char* name = "QORVRI_PLATFORM_TEST_ДЕТАЛЬ";
  {
    qorvri::test::ScopedEnv set(name, "図面 äöü");
    EXPECT_EQ(qorvri::platform::EnvironmentValue(name), std::optional<std::string>("図面 äöü"));
    const std::vector<std::string> names = qorvri::platform::EnvironmentNames();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  }
  EXPECT_EQ(qorvri::platform::EnvironmentValue(name), std::nullopt);
  const std::vector<std::string> names = qorvri::platform::EnvironmentNames();
  EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end());
  EXPECT_EQ(qorvri::platform::EnvironmentValue(nullptr), std::nullopt);
}

}  // namespace
