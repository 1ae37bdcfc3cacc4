// A picture of axis systems in an isometric view, as an SVG document.
#include "AxisSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Utf8.h"

namespace qorvri::tool {

namespace {

constexpr double kWidth = 640;
constexpr double kPlotHeight = 440;
constexpr double kMargin = 40;
constexpr double kLegendLine = 16;

struct Point2 {
  double x, y;
};

struct Vector3 {
  double x, y, z;
};

Vector3 At(const AxisDrawing& axis, int first) {
  return {axis.numbers[first], axis.numbers[first + 1], axis.numbers[first + 2]};
}

double Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Isometric projection: X to the lower right, Y to the lower left, Z up (SVG's y grows
// downwards, so up is negative).
Point2 Project(const Vector3& p) {
  const double c = std::sqrt(3.0) / 2, s = 0.5;  // cos and sin of 30 degrees
  return {(p.x - p.y) * c, (p.x + p.y) * s - p.z};
}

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

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

}  // namespace

std::string RenderAxisSvg(const std::vector<AxisDrawing>& axes) {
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
  const double arrow = std::max(spread / 4, 1.0);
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
    extend(Project(o));
    for (int d = 0; d < 3; ++d) {
      const Vector3 v = At(axes[i], 3 + 3 * d);
      const Vector3 tip = {o.x + v.x * scale, o.y + v.y * scale, o.z + v.z * scale};
      drawn[i].push_back({Project(o), Project(tip), d});
      extend(Project(tip));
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
      "gives the numbers no meaning of its own. Isometric view; the arrows share one scale.",
  };
  for (size_t i = 0; i < axes.size(); ++i)
    if (!Drawable(axes[i]))
      legend.push_back(ToValidUtf8(axes[i].label) +
                       ": not drawn, a number is not finite or too large");
  if (axes.empty()) legend.push_back("The file holds no axis system.");

  const double height = kPlotHeight + kLegendLine * (legend.size() + 1);
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(kWidth) + " " + Num(height) + "\">\n";
  svg +=
      "<defs>\n"
      "<marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"8\" "
      "markerHeight=\"8\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" "
      "fill=\"context-stroke\"/></marker>\n"
      "</defs>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  static const char* const kColours[3] = {"#d62728", "#2ca02c", "#1f77b4"};
  static const char* const kLetters[3] = {"X", "Y", "Z"};
  for (size_t i = 0; i < axes.size(); ++i) {
    if (drawn[i].empty()) continue;
    svg += "<g class=\"axis\">\n";
    for (const Segment& s : drawn[i]) {
      const Point2 a = screen(s.from), b = screen(s.to);
      const bool degenerate = std::hypot(b.x - a.x, b.y - a.y) < 0.5;
      if (!degenerate)
        svg += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) +
               "\" y2=\"" + Num(b.y) + "\" stroke=\"" + kColours[s.direction] +
               "\" stroke-width=\"2\" marker-end=\"url(#head)\"/>\n";
      svg += "<text x=\"" + Num(b.x + 4) + "\" y=\"" + Num(b.y - 4) +
             "\" font-size=\"11\" fill=\"" + kColours[s.direction] + "\">" + kLetters[s.direction] +
             "</text>\n";
    }
    const Point2 o = screen(drawn[i].front().from);
    svg += "<circle cx=\"" + Num(o.x) + "\" cy=\"" + Num(o.y) + "\" r=\"3\" fill=\"black\"/>\n";
    svg += "<text x=\"" + Num(o.x + 6) + "\" y=\"" + Num(o.y + 14) +
           "\" font-family=\"sans-serif\" font-size=\"12\">" + Escape(ToValidUtf8(axes[i].label)) +
           "</text>\n";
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
