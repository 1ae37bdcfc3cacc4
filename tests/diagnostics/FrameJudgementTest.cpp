// The judgement of a frame: which flaws, the values measured, and the sentences that
// quote them, for sound frames, each flaw, the tolerance and numbers at the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "QORVriToolsDiagnostics.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the table. The numbers are twelve: the origin, then X, Y and Z, three each. The flaws
// are a bit mask of the QOR_FRAME_ values, 0 for a sound frame.
struct Frame {
  const char* what;
  std::vector<double> numbers;
  double tolerance;
  unsigned flaws;
};

// Gives the sentence for one flaw bit, empty when the judgement doesn't have that flaw. The length
// check holds only while the sentence fits the buffer, because the function returns the whole
// length even when it cuts the text.
std::string Said(const QORFrameJudgement& j, int flaw) {
  char text[256];
  const int length = QORDescribeFrameFlaw(&j, flaw, text, sizeof text);
  EXPECT_EQ(length, static_cast<int>(std::string(text).size()));
  return text;
}

TEST(FrameJudgementTest, FlawsOfEachKind) {
  // A negative tolerance asks for the default, while 0 is a real tolerance that demands exactness.
  // So 0.7071 twice, a length of about 0.99999, passes by default and is not unit at 0.
  const double kDefault = -1;
  const Frame cases[] = {
      {"base", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, kDefault, 0},
      {"turned 90 degrees about Z, far out", {1e9, -5, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1}, kDefault, 0},
      {"written with four decimals",
       {0, 0, 0, 0.7071, 0.7071, 0, -0.7071, 0.7071, 0, 0, 0, 1},
       kDefault,
       0},
      {"four decimals, exact tolerance",
       {0, 0, 0, 0.7071, 0.7071, 0, -0.7071, 0.7071, 0, 0, 0, 1},
       0,
       QOR_FRAME_NOT_UNIT},
      {"origin not finite",
       {kNaN, 0, kInf, 1, 0, 0, 0, 1, 0, 0, 0, 1},
       kDefault,
       QOR_FRAME_NOT_FINITE},
      {"direction not finite",
       {0, 0, 0, 1, 0, 0, 0, -kInf, 0, 0, 0, 1},
       kDefault,
       QOR_FRAME_NOT_FINITE},
      {"zero direction", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, kDefault, QOR_FRAME_ZERO_DIRECTION},
      {"long X", {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1}, kDefault, QOR_FRAME_NOT_UNIT},
      {"left-handed", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1}, kDefault, QOR_FRAME_LEFT_HANDED},
      {"X and Y at 60 degrees",
       {0, 0, 0, 1, 0, 0, 0.5, std::sqrt(0.75), 0, 0, 0, 1},
       kDefault,
       QOR_FRAME_NOT_PERPENDICULAR},
      {"Z along X: flat",
       {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0},
       kDefault,
       QOR_FRAME_NOT_PERPENDICULAR | QOR_FRAME_FLAT},
      // Finite numbers whose squares overflow are measured all the same.
      {"huge directions",
       {0, 0, 0, 1e300, 0, 0, 0, 1e300, 0, 0, 0, 1e300},
       kDefault,
       QOR_FRAME_NOT_UNIT},
      {"tiny directions",
       {0, 0, 0, 1e-300, 0, 0, 0, 1e-300, 0, 0, 0, 1e-300},
       0,
       QOR_FRAME_NOT_UNIT},
      {"all zero", std::vector<double>(12, 0.0), kDefault, QOR_FRAME_ZERO_DIRECTION},
      {"a tolerance that is not finite is the default",
       {0, 0, 0, 1.00001, 0, 0, 0, 1, 0, 0, 0, 1},
       kNaN,
       0},
  };
  for (const auto& c : cases) {
    QORFrameJudgement j;
    // The return value and the flaws field must carry the same mask; the return is signed because
    // -1 is kept for null arguments.
    EXPECT_EQ(QORJudgeFrame(c.numbers.data(), c.tolerance, &j), static_cast<int>(c.flaws))
        << c.what;
    EXPECT_EQ(j.flaws, c.flaws) << c.what;
    // The judgement reports the tolerance it used, not the one passed in. NaN needs its own test,
    // since NaN < 0 is false.
    EXPECT_EQ(j.tolerance, c.tolerance < 0 || std::isnan(c.tolerance) ? QOR_FRAME_DEFAULT_TOLERANCE
                                                                      : c.tolerance)
        << c.what;
    // Every flaw found is said, and no other.
    for (int flaw = 1; flaw <= QOR_FRAME_LEFT_HANDED; flaw <<= 1)
      EXPECT_EQ(Said(j, flaw).empty(), (c.flaws & static_cast<unsigned>(flaw)) == 0)
          << c.what << ", flaw " << flaw;
  }
}

TEST(FrameJudgementTest, MeasuredValuesAndWhichPartsAreAtFault) {
  QORFrameJudgement j;
  // By threes: the origin with a NaN y, X of length 2, a zero Y, and Z = (1, 1, 0). One frame thus
  // has several flaws at once, each with its own mask.
  const double numbers[12] = {0, kNaN, 0, 2, 0, 0, 0, 0, 0, 1, 1, 0};
  QORJudgeFrame(numbers, -1, &j);
  // Bit i stands for numbers[i], counted from 0, whereas the sentences count from 1: bit 1 is "the
  // 2nd".
  EXPECT_EQ(j.not_finite, 1u << 1);
  EXPECT_EQ(j.zero, 1u << 1);               // Y
  EXPECT_EQ(j.not_unit, 0b101u);            // X and Z (sqrt 2)
  // Bits and array entries for pairs run X-Y, Y-Z, Z-X, so index 2 is Z and X. Their lengths are
  // divided out: 2 / (2 * sqrt 2) gives the cosine 0.7071.
  EXPECT_EQ(j.not_perpendicular, 1u << 2);  // Z and X at 45 degrees
  EXPECT_DOUBLE_EQ(j.length[0], 2);
  EXPECT_DOUBLE_EQ(j.length[1], 0);
  EXPECT_DOUBLE_EQ(j.length[2], std::sqrt(2.0));
  EXPECT_NEAR(j.angle[2], 45, 1e-9);
  EXPECT_NEAR(j.cosine[2], std::sqrt(0.5), 1e-12);
  // Nothing is measured of a zero direction.
  EXPECT_TRUE(std::isnan(j.angle[0]) && std::isnan(j.angle[1]) && std::isnan(j.handedness));

  // The same j is used again, so the zero masks below also show that each call clears what the
  // last one left. A NaN in X spoils only what involves X: Y and Z still measure 90 degrees.
  const double direction[12] = {0, 0, 0, kNaN, 0, 0, 0, 1, 0, 0, 0, 1};
  QORJudgeFrame(direction, -1, &j);
  EXPECT_TRUE(std::isnan(j.length[0]));
  EXPECT_EQ(j.zero | j.not_unit | j.not_perpendicular, 0u);
  EXPECT_DOUBLE_EQ(j.angle[1], 90);

  // X = (0, 0, 1) and Y = (1, 0, 0) give X x Y = (0, 1, 0), which is Z, hence a handedness of 1.
  const double turned[12] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0};  // a turn of the base
  QORJudgeFrame(turned, -1, &j);
  EXPECT_DOUBLE_EQ(j.handedness, 1);
}

TEST(FrameJudgementTest, SentencesQuoteWhatWasMeasured) {
  struct Said_ {
    std::vector<double> numbers;
    double tolerance;
    int flaw;
    const char* text;
  };
  // A row may have more flaws than the one it asks about: the flat frame is also not
  // perpendicular. The length 1e-9 counts as zero, not merely as not unit.
  const Said_ cases[] = {
      {{0, kNaN, 0, 1, 0, 0, 0, 1, 0, 0, 0, kInf},
       -1,
       QOR_FRAME_NOT_FINITE,
       "numbers that are not finite: the 2nd (y of the origin), the 12th (z of Z)"},
      {{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1e-9},
       -1,
       QOR_FRAME_ZERO_DIRECTION,
       "Y has length 0, Z has length 1e-09: a zero direction points nowhere"},
      {{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0.5},
       -1,
       QOR_FRAME_NOT_UNIT,
       "X has length 2, Z has length 0.5, not 1"},
      // Six digits would say "1": more are shown.
      {{0, 0, 0, 1.0000003, 0, 0, 0, 1, 0, 0, 0, 1},
       1e-9,
       QOR_FRAME_NOT_UNIT,
       "X has length 1.0000003, not 1"},
      {{0, 0, 0, 1, 0, 0, 0.5, std::sqrt(0.75), 0, 0, 0, 1},
       -1,
       QOR_FRAME_NOT_PERPENDICULAR,
       "X and Y are at 60 degrees (cosine 0.5), not at right angles"},
      {{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1},
       -1,
       QOR_FRAME_LEFT_HANDED,
       "left-handed: X x Y points against Z ((X x Y) . Z is -1)"},
      {{0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0},
       -1,
       QOR_FRAME_FLAT,
       "X, Y and Z lie in one plane ((X x Y) . Z is 0): the frame has no handedness"},
  };
  for (const auto& c : cases) {
    QORFrameJudgement j;
    QORJudgeFrame(c.numbers.data(), c.tolerance, &j);
    EXPECT_EQ(Said(j, c.flaw), c.text);
  }
}

TEST(FrameJudgementTest, CodesAndArgumentsOutOfRange) {
  EXPECT_STREQ(QORFrameFlawCode(QOR_FRAME_NOT_UNIT), "frame-not-unit");
  EXPECT_STREQ(QORFrameFlawCode(QOR_FRAME_LEFT_HANDED), "frame-left-handed");
  // A code belongs to exactly one flaw bit; a combination or 0 gives an empty string, never null.
  EXPECT_STREQ(QORFrameFlawCode(QOR_FRAME_NOT_UNIT | QOR_FRAME_FLAT), "");
  EXPECT_STREQ(QORFrameFlawCode(0), "");
  const double base[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  QORFrameJudgement j;
  EXPECT_EQ(QORJudgeFrame(nullptr, -1, &j), -1);
  EXPECT_EQ(QORJudgeFrame(base, -1, nullptr), -1);
  // A sentence cut to the buffer is terminated, and its whole length returned.
  const double longX[12] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1};
  QORJudgeFrame(longX, -1, &j);
  char text[8] = "xxxxxxx";
  // "X has length 2, not 1" has 21 characters; 8 bytes hold the first 7 and the terminator.
  EXPECT_EQ(QORDescribeFrameFlaw(&j, QOR_FRAME_NOT_UNIT, text, sizeof text), 21);
  EXPECT_STREQ(text, "X has l");
  // A flaw the frame lacks returns 0 and still writes the buffer, replacing the earlier text with
  // an empty string.
  EXPECT_EQ(QORDescribeFrameFlaw(&j, QOR_FRAME_FLAT, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(QORDescribeFrameFlaw(nullptr, QOR_FRAME_NOT_UNIT, text, sizeof text), 0);
  // With no buffer the call only measures, so a caller can ask first and then allocate 21 + 1
  // bytes.
  EXPECT_EQ(QORDescribeFrameFlaw(&j, QOR_FRAME_NOT_UNIT, nullptr, 0), 21);
}

}  // namespace
