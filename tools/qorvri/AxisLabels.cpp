// Text sizes and label places of the axis picture.
#include "AxisLabels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Utf8.h"

namespace qorvri::tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAscent = 0.95;   // of the font size, accents included
constexpr double kDescent = 0.25;  // of the font size
constexpr double kGap = 1;         // pixels kept free between two boxes

// Advance widths in em, rounded up from DejaVu Sans, the widest of the usual fonts.
double Advance(unsigned char c) {
  if (c == 'M' || c == 'W' || c == 'm' || c == 'w') return 1.0;
  if (c >= 'A' && c <= 'Z') return 0.8;
  if (c >= 'a' && c <= 'z') return 0.64;
  if (c >= '0' && c <= '9') return 0.66;
  switch (c) {
    case ' ':
      return 0.33;
    case '.':
    case ',':
    case ':':
    case ';':
    case '\'':
    case '!':
    case '|':
      return 0.36;
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
      return 0.42;
    case '-':
      return 0.4;
    default:
      return 1.0;  // & % @ and the like are as wide as an em
  }
}

}  // namespace

double TextWidth(const std::string& utf8, double fontSize) {
  double ems = 0;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = Utf8SequenceLength(utf8, at);
    const auto c = static_cast<unsigned char>(utf8[at]);
    // Outside ASCII an em covers letters of every script, ideographs included; signs
    // beyond the basic plane (emoji) are drawn a little wider still.
    ems += length <= 1 && c < 0x80 ? Advance(c) : length == 4 ? 1.3 : 1.0;
    at += std::max<size_t>(length, 1);
  }
  return ems * fontSize;
}

Box TextBox(double x, double y, double width, double fontSize) {
  return {x, y - kAscent * fontSize, x + width, y + kDescent * fontSize};
}

double BaselineBelow(double top, double fontSize) { return top + kAscent * fontSize; }

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right + kGap && b.left < a.right + kGap && a.top < b.bottom + kGap &&
         b.top < a.bottom + kGap;
}

bool Inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

bool Crosses(const Box& box, Point2 a, Point2 b) {
  // Liang-Barsky: clip the segment's parameter range to each side of the box.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

std::vector<std::string> Wrap(const std::string& text, double fontSize, double width) {
  std::vector<std::string> lines;
  std::string line;
  const auto flush = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    std::string joined = line;
    if (!joined.empty()) joined += ' ';
    joined += word;
    if (TextWidth(joined, fontSize) <= width) {
      line = joined;
      continue;
    }
    flush();
    // A word wider than a line on its own is cut between characters.
    for (size_t c = 0; c < word.size();) {
      const size_t length = std::max<size_t>(Utf8SequenceLength(word, c), 1);
      const std::string longer = line + word.substr(c, length);
      if (!line.empty() && TextWidth(longer, fontSize) > width) flush();
      line += word.substr(c, length);
      c += length;
    }
  }
  flush();
  return lines;
}

bool LabelPlacer::Free(const Box& box) const {
  if (!Inside(box, _area)) return false;
  for (const Box& taken : _taken)
    if (Overlap(box, taken)) return false;
  return true;
}

bool LabelPlacer::TakeIfClear(const Box& box) {
  if (!Free(box) || LinesCrossed(box) > 0) return false;
  _taken.push_back(box);
  return true;
}

int LabelPlacer::LinesCrossed(const Box& box) const {
  int crossed = 0;
  for (const Line& line : _lines) crossed += Crosses(box, line.a, line.b) ? 1 : 0;
  return crossed;
}

bool LabelPlacer::Place(Point2 point, double width, double height, const std::vector<double>& avoid,
                        Box& placed, bool& far) {
  static const double kRings[] = {6, 18, 34, 54, 80, 112, 150, 200, 260, 340};
  bool found = false;
  double best = 0;
  int ringIndex = 0;
  for (double radius : kRings) {
    const int directions = ringIndex < 3 ? 8 : 16;
    // The directions of this ring, those farthest from the arrows first.
    std::vector<std::pair<double, double>> order;  // (distance to the nearest arrow, angle)
    for (int k = 0; k < directions; ++k) {
      const double angle = kPi / 4 + k * 2 * kPi / directions;
      double nearest = kPi;
      for (double a : avoid)
        nearest = std::min(nearest, std::fabs(std::remainder(angle - a, 2 * kPi)));
      order.push_back({nearest, angle});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first + 1e-9; });
    for (size_t rank = 0; rank < order.size(); ++rank) {
      const double c = std::cos(order[rank].second), s = std::sin(order[rank].second);
      const double px = point.x + radius * c, py = point.y + radius * s;
      Box box;
      box.left = c > 0.38 ? px : c < -0.38 ? px - width : px - width / 2;
      box.top = s > 0.38 ? py : s < -0.38 ? py - height : py - height / 2;
      box.right = box.left + width;
      box.bottom = box.top + height;
      // Farther out, or over an arrow, or in a worse direction: in that order of cost,
      // but one ring farther is cheaper than covering an arrow.
      const double score = ringIndex * 4.0 + static_cast<double>(rank) * 3.9 / directions;
      if (found && score >= best) continue;
      if (!Free(box)) continue;
      const double total = score + 6.0 * LinesCrossed(box);
      if (found && total >= best) continue;
      found = true;
      best = total;
      placed = box;
      far = ringIndex >= 2;
    }
    // Nothing farther out can beat a place found free of arrows.
    if (found && best < (ringIndex + 1) * 4.0) break;
    ++ringIndex;
  }
  if (found) _taken.push_back(placed);
  return found;
}

}  // namespace qorvri::tool
