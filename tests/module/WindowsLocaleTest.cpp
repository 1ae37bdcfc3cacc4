// The C library's locales the axis reader relies on: "English" exists and reads numbers
// with a dot; a comma-decimal user locale ("German") would misread them without it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Puts the numeric locale back as it was when the test began.
class NumericLocaleGuard {
 public:
  NumericLocaleGuard() : _saved(std::setlocale(LC_NUMERIC, nullptr)) {}
  ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, _saved.c_str()); }

 private:
  std::string _saved;
};

// The number at the start of text as the C library reads it in the current locale; -1
// when there is none.
double Scan(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  return end == text ? -1 : value;
}

TEST(WindowsLocale, EnglishReadsADotWhereGermanStopsAtIt) {
  NumericLocaleGuard guard;
  if (std::setlocale(LC_NUMERIC, "German") == nullptr) GTEST_SKIP() << "no German locale here";
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(Scan("2.5"), 2.0);

  ASSERT_NE(std::setlocale(LC_NUMERIC, "English"), nullptr) << "the axis reader needs English";
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(Scan("2.5"), 2.5);
  EXPECT_EQ(Scan("-1.25e2"), -125.0);
}

}  // namespace
