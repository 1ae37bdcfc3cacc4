// A picture of axis systems in a dimetric view, as an SVG document.
#include "AxisSvg.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "AxisLabels.h"
#include "Utf8.h"
#include "Value.h"

namespace qorvri::tool {

namespace {

constexpr double kMargin = 56;
constexpr double kLegendLine = 15;
constexpr double kLegendSize = 11;
constexpr std::size_t kLongestLabel = 28;  // characters of a name shown
constexpr double kPi = 3.14159265358979323846;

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

// A length in the units of the file, for people: "1 unit", "2.5 units".
std::string Units(double v) {
  const std::string number = Rounded(v);
  return number + (number == "1" ? " unit" : " units");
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

namespace {

constexpr size_t kMostNamed = 12;        // more drawn axes are labelled by their numbers
constexpr size_t kMostUnfitListed = 10;  // records that cannot be drawn, named one by one
constexpr double kNameSize = 12, kWhereSize = 10, kNumberSize = 11, kLetterSize = 11;
const char* const kColours[3] = {"#d62728", "#2ca02c", "#1f77b4"};
const char* const kLetters[3] = {"X", "Y", "Z"};

struct Segment {
  Point2 from, to;
  int direction;
};

// The common length of the arrows, in the units of the file, for the axes drawn.
double ArrowScale(const std::vector<const AxisDrawing*>& drawn) {
  // A quarter of the spread of the origins, at least 1; among many axes no longer than
  // most origins are apart, so that neighbours stay apart: at most 0.6 of the median
  // distance of an origin to its nearest one. Quadratic, but in the axes drawn alone.
  double spread = 0, longest = 0;
  std::vector<double> nearest;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Vector3 a = At(*drawn[i], 0);
    double closest = 0;
    for (size_t j = 0; j < drawn.size(); ++j) {
      const Vector3 b = At(*drawn[j], 0);
      const double d = Length({a.x - b.x, a.y - b.y, a.z - b.z});
      spread = std::max(spread, d);
      if (j != i && d > 0 && (closest == 0 || d < closest)) closest = d;
    }
    if (closest > 0) nearest.push_back(closest);
    for (int d = 3; d < 12; d += 3) longest = std::max(longest, Length(At(*drawn[i], d)));
  }
  double arrowLength = spread / 4;
  if (nearest.size() > 4) {
    const auto middle = nearest.begin() + static_cast<std::ptrdiff_t>(nearest.size() / 2);
    std::nth_element(nearest.begin(), middle, nearest.end());
    arrowLength = std::min(arrowLength, 0.6 * nearest[nearest.size() / 2]);
  }
  const double arrow = std::max(arrowLength, spread > 0 ? spread / 40 : 1.0);
  return longest > 0 ? arrow / longest : 0;
}

std::string Text(double x, double y, double size, const std::string& attributes,
                 const std::string& content) {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-family=\"sans-serif\" font-size=\"" +
         Num(size) + "\"" + attributes + ">" + content + "</text>\n";
}

std::string Background(const Box& box) {
  return "<rect x=\"" + Num(box.left) + "\" y=\"" + Num(box.top) + "\" width=\"" +
         Num(box.right - box.left) + "\" height=\"" + Num(box.bottom - box.top) +
         "\" fill=\"white\" fill-opacity=\"0.85\"/>\n";
}

// The point of the box nearest to p, where a leader line from p ends.
Point2 Nearest(const Box& box, Point2 p) {
  return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
}

}  // namespace

std::size_t AxesDrawn(const std::vector<AxisDrawing>& axes) {
  std::size_t drawn = 0;
  for (const AxisDrawing& axis : axes)
    if (drawn < kMostAxesDrawn && Drawable(axis)) ++drawn;
  return drawn;
}

std::string RenderAxisSvg(const std::vector<AxisDrawing>& axes) {
  const View view;
  // The axes drawn: the first kMostAxesDrawn that can be; the rest are only counted, so
  // the cost beyond them is one look at each record.
  std::vector<size_t> drawn;
  std::vector<size_t> unfit;  // the first records that cannot be drawn
  size_t unfitCount = 0, leftOut = 0;
  for (size_t i = 0; i < axes.size(); ++i) {
    if (!Drawable(axes[i])) {
      if (unfit.size() < kMostUnfitListed) unfit.push_back(i);
      ++unfitCount;
    } else if (drawn.size() < kMostAxesDrawn) {
      drawn.push_back(i);
    } else {
      ++leftOut;
    }
  }
  std::vector<const AxisDrawing*> drawnAxes;
  drawnAxes.reserve(drawn.size());
  for (size_t i : drawn) drawnAxes.push_back(&axes[i]);
  const double scale = ArrowScale(drawnAxes);
  const bool crowded = drawn.size() > kMostNamed;
  // Many axes get a larger canvas.
  const double width = crowded ? 960 : 720, plotHeight = crowded ? 640 : 480;

  // Every point to draw, in the plane of the view, to fit the view around them.
  std::vector<std::array<Segment, 3>> arrows(drawn.size());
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
  for (size_t n = 0; n < drawn.size(); ++n) {
    const Vector3 o = At(axes[drawn[n]], 0);
    extend(view.Project(o));
    for (int d = 0; d < 3; ++d) {
      const Vector3 v = At(axes[drawn[n]], 3 + 3 * d);
      const Vector3 tip = {o.x + v.x * scale, o.y + v.y * scale, o.z + v.z * scale};
      arrows[n][d] = {view.Project(o), view.Project(tip), d};
      extend(view.Project(tip));
    }
  }
  const double spanX = std::max(maxX - minX, 1e-9), spanY = std::max(maxY - minY, 1e-9);
  const double fit = std::min((width - 2 * kMargin) / spanX, (plotHeight - 2 * kMargin) / spanY);
  const double offsetX = (width - spanX * fit) / 2, offsetY = (plotHeight - spanY * fit) / 2;
  const auto screen = [&](Point2 p) {
    return Point2{offsetX + (p.x - minX) * fit, offsetY + (p.y - minY) * fit};
  };
  for (auto& three : arrows)
    for (Segment& s : three) s = {screen(s.from), screen(s.to), s.direction};

  // What takes room before the labels: the scale bar and its text, the origins' dots;
  // the arrows are lines the labels rather keep off.
  LabelPlacer placer({2, 2, width - 2, plotHeight - 2});
  std::string scaleBar;
  const double bar = RoundLength(120 / fit);
  if (any && bar > 0 && std::isfinite(bar * fit)) {
    const double x = kMargin / 2, y = plotHeight - kMargin / 3, w = bar * fit;
    const std::string text = Units(bar);
    const Box textBox = TextBox(x + w + 6, y + 4, TextWidth(text, 11), 11);
    placer.Reserve({x, y - 4, textBox.right, std::max(y + 4, textBox.bottom)});
    scaleBar += "<g class=\"scale\" stroke=\"black\" stroke-width=\"1\">\n";
    scaleBar += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(x + w) +
                "\" y2=\"" + Num(y) + "\"/>\n";
    for (double end : {x, x + w})
      scaleBar += "<line x1=\"" + Num(end) + "\" y1=\"" + Num(y - 4) + "\" x2=\"" + Num(end) +
                  "\" y2=\"" + Num(y + 4) + "\"/>\n";
    scaleBar += Text(x + w + 6, y + 4, 11, " stroke=\"none\"", text);
    scaleBar += "</g>\n";
  }
  for (const auto& three : arrows) {
    const Point2 o = three[0].from;
    placer.Reserve({o.x - 4, o.y - 4, o.x + 4, o.y + 4});
    for (const Segment& s : three) placer.AddLine(s.from, s.to);
  }

  std::string figure, labels, letters;
  std::vector<std::string> notes;  // legend lines of the axes drawn
  for (size_t n = 0; n < drawn.size(); ++n) {
    const AxisDrawing& axis = axes[drawn[n]];
    const Point2 o = arrows[n][0].from;
    std::vector<double> angles;  // of the arrows drawn, for the label to keep away from
    figure += "<g class=\"axis\">\n";
    for (const Segment& s : arrows[n]) {
      const double length = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
      if (length < 0.5) continue;  // a zero direction, or one along the line of sight
      angles.push_back(std::atan2(s.to.y - s.from.y, s.to.x - s.from.x));
      figure += "<line x1=\"" + Num(s.from.x) + "\" y1=\"" + Num(s.from.y) + "\" x2=\"" +
                Num(s.to.x) + "\" y2=\"" + Num(s.to.y) + "\" stroke=\"" + kColours[s.direction] +
                "\" stroke-width=\"2\" marker-end=\"url(#head)\"/>\n";
    }
    figure += "<circle cx=\"" + Num(o.x) + "\" cy=\"" + Num(o.y) + "\" r=\"3\" fill=\"black\"/>\n";
    figure += "</g>\n";

    // The label: the name and the origin's coordinates below it, or with many axes the
    // record's number alone, named in the legend.
    const std::string name = ToValidUtf8(axis.label);
    const std::string where = Coordinates(At(axis, 0));
    const std::string number = std::to_string(drawn[n] + 1);
    const std::string shown = crowded ? number : Clipped(name);
    const double shownSize = crowded ? kNumberSize : kNameSize;
    const double labelWidth =
        std::max(TextWidth(shown, shownSize), crowded ? 0.0 : TextWidth(where, kWhereSize));
    const double nameBottom = TextBox(0, 0, 0, shownSize).bottom;
    const double labelHeight =
        crowded ? TextBox(0, 0, 0, shownSize).bottom - TextBox(0, 0, 0, shownSize).top
                : BaselineBelow(0, kNameSize) + nameBottom + 1 + BaselineBelow(0, kWhereSize) +
                      TextBox(0, 0, 0, kWhereSize).bottom;
    std::string note = DirectionNote(axis, view);
    Box box{};
    bool far = false;
    if (placer.Place(o, labelWidth, labelHeight, angles, box, far)) {
      if (far) {
        const Point2 end = Nearest(box, o);
        labels += "<line class=\"leader\" x1=\"" + Num(o.x) + "\" y1=\"" + Num(o.y) + "\" x2=\"" +
                  Num(end.x) + "\" y2=\"" + Num(end.y) +
                  "\" stroke=\"#888\" stroke-width=\"0.75\"/>\n";
      }
      labels += Background(box);
      const double baseline = BaselineBelow(box.top, shownSize);
      labels += Text(box.left, baseline, shownSize, "",
                     "<title>" + Escape(name) + " " + where + "</title>" + Escape(shown));
      if (!crowded)
        labels += Text(box.left, baseline + nameBottom + 1 + BaselineBelow(0, kWhereSize),
                       kWhereSize, " fill=\"#555\"", Escape(where));
    } else {
      note += note.empty() ? "" : "; ";
      note += "no room for its label in the picture";
    }
    // The legend names each axis whole: the picture cuts a long name.
    std::string entry;
    if (crowded) {
      entry.append(number).append(": ").append(name).append(" ").append(where);
      if (!note.empty()) entry.append("; ").append(note);
    } else if (shown != name) {
      entry.append(shown).append(" is ").append(name);
      if (!note.empty()) entry.append(": ").append(note);
    } else if (!note.empty()) {
      entry.append(name).append(": ").append(note);
    }
    if (!entry.empty()) notes.push_back(std::move(entry));
  }
  // With few axes each arrow is lettered beyond its head, where the letter finds room: on
  // no label and on no arrow, where it would be read as that arrow's letter.
  if (!crowded)
    for (const auto& three : arrows)
      for (const Segment& s : three) {
        const double length = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
        if (length < 0.5) continue;
        const Point2 centre = {s.to.x + (s.to.x - s.from.x) / length * 11,
                               s.to.y + (s.to.y - s.from.y) / length * 11};
        const double w = 1.12 * TextWidth(kLetters[s.direction], kLetterSize);
        const Box box = TextBox(0, 0, w, kLetterSize);
        const double h = box.bottom - box.top;
        const Box at = {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
        if (!placer.TakeIfClear(at)) continue;
        letters += Text(at.left, BaselineBelow(at.top, kLetterSize), kLetterSize,
                        std::string(" font-weight=\"bold\" fill=\"") + kColours[s.direction] + "\"",
                        kLetters[s.direction]);
      }

  std::vector<std::string> legend = {
      "Each axis system is drawn from its twelve numbers, read as origin (1-3), X direction "
      "(4-6), Y direction (7-9) and Z direction (10-12): the file format gives the numbers no "
      "meaning of its own. Dimetric view (X to the lower right, Y to the lower left, Z up); "
      "the arrows share one scale: a direction of length 1 is drawn " +
          Units(scale) + " long.",
  };
  if (crowded) legend.push_back("Each axis is labelled by its number in the file, named below.");
  legend.insert(legend.end(), notes.begin(), notes.end());
  for (size_t i : unfit)
    legend.push_back(ToValidUtf8(axes[i].label) +
                     ": not drawn, a number is not finite or too large");
  if (unfitCount > unfit.size())
    legend.push_back("and " + std::to_string(unfitCount - unfit.size()) +
                     " more records not drawn, a number of each not finite or too large");
  if (leftOut > 0)
    legend.push_back("Left out: " + std::to_string(leftOut) + " of the " +
                     std::to_string(drawn.size() + leftOut) +
                     " axis systems that could be drawn, all after number " +
                     std::to_string(drawn.back() + 1) + "; more than " +
                     std::to_string(kMostAxesDrawn) +
                     " do not stay readable in one picture (the axis command lists every one).");
  if (axes.empty()) legend.push_back("The file holds no axis system.");
  std::vector<std::string> lines;
  for (const std::string& entry : legend)
    for (std::string& line : Wrap(entry, kLegendSize, width - kMargin)) lines.push_back(line);

  // The key of the colours heads the legend.
  const double height = plotHeight + kLegendLine * static_cast<double>(lines.size() + 2);
  std::string svg;
  svg.reserve(figure.size() + labels.size() + 4096);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\">\n";
  svg +=
      "<defs>\n"
      "<marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"5\" "
      "markerHeight=\"5\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" "
      "fill=\"context-stroke\"/></marker>\n"
      "</defs>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += figure;
  svg += "<g class=\"labels\">\n" + labels + letters + "</g>\n";
  svg += scaleBar;
  double y = plotHeight + kLegendLine;
  svg += "<g class=\"legend\">\n";
  svg += Text(kMargin / 2, y, kLegendSize, "",
              "Arrows: <tspan fill=\"" + std::string(kColours[0]) +
                  "\" font-weight=\"bold\">X red</tspan>, <tspan fill=\"" + kColours[1] +
                  "\" font-weight=\"bold\">Y green</tspan>, <tspan fill=\"" + kColours[2] +
                  "\" font-weight=\"bold\">Z blue</tspan>");
  for (const std::string& line : lines) {
    y += kLegendLine;
    svg += Text(kMargin / 2, y, kLegendSize, "", Escape(line));
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace qorvri::tool
