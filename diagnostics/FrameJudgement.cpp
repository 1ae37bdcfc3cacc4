// The judgement of a frame (origin and three directions): finite numbers, unit
// directions, right angles, right-handedness, within a tolerance, with what was measured
// kept so that a message can quote it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "QORVriToolsDiagnostics.h"

namespace {

constexpr const char* kDirection[3] = {"X", "Y", "Z"};
// Pair p is X with Y (0), Y with Z (1) or Z with X (2). The bits of not_perpendicular and the
// entries of cosine and angle all follow this order.
constexpr int kPairFirst[3] = {0, 1, 2};
constexpr int kPairSecond[3] = {1, 2, 0};
constexpr double kPi = 3.14159265358979323846;

// A direction measured: its length, and the direction scaled to length 1. Scaled by its
// largest component first, so that no finite direction overflows or underflows.
struct Measured {
  double length = std::nan("");
  double unit[3] = {0, 0, 0};
  bool finite = false;
};

// Takes three numbers. One that is not finite leaves length NaN and finite false. (3e200, 4e200,
// 0) is scaled to (0.75, 1, 0), whose norm 1.25 gives length 5e200, where squaring the numbers as
// they are would overflow.
Measured Measure(const double* d) noexcept {
  Measured m;
  if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2])) return m;
  m.finite = true;
  const double largest = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
  // Dividing by a largest component of 0 would give NaN; unit stays all zeros here, so the caller
  // has to exclude the direction by its length.
  if (largest == 0) {
    m.length = 0;
    return m;
  }
  const double x = d[0] / largest, y = d[1] / largest, z = d[2] / largest;
  const double norm = std::sqrt(x * x + y * y + z * z);  // between 1 and sqrt(3)
  m.length = largest * norm;                             // infinite only beyond DBL_MAX
  m.unit[0] = x / norm;
  m.unit[1] = y / norm;
  m.unit[2] = z / norm;
  return m;
}

double Dot(const double* a, const double* b) noexcept {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A number for a message: six digits, more where six would show the value the flaw says
// it is not (a length of 1.0000003 is not "1"); never "-0".
std::string Number(double value, double not_this) {
  char text[40];
  // Adds digits until the text, read back, differs from not_this: 1.0000003 against 1 gives "1" at
  // six and seven digits and "1.0000003" at eight. Seventeen digits tell any two doubles apart. A
  // value equal to not_this keeps six.
  for (int precision = 6; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value + 0.0);
    if (value == not_this || std::strtod(text, nullptr) != not_this) break;
  }
  if (std::strcmp(text, "-0") == 0) return "0";
  return text;
}

std::string Join(const std::string& list, const std::string& item) {
  return list.empty() ? item : list + ", " + item;
}

// n counts from 0 and is not checked: 0 gives "1st", and 11 is the last allowed.
const char* Ordinal(int n) noexcept {
  static const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th",  "5th",  "6th",
                                          "7th", "8th", "9th", "10th", "11th", "12th"};
  return kOrdinals[n];
}

// Expects one flaw whose bit is set in j.flaws, else the list in the sentence would be empty.
// Building the strings can throw, which QORDescribeFrameFlaw catches.
std::string Describe(const QORFrameJudgement& j, int flaw) {
  std::string text;
  switch (flaw) {
    case QOR_FRAME_NOT_FINITE: {
      static const char* const kOwner[4] = {"the origin", "X", "Y", "Z"};
      static const char* const kComponent[3] = {"x", "y", "z"};
      // Bit 7 gives "the 8th (y of Y)": 7 % 3 is component 1 and 7 / 3 is owner 2.
      for (int i = 0; i < 12; ++i)
        if ((j.not_finite & (1u << i)) != 0)
          text = Join(text, std::string("the ") + Ordinal(i) + " (" + kComponent[i % 3] + " of " +
                                kOwner[i / 3] + ")");
      return "numbers that are not finite: " + text;
    }
    case QOR_FRAME_ZERO_DIRECTION:
      for (int d = 0; d < 3; ++d)
        if ((j.zero & (1u << d)) != 0)
          text = Join(text, std::string(kDirection[d]) + " has length " + Number(j.length[d], 1));
      return text + ": a zero direction points nowhere";
    case QOR_FRAME_NOT_UNIT:
      for (int d = 0; d < 3; ++d)
        if ((j.not_unit & (1u << d)) != 0)
          text = Join(text, std::string(kDirection[d]) + " has length " + Number(j.length[d], 1));
      return text + ", not 1";
    case QOR_FRAME_NOT_PERPENDICULAR:
      for (int p = 0; p < 3; ++p)
        if ((j.not_perpendicular & (1u << p)) != 0)
          text = Join(text, std::string(kDirection[kPairFirst[p]]) + " and " +
                                kDirection[kPairSecond[p]] + " are at " + Number(j.angle[p], 90) +
                                " degrees (cosine " + Number(j.cosine[p], 0) + ")");
      return text + ", not at right angles";
    case QOR_FRAME_FLAT:
      return "X, Y and Z lie in one plane ((X x Y) . Z is " + Number(j.handedness, 0) +
             "): the frame has no handedness";
    case QOR_FRAME_LEFT_HANDED:
      return "left-handed: X x Y points against Z ((X x Y) . Z is " + Number(j.handedness, -1) +
             ")";
    default:
      return "";
  }
}

}  // namespace

// Reads twelve numbers: the origin, then X, Y and Z, three each. Returns the flaws as a bit mask,
// 0 for a frame without any, or -1 for a null pointer, with nothing written.
int QORJudgeFrame(const double* numbers, double tolerance, QORFrameJudgement* out) {
  if (numbers == nullptr || out == nullptr) return -1;
  QORFrameJudgement j{};
  j.tolerance =
      std::isfinite(tolerance) && tolerance >= 0 ? tolerance : QOR_FRAME_DEFAULT_TOLERANCE;
  for (int i = 0; i < 12; ++i)
    if (!std::isfinite(numbers[i])) j.not_finite |= 1u << i;
  Measured m[3];
  for (int d = 0; d < 3; ++d) {
    m[d] = Measure(&numbers[3 + 3 * static_cast<std::size_t>(d)]);
    j.length[d] = m[d].length;
    if (!m[d].finite) continue;
    // A direction is zero or not unit, never both. With a tolerance of 0.001, length 0.0005 is
    // zero, 0.998 is not unit and 1.0005 passes.
    if (m[d].length <= j.tolerance)
      j.zero |= 1u << d;
    else if (std::fabs(m[d].length - 1) > j.tolerance)
      j.not_unit |= 1u << d;
  }
  // Angles and handedness need directions that point somewhere.
  auto usable = [&](int d) { return m[d].finite && (j.zero & (1u << d)) == 0; };
  for (int p = 0; p < 3; ++p) {
    // NaN stands for "not measured" and remains when either direction of the pair is unusable.
    j.cosine[p] = j.angle[p] = std::nan("");
    const int a = kPairFirst[p], b = kPairSecond[p];
    if (!usable(a) || !usable(b)) continue;
    // Rounding can carry the product of two unit vectors just past 1, where acos would give NaN.
    const double cosine = std::clamp(Dot(m[a].unit, m[b].unit), -1.0, 1.0);
    j.cosine[p] = cosine + 0.0;
    j.angle[p] = std::acos(cosine) * 180 / kPi;
    // The tolerance applies to the cosine, not to degrees: 0.001 allows about 0.057 degrees off a
    // right angle.
    if (std::fabs(cosine) > j.tolerance) j.not_perpendicular |= 1u << p;
  }
  j.handedness = std::nan("");
  if (usable(0) && usable(1) && usable(2)) {
    const double* x = m[0].unit;
    const double* y = m[1].unit;
    const double cross[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                             x[0] * y[1] - x[1] * y[0]};
    // The triple product is 1 for a right-handed frame at right angles, -1 for its mirror image
    // and 0 for directions in one plane. X (1,0,0), Y (0,1,0), Z (0,0,-1) has the cross product
    // (0,0,1) and gives -1.
    j.handedness = Dot(cross, m[2].unit) + 0.0;
  }
  if (j.not_finite != 0) j.flaws |= QOR_FRAME_NOT_FINITE;
  if (j.zero != 0) j.flaws |= QOR_FRAME_ZERO_DIRECTION;
  if (j.not_unit != 0) j.flaws |= QOR_FRAME_NOT_UNIT;
  if (j.not_perpendicular != 0) j.flaws |= QOR_FRAME_NOT_PERPENDICULAR;
  // An unmeasured handedness is NaN, which fails both this comparison and the next, so neither
  // flaw is set. A value of exactly -tolerance counts as flat, not left-handed.
  if (std::fabs(j.handedness) <= j.tolerance) j.flaws |= QOR_FRAME_FLAT;
  if (j.handedness < -j.tolerance) j.flaws |= QOR_FRAME_LEFT_HANDED;
  *out = j;
  return static_cast<int>(j.flaws);
}

// Takes a single flaw, not a mask of several. An unknown value gives an empty text, never null,
// which QORDescribeFrameFlaw uses to reject it.
const char* QORFrameFlawCode(int flaw) {
  switch (flaw) {
    case QOR_FRAME_NOT_FINITE:
      return "frame-not-finite";
    case QOR_FRAME_ZERO_DIRECTION:
      return "frame-zero-direction";
    case QOR_FRAME_NOT_UNIT:
      return "frame-not-unit";
    case QOR_FRAME_NOT_PERPENDICULAR:
      return "frame-not-perpendicular";
    case QOR_FRAME_FLAT:
      return "frame-flat";
    case QOR_FRAME_LEFT_HANDED:
      return "frame-left-handed";
    default:
      return "";
  }
}

// Returns the length of the whole sentence without its terminator, even when text holds less. A
// call with null text or size 0 thus tells the room needed, less one byte; 0 means there is
// nothing to say.
int QORDescribeFrameFlaw(const QORFrameJudgement* judgement, int flaw, char* text, int size) {
  std::string sentence;
  if (judgement != nullptr && QORFrameFlawCode(flaw)[0] != '\0' &&
      (judgement->flaws & static_cast<unsigned>(flaw)) != 0) {
    try {
      sentence = Describe(*judgement, flaw);
    } catch (...) {  // no memory for a sentence of a hundred bytes: nothing said
      sentence.clear();
    }
  }
  if (text != nullptr && size > 0) {
    // One byte is kept for the terminator: size 10 takes at most 9 characters.
    const std::size_t kept = std::min(sentence.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, sentence.data(), kept);
    text[kept] = '\0';
  }
  return static_cast<int>(sentence.size());
}
