// A picture of axis systems in a dimetric view, as an SVG document.
#include "AxisSvg.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "Utf8.h"
#include "Value.h"

namespace qorvri::tool {

namespace {

constexpr double kWidth = 720;
constexpr double kPlotHeight = 480;
constexpr double kMargin = 56;
constexpr double kLegendLine = 16;
constexpr std::size_t kLongestLabel = 28;  // characters of a name shown
constexpr double kPi = 3.14159265358979323846;

struct Point2 {
  double x, y;
};

struct Vector3 {
  double x, y, z;
};

Vector3 At(const AxisDrawing& axis, int first) {
  return {axis.numbers[first], axis.numbers[first + 1], axis.numbers[first + 2]};
}

double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 Unit(const Vector3& v) {
  const double n = Length(v);
  return {v.x / n, v.y / n, v.z / n};
}

// The view: seen from azimuth 25 and elevation 20 degrees, a dimetric view turned from
// the isometric one so that no common direction, (1,1,1) included, points at the
// viewer. X goes to the lower right, Y to the lower left, Z straight up.
struct View {
  Vector3 toViewer, right, up;
  View() {
    const double az = 25 * kPi / 180, el = 20 * kPi / 180;
    toViewer = {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
    right = Unit(Cross(toViewer, {0, 0, 1}));
    up = Cross(right, toViewer);
  }
  // SVG's y grows downwards, so up is negative.
  Point2 Project(const Vector3& p) const { return {Dot(p, right), -Dot(p, up)}; }
};

bool Drawable(const AxisDrawing& axis) {
  for (double n : axis.numbers)
    if (!std::isfinite(n)) return false;
  // Products of very large numbers overflow the projection; such a record is not drawn.
  for (double n : axis.numbers)
    if (std::fabs(n) > 1e150) return false;
  return true;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    }
  }
  return out;
}

// At most kLongestLabel characters of a name, cut at a character and marked as cut.
std::string Clipped(const std::string& utf8) {
  std::size_t cut = 0, characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++characters) {
    if (characters == kLongestLabel - 1) cut = at;
    at += std::max<std::size_t>(Utf8SequenceLength(utf8, at), 1);
  }
  if (characters <= kLongestLabel) return utf8;
  return utf8.substr(0, cut) + "\xE2\x80\xA6";  // an ellipsis
}

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// Three significant digits, for lengths of the picture's own.
std::string Rounded(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3g", v);
  return buffer;
}

std::string Coordinates(const Vector3& p) {
  return "(" + FormatNumber(p.x) + ", " + FormatNumber(p.y) + ", " + FormatNumber(p.z) + ")";
}

// A round length (1, 2 or 5 times a power of ten) close to below the given one.
double RoundLength(double length) {
  if (!(length > 0) || !std::isfinite(length)) return 0;
  const double power = std::pow(10.0, std::floor(std::log10(length)));
  for (double step : {5.0, 2.0, 1.0})
    if (step * power <= length) return step * power;
  return power;
}

// What is odd about an axis's directions, for the legend; "" when nothing.
std::string DirectionNote(const AxisDrawing& axis, const View& view) {
  static const char* const kNames[3] = {"X", "Y", "Z"};
  Vector3 d[3];
  double longest = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = At(axis, 3 + 3 * k);
    longest = std::max(longest, Length(d[k]));
  }
  std::string note;
  const auto add = [&](const std::string& text) { note += (note.empty() ? "" : "; ") + text; };
  for (int k = 0; k < 3; ++k)
    if (Length(d[k]) == 0) add(std::string("the ") + kNames[k] + " direction has length zero");
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b)
      if (Length(d[a]) > 0 && Length(d[b]) > 0 &&
          Length(Cross(d[a], d[b])) <= 1e-9 * Length(d[a]) * Length(d[b]))
        add(std::string(kNames[a]) + " and " + kNames[b] + " are parallel");
  for (int k = 0; k < 3; ++k) {
    const double n = Length(d[k]);
    if (n > 0 && n >= 0.05 * longest &&
        std::fabs(Dot(d[k], view.toViewer)) / n > std::cos(5 * kPi / 180))
      add(std::string("the ") + kNames[k] + " direction points along the line of sight");
  }
  return note;
}

}  // namespace

std::string RenderAxisSvg(const std::vector<AxisDrawing>& axes) {
  const View view;
  // The common arrow length: a quarter of the spread of the origins, at least 1.
  double spread = 0, longest = 0;
  for (const auto& a : axes) {
    if (!Drawable(a)) continue;
    for (const auto& b : axes)
      if (Drawable(b)) {
        const Vector3 pa = At(a, 0), pb = At(b, 0);
        spread = std::max(spread, Length({pa.x - pb.x, pa.y - pb.y, pa.z - pb.z}));
      }
    for (int d = 3; d < 12; d += 3) longest = std::max(longest, Length(At(a, d)));
  }
  // Among many axes, arrows no longer than most origins are apart, so that neighbours
  // stay apart: at most 0.6 of the median distance of an origin to its nearest one.
  std::vector<double> nearest;
  for (size_t i = 0; i < axes.size(); ++i) {
    if (!Drawable(axes[i])) continue;
    double closest = 0;
    for (size_t j = 0; j < axes.size(); ++j) {
      if (j == i || !Drawable(axes[j])) continue;
      const Vector3 a = At(axes[i], 0), b = At(axes[j], 0);
      const double d = Length({a.x - b.x, a.y - b.y, a.z - b.z});
      if (d > 0 && (closest == 0 || d < closest)) closest = d;
    }
    if (closest > 0) nearest.push_back(closest);
  }
  double arrowLength = spread / 4;
  if (nearest.size() > 4) {
    const auto middle = nearest.begin() + static_cast<std::ptrdiff_t>(nearest.size() / 2);
    std::nth_element(nearest.begin(), middle, nearest.end());
    arrowLength = std::min(arrowLength, 0.6 * nearest[nearest.size() / 2]);
  }
  const double arrow = std::max(arrowLength, spread > 0 ? spread / 40 : 1.0);
  const double scale = longest > 0 ? arrow / longest : 0;

  // Every point to draw, to fit the view around them.
  struct Segment {
    Point2 from, to;
    int direction;
  };
  std::vector<std::vector<Segment>> drawn(axes.size());
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  const auto extend = [&](Point2 p) {
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
    }
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  for (size_t i = 0; i < axes.size(); ++i) {
    if (!Drawable(axes[i])) continue;
    const Vector3 o = At(axes[i], 0);
    extend(view.Project(o));
    for (int d = 0; d < 3; ++d) {
      const Vector3 v = At(axes[i], 3 + 3 * d);
      const Vector3 tip = {o.x + v.x * scale, o.y + v.y * scale, o.z + v.z * scale};
      drawn[i].push_back({view.Project(o), view.Project(tip), d});
      extend(view.Project(tip));
    }
  }
  const double spanX = std::max(maxX - minX, 1e-9), spanY = std::max(maxY - minY, 1e-9);
  const double fit = std::min((kWidth - 2 * kMargin) / spanX, (kPlotHeight - 2 * kMargin) / spanY);
  const double offsetX = (kWidth - spanX * fit) / 2, offsetY = (kPlotHeight - spanY * fit) / 2;
  const auto screen = [&](Point2 p) {
    return Point2{offsetX + (p.x - minX) * fit, offsetY + (p.y - minY) * fit};
  };

  std::vector<std::string> legend = {
      "Each axis system is drawn from its twelve numbers, read as origin (1-3),",
      "X direction (4-6), Y direction (7-9) and Z direction (10-12): the file format",
      "gives the numbers no meaning of its own. Dimetric view (X to the lower right,",
      "Y to the lower left, Z up); the arrows share one scale: a direction of length 1",
      "is drawn " + Rounded(scale) + " units long.",
  };
  // With many axes each is labelled by its number in the picture, and named in the legend.
  size_t drawable = 0;
  for (const auto& axis : axes) drawable += Drawable(axis) ? 1 : 0;
  const bool crowded = drawable > 12;
  for (size_t i = 0; i < axes.size(); ++i) {
    const std::string name = ToValidUtf8(axes[i].label);
    if (crowded && Drawable(axes[i])) {
      std::string line = std::to_string(i + 1);
      line += ": ";
      line += Clipped(name);
      line += ' ';
      line += Coordinates(At(axes[i], 0));
      legend.push_back(std::move(line));
    }
    if (!Drawable(axes[i])) {
      legend.push_back(name + ": not drawn, a number is not finite or too large");
      continue;
    }
    const std::string note = DirectionNote(axes[i], view);
    if (!note.empty()) legend.push_back(std::string(name).append(": ").append(note));
  }
  if (axes.empty()) legend.push_back("The file holds no axis system.");

  const double height = kPlotHeight + kLegendLine * static_cast<double>(legend.size() + 1);
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) + "\">\n";
  svg +=
      "<defs>\n"
      "<marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"5\" "
      "markerHeight=\"5\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" "
      "fill=\"context-stroke\"/></marker>\n"
      "</defs>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  static const char* const kColours[3] = {"#d62728", "#2ca02c", "#1f77b4"};
  static const char* const kLetters[3] = {"X", "Y", "Z"};
  for (size_t i = 0; i < axes.size(); ++i) {
    if (drawn[i].empty()) continue;
    const Point2 o = screen(drawn[i].front().from);
    // The name goes where the arrows are not: of eight directions around the origin,
    // the one farthest in angle from every arrow (below right when all are free).
    std::vector<double> angles;
    svg += "<g class=\"axis\">\n";
    for (const Segment& s : drawn[i]) {
      const Point2 a = screen(s.from), b = screen(s.to);
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      if (length < 0.5) continue;  // a zero direction, or one along the line of sight
      const Point2 unit = {(b.x - a.x) / length, (b.y - a.y) / length};
      angles.push_back(std::atan2(unit.y, unit.x));
      svg += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" +
             Num(b.y) + "\" stroke=\"" + kColours[s.direction] +
             "\" stroke-width=\"2\" marker-end=\"url(#head)\"/>\n";
      // The letter beyond the arrowhead, centred on the arrow's line.
      svg += "<text x=\"" + Num(b.x + unit.x * 11) + "\" y=\"" + Num(b.y + unit.y * 11) +
             "\" text-anchor=\"middle\" dominant-baseline=\"central\" font-family=\"sans-serif\" "
             "font-size=\"11\" font-weight=\"bold\" fill=\"" +
             kColours[s.direction] + "\">" + kLetters[s.direction] + "</text>\n";
    }
    Point2 away = {std::cos(kPi / 4), std::sin(kPi / 4)};
    double best = -1;
    for (int k = 0; k < 8; ++k) {
      const double candidate = kPi / 4 + k * kPi / 4;
      double nearest = kPi;
      for (double angle : angles)
        nearest = std::min(nearest, std::fabs(std::remainder(candidate - angle, 2 * kPi)));
      if (nearest > best + 1e-9) {
        best = nearest;
        away = {std::cos(candidate), std::sin(candidate)};
      }
    }
    svg += "<circle cx=\"" + Num(o.x) + "\" cy=\"" + Num(o.y) + "\" r=\"3\" fill=\"black\"/>\n";
    const std::string name = ToValidUtf8(axes[i].label);
    // The name, and the origin's coordinates on the line further from the origin.
    const double nameX = o.x + away.x * 14;
    const double nameY = o.y + away.y * 14 + (away.y > 0 ? 8 : -16);
    const char* anchor = away.x < -0.3 ? "end" : away.x > 0.3 ? "start" : "middle";
    const std::string where = Coordinates(At(axes[i], 0));
    svg += "<text x=\"" + Num(nameX) + "\" y=\"" + Num(nameY) + "\" text-anchor=\"" + anchor +
           "\" font-family=\"sans-serif\" font-size=\"12\"><title>" + Escape(name) + " " + where +
           "</title>" + Escape(crowded ? std::to_string(i + 1) : Clipped(name)) + "</text>\n";
    if (!crowded)
      svg += "<text x=\"" + Num(nameX) + "\" y=\"" + Num(nameY + 12) + "\" text-anchor=\"" +
             anchor + "\" font-family=\"sans-serif\" font-size=\"10\" fill=\"#555\">" +
             Escape(where) + "</text>\n";
    svg += "</g>\n";
  }

  // A scale bar of a round length in the units of the file, in the plane of the picture.
  const double bar = RoundLength(120 / fit);
  if (any && bar > 0 && std::isfinite(bar * fit)) {
    const double x = kMargin / 2, y = kPlotHeight - kMargin / 3, w = bar * fit;
    svg += "<g class=\"scale\" stroke=\"black\" stroke-width=\"1\">\n";
    svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(x + w) + "\" y2=\"" +
           Num(y) + "\"/>\n";
    svg += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y - 4) + "\" x2=\"" + Num(x) + "\" y2=\"" +
           Num(y + 4) + "\"/>\n";
    svg += "<line x1=\"" + Num(x + w) + "\" y1=\"" + Num(y - 4) + "\" x2=\"" + Num(x + w) +
           "\" y2=\"" + Num(y + 4) + "\"/>\n";
    svg += "<text x=\"" + Num(x + w + 6) + "\" y=\"" + Num(y + 4) +
           "\" stroke=\"none\" font-family=\"sans-serif\" font-size=\"11\">" + Rounded(bar) +
           " units</text>\n";
    svg += "</g>\n";
  }

  double y = kPlotHeight + kLegendLine;
  svg += "<g class=\"legend\" font-family=\"sans-serif\" font-size=\"11\">\n";
  for (const std::string& line : legend) {
    svg +=
        "<text x=\"" + Num(kMargin / 2) + "\" y=\"" + Num(y) + "\">" + Escape(line) + "</text>\n";
    y += kLegendLine;
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace qorvri::tool
