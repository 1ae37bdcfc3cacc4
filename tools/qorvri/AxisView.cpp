// The views of the axis pictures, and what a picture makes of each frame.
#include "AxisView.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "QORVriToolsDiagnostics.h"
#include "Value.h"

namespace qorvri::tool {

namespace {
constexpr double kPi = 3.14159265358979323846;

Vector3 Unit(const Vector3& v) {
  const double n = Length(v);
  return {v.x / n, v.y / n, v.z / n};
}
}  // namespace

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

Vector3 At(const AxisDrawing& axis, int first) {
  const auto at = static_cast<std::size_t>(first);
  return {axis.numbers[at], axis.numbers[at + 1], axis.numbers[at + 2]};
}

View::View(AxisViewKind kind) : _kind(kind) {
  switch (kind) {
    case AxisViewKind::kTop:  // looking down z: x to the right, y up
      _toViewer = {0, 0, 1}, _right = {1, 0, 0}, _up = {0, 1, 0};
      return;
    case AxisViewKind::kFront:  // looking along +y: x to the right, z up
      _toViewer = {0, -1, 0}, _right = {1, 0, 0}, _up = {0, 0, 1};
      return;
    case AxisViewKind::kRight:  // looking along -x: y to the right, z up
      _toViewer = {1, 0, 0}, _right = {0, 1, 0}, _up = {0, 0, 1};
      return;
    case AxisViewKind::kDimetric:
      break;
  }
  // Seen from azimuth 25 and elevation 20 degrees, a dimetric view turned from the
  // isometric one so that no common direction, (1,1,1) included, points at the viewer.
  // Right, up and towards the viewer make a right-handed triple, as in the principal
  // views: the other order would draw the mirror image, a left-handed frame as a
  // right-handed one.
  const double az = 25 * kPi / 180, el = 20 * kPi / 180;
  _toViewer = {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
  _right = Unit(Cross({0, 0, 1}, _toViewer));
  _up = Cross(_toViewer, _right);
}

std::string View::Describe() const {
  switch (_kind) {
    case AxisViewKind::kTop:
      return "top view (x to the right, y up, z towards you)";
    case AxisViewKind::kFront:
      return "front view (x to the right, z up, y away from you)";
    case AxisViewKind::kRight:
      return "right view (y to the right, z up, x towards you)";
    case AxisViewKind::kDimetric:
      break;
  }
  return "dimetric view (x to the lower left, y to the lower right, z up)";
}

bool Usable(double n) { return std::isfinite(n) && std::fabs(n) <= kLargestDrawn; }

bool Placeable(const AxisDrawing& axis) {
  return Usable(axis.numbers[0]) && Usable(axis.numbers[1]) && Usable(axis.numbers[2]);
}

bool DirectionDrawable(const AxisDrawing& axis, int d) {
  const std::size_t first = 3 + 3 * static_cast<std::size_t>(d);
  bool nonZero = false;
  for (std::size_t k = first; k < first + 3; ++k) {
    if (!Usable(axis.numbers[k])) return false;
    nonZero = nonZero || axis.numbers[k] != 0;
  }
  return nonZero;
}

std::string FrameNote(const AxisDrawing& axis, double tolerance) {
  QORFrameJudgement judgement;
  if (QORJudgeFrame(axis.numbers.data(), tolerance, &judgement) <= 0) return "";
  std::string note;
  for (int flaw = QOR_FRAME_NOT_FINITE; flaw <= QOR_FRAME_LEFT_HANDED; flaw <<= 1) {
    char text[320];
    if (QORDescribeFrameFlaw(&judgement, flaw, text, sizeof text) == 0) continue;
    note += (note.empty() ? "" : "; ") + std::string(text);
  }
  return note;
}

std::string Short(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v + 0.0);
  // "1e8" for "1e+08": shorter, and as the file would write it.
  std::string text = buffer;
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::size_t digits = e + 1;
  std::string exponent;
  if (text[digits] == '-') exponent = "-";
  if (text[digits] == '+' || text[digits] == '-') ++digits;
  while (digits + 1 < text.size() && text[digits] == '0') ++digits;
  return text.substr(0, e + 1) + exponent + text.substr(digits);
}

std::string Coordinates(const Vector3& p) {
  // Adding 0 turns -0 into 0: "-0" in a picture reads as a mistake.
  return "(" + FormatNumber(p.x + 0.0) + ", " + FormatNumber(p.y + 0.0) + ", " +
         FormatNumber(p.z + 0.0) + ")";
}

}  // namespace qorvri::tool
