// A picture of axis systems as an SVG document: a short sequence of steps, each adding
// its part to one canvas.
#include "AxisSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "AxisCanvas.h"
#include "Utf8.h"

namespace qorvri::tool {

namespace {

using namespace svg;

// The key of the scale: how long the view draws a length along x, y and z.
void DrawScale(Canvas& canvas, const View& view, const Fit& fit, double factor, bool any) {
  // The three unit vectors of the file's axes, in the same order as kNames, so that index k means
  // the same axis in both tables and in per.
  static const Vector3 kAlong[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static const char* const kNames[3] = {"x", "y", "z"};
  Point2 per[3];  // pixels per unit along each
  double most = 0;
  for (int k = 0; k < 3; ++k) {
    const Point2 p = view.Project(kAlong[k]);
    per[k] = {p.x * fit.scale, p.y * fit.scale};
    // The longest of the three projected units sets the size of the whole triad; the other bars
    // follow from the same number of units.
    most = std::max(most, std::hypot(per[k].x, per[k].y));
  }
  // The longest bar should come out near 56 pixels: at 2 pixels per unit, RoundLength is given 28.
  // With no frame placed there is nothing to measure, and 0 leads into the message below.
  const double units = any ? RoundLength(56 / most) : 0;
  // Written as a negation so that a NaN is caught along with zero. The product is tested too,
  // because a finite count of units can still give a bar of infinite length, which would put
  // unreadable numbers into the SVG.
  if (!(units > 0) || !std::isfinite(units * most)) {
    canvas.legend.push_back("No scale: nothing is placed in the picture.");
    return;
  }
  // The bars from one corner, moved as a whole into the lower left of the plot.
  double left = 0, right = 0, top = 0, bottom = 0;
  // The extents start at 0, the shared corner, so the box contains the corner even when all bars
  // lead to one side. Page y grows downwards, which is why top takes the smallest y.
  for (const Point2& p : per) {
    left = std::min(left, p.x * units), right = std::max(right, p.x * units);
    top = std::min(top, p.y * units), bottom = std::max(bottom, p.y * units);
  }
  // Shifts the triad so that its box begins at x = 30 and ends 30 pixels above the bottom of the
  // plot. With a bar reaching 40 to the left, left is -40, the corner lands at x = 70 and the
  // bar's end at 30.
  const Point2 corner = {30 - left, canvas.plotBottom - 30 - bottom};
  // The box is reserved here because the frames' labels and letters are placed after the scale and
  // have to find room around it.
  canvas.placer.Reserve(
      {corner.x + left - 4, corner.y + top - 4, corner.x + right + 4, corner.y + bottom + 4});
  std::string ratios, unseen;
  canvas.scale += "<g class=\"scale\" stroke=\"#444\" stroke-width=\"1.5\">\n";
  const std::string text = Units(units);
  // Beside the top of the bars, clear of the letters at their ends.
  const double textBaseline = corner.y + top + 12;
  const Box textBox =
      TextBox(corner.x + 10, textBaseline, TextWidth(text, kLegendSize), kLegendSize);
  canvas.placer.Reserve(textBox);
  canvas.scale +=
      Text(textBox.left, textBaseline, kLegendSize, " fill=\"#444\" stroke=\"none\"", text, false);
  for (int k = 0; k < 3; ++k) {
    const double pixels = std::hypot(per[k].x, per[k].y) * units;
    // The units cancel, so this is the foreshortening relative to the longest axis, which gets 1.
    // In the dimetric view x, y and z show about 0.52, 0.92 and 0.94 of their length, giving about
    // 0.56, 0.98 and 1.
    ratios += std::string(k == 0   ? ""
                          : k == 1 ? ", "
                                   : " and ") +
              kNames[k] + " at " + Ratio(pixels / (most * units));
    // In each principal view one axis lies along the line of sight and has no length here.
    // Skipping it also keeps the divisions by pixels below away from zero. Its ratio is already in
    // the legend text, and one name is enough because no view hides two axes.
    if (pixels < 6) {
      unseen = kNames[k];
      continue;
    }
    const Point2 end = {corner.x + per[k].x * units, corner.y + per[k].y * units};
    canvas.scale += Line(corner, end,
                         " class=\"scale-bar\" data-along=\"" + std::string(kNames[k]) +
                             "\" data-units=\"" + Short(units) + "\"");
    // The letter beyond the bar's end, where the placer finds room.
    const double dx = (end.x - corner.x) / pixels, dy = (end.y - corner.y) / pixels;
    const double w = TextWidth(kNames[k], kLetterSize);
    // Tries three distances along the bar's own direction and keeps the first clear one. When all
    // three are taken the bar stays without a letter.
    for (double out : {9.0, 15.0, 22.0}) {
      const Point2 c = {end.x + dx * out, end.y + dy * out};
      const Box at = {c.x - w / 2, c.y - TextHeight(kLetterSize) / 2, c.x + w / 2,
                      c.y + TextHeight(kLetterSize) / 2};
      if (!canvas.placer.TakeIfClear(at)) continue;
      canvas.scale += Text(at.left, BaselineBelow(at.top, kLetterSize), kLetterSize,
                           " fill=\"#444\" stroke=\"none\"", kNames[k], false);
      break;
    }
  }
  canvas.scale += "</g>\n";
  canvas.legend.push_back(
      "Scale, lower left: " + text + " along the file's x, y and z, as this view draws each (" +
      ratios + " of the longest)" +
      (unseen.empty() ? "" : "; " + unseen + " points at you, so lengths along it are not drawn") +
      "; a length along any other direction is foreshortened in between. Each arrow is its "
      "direction times " +
      Short(factor) + " (a direction of length 1 is as long as " + Units(factor) +
      " along it), so the bars measure the arrows too.");
}

// Arrows and origins, and a mark for each direction that shows no arrow.
void DrawFrames(Canvas& canvas, const Layout& layout) {
  // Spokes and open circles go into marks, which Assemble writes before the arrows, so an arrow
  // crossing a spoke is painted over it.
  for (const Meeting& m : layout.meetings) {
    // The frames' own place, with a thin spoke to each frame fanned out around it.
    for (std::size_t i : m.members)
      canvas.marks += Line(m.place, layout.frames[i].origin,
                           " class=\"spoke\" stroke=\"#999\" stroke-width=\"0.75\"");
    canvas.marks += "<circle class=\"place\" cx=\"" + Num(m.place.x) + "\" cy=\"" + Num(m.place.y) +
                    "\" r=\"2.5\" fill=\"none\" stroke=\"black\"/>\n";
    canvas.placer.Reserve({m.place.x - 4, m.place.y - 4, m.place.x + 4, m.place.y + 4});
  }
  for (const PlacedFrame& f : layout.frames) {
    const Point2 o = f.origin;
    canvas.placer.Reserve({o.x - 4, o.y - 4, o.x + 4, o.y + 4});
    // Records are counted from 0 in the code and from 1 in everything the reader sees, here and in
    // the legend.
    canvas.arrows += "<g class=\"axis\" data-frame=\"" + std::to_string(f.record + 1) + "\">\n";
    for (int d = 0; d < 3; ++d) {
      const Segment& s = f.arrows[static_cast<std::size_t>(d)];
      // A direction that is zero, not finite or end on has no line to draw; PlaceLetters deals
      // with it later.
      if (s.shown != Shown::kArrow) continue;
      // The placer has to know every arrow before the first label is placed, or a label could be
      // put across an arrow that is drawn later.
      canvas.placer.AddLine(s.from, s.to);
      canvas.arrows += Line(s.from, s.to,
                            std::string(" data-direction=\"") + kLetters[d] + "\" stroke=\"" +
                                kColours[d] + "\" stroke-width=\"2\" marker-end=\"url(#head)\"");
    }
    // Written after the arrows of its group, so the dot covers the place where their tails meet.
    canvas.arrows +=
        "<circle cx=\"" + Num(o.x) + "\" cy=\"" + Num(o.y) + "\" r=\"3\" fill=\"black\"/>\n";
    canvas.arrows += "</g>\n";
  }
}

// Records whose origin cannot be placed: a crossed mark each, in a row below the plot.
void DrawUnplaced(Canvas& canvas, const std::vector<AxisDrawing>& axes, const Selection& s) {
  if (s.unplaced.empty()) return;
  double x = 16;
  const double y = canvas.plotBottom + kUnplacedHeight / 2 + 4;
  const std::string head = "Not placed:";
  canvas.unplaced += Text(x, y, kLegendSize, "", head, false);
  x += TextWidth(head, kLegendSize) + 12;
  for (std::size_t i : s.unplaced) {
    const std::string number = std::to_string(i + 1);
    // The text baseline is y, so the mark's centre is raised by 4 pixels to stand level with the
    // digits.
    const double cy = y - 4;
    canvas.unplaced += "<g class=\"unplaced\" data-frame=\"" + number +
                       "\" stroke=\"#b00\" stroke-width=\"1.5\" fill=\"none\">"
                       "<circle cx=\"" +
                       Num(x + 6) + "\" cy=\"" + Num(cy) + "\" r=\"6\"/>" +
                       Line({x + 2, cy - 4}, {x + 10, cy + 4}, "") +
                       Line({x + 2, cy + 4}, {x + 10, cy - 4}, "") + "</g>\n";
    canvas.unplaced += Text(x + 15, y, kLegendSize, "", number, false);
    // Moves past the mark (15), the number and a gap of 12, so longer numbers push the next mark
    // further right.
    x += 15 + TextWidth(number, kLegendSize) + 12;
    canvas.legend.push_back(number + " " + ToValidUtf8(axes[i].label) +
                            ": not placed, a number of its origin is not finite or too large" +
                            [&] {
                              const std::string note = FrameNote(axes[i], -1);
                              return note.empty() ? std::string() : "; " + note;
                            }());
  }
  // The list can be shorter than the count of unplaced records; the rest are only counted, and
  // this line accounts for them.
  if (s.unplacedCount > s.unplaced.size())
    canvas.legend.push_back("and " + std::to_string(s.unplacedCount - s.unplaced.size()) +
                            " more records not placed, a number of each origin not finite or "
                            "too large");
}

// With 60 placeable records and no title this gives "Axis systems: 60 axis systems, 50 drawn;
// dimetric view". An empty file gets its count of 0 and no word about drawing.
std::string TitleOf(const std::vector<AxisDrawing>& axes, const Selection& s,
                    const AxisPicture& picture, const View& view) {
  std::string title = picture.title.empty() ? "Axis systems" : ToValidUtf8(picture.title);
  const std::size_t n = axes.size();
  title += ": " + std::to_string(n) + (n == 1 ? " axis system" : " axis systems");
  if (n > 0)
    title += s.drawn.size() == n ? (n == 1 ? ", drawn" : ", all drawn")
                                 : ", " + std::to_string(s.drawn.size()) + " drawn";
  // Indexed by the value of AxisViewKind, so the order must match the enum's declaration and a new
  // view needs an entry here.
  static const char* const kViewNames[] = {"dimetric", "top", "front", "right"};
  return title + "; " + kViewNames[static_cast<int>(view.kind())] + " view";
}

// As much of text as fits width at size in bold, cut at a character and marked as cut.
std::string Fitted(const std::string& text, double size, double width) {
  // The factor 1.1 allows for bold type, which runs wider than the estimate.
  if (1.1 * TextWidth(text, size) <= width) return text;
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    // At least one byte is taken even where no valid sequence starts, otherwise the loop would
    // never advance.
    const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(text, at), 1);
    // Measured with the ellipsis included, so the finished text fits. If not even one character
    // fits, the ellipsis alone is returned.
    if (1.1 * TextWidth(kept + text.substr(at, length) + "\xE2\x80\xA6", size) > width) break;
    kept += text.substr(at, length);
    at += length;
  }
  return kept + "\xE2\x80\xA6";
}

std::string Assemble(const Canvas& canvas, const std::string& title, const std::string& key,
                     double factor) {
  std::vector<std::string> lines;
  // Wrapped before the height is worked out, since the height depends on the number of lines.
  // Wrapping also comes before escaping, so widths count the visible characters and no entity is
  // cut in two.
  for (const std::string& entry : canvas.legend)
    for (std::string& line : Wrap(entry, kLegendSize, 0.9 * (canvas.width - kMargin)))
      lines.push_back(line);
  // The two extra lines are the colour key and a spare one at the bottom. With 5 legend lines the
  // last baseline is 6 lines below canvas.bottom and the picture ends at 7.
  const double height = canvas.bottom + kLegendLine * static_cast<double>(lines.size() + 2);
  std::string svg;
  svg.reserve(canvas.arrows.size() + canvas.labels.size() + 8192);
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(canvas.width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(canvas.width) + " " + Num(height) +
         "\" font-family=\"" + kFonts + "\" data-arrow-factor=\"" + Short(factor) + "\">\n";
  svg += "<title>" + Escape(title) + "</title>\n";
  // One arrowhead serves all three colours: context-stroke takes the colour of the line that uses
  // the marker.
  svg +=
      "<defs>\n"
      "<marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"5\" "
      "markerHeight=\"5\" orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" "
      "fill=\"context-stroke\"/></marker>\n"
      "</defs>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += Text(kMargin / 4, 18, kTitleSize, " class=\"title\" font-weight=\"bold\"",
              Escape(Fitted(title, kTitleSize, canvas.width - kMargin / 2)), false);
  // The order of these pieces is the painting order, whatever order the drawing steps ran in:
  // later text covers earlier ones.
  svg += canvas.marks + canvas.arrows;
  svg += "<g class=\"labels\">\n" + canvas.labels + canvas.letters + "</g>\n";
  svg += canvas.scale + canvas.unplaced;
  double y = canvas.bottom + kLegendLine;
  svg += "<g class=\"legend\">\n";
  // The key is the one legend line not escaped, because it carries its own tspan markup. Entries
  // in canvas.legend must be plain text, as they are escaped below.
  svg += Text(kMargin / 2, y, kLegendSize, "", key, false);
  for (const std::string& line : lines) {
    y += kLegendLine;
    svg += Text(kMargin / 2, y, kLegendSize, "", Escape(line), false);
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace

// Names must match exactly, including case; on false, view keeps the value it had.
bool ParseAxisView(const std::string& name, AxisViewKind& view) {
  static const std::pair<const char*, AxisViewKind> kViews[] = {
      {"dimetric", AxisViewKind::kDimetric},
      {"top", AxisViewKind::kTop},
      {"front", AxisViewKind::kFront},
      {"right", AxisViewKind::kRight}};
  for (const auto& [n, v] : kViews)
    if (name == n) {
      view = v;
      return true;
    }
  return false;
}

// Uses the same selection as RenderAxisSvg, so the number agrees with what the picture draws.
std::size_t AxesDrawn(const std::vector<AxisDrawing>& axes) { return Select(axes).drawn.size(); }

std::string RenderAxisSvg(const std::vector<AxisDrawing>& axes, const AxisPicture& picture) {
  const View view(picture.view);
  const Selection selection = Select(axes);
  const bool crowded = selection.drawn.size() > kMostNamed;
  Canvas canvas(crowded ? 960 : 720, crowded ? 640 : 480, !selection.unplaced.empty());
  // One factor for all drawn frames, so arrow lengths can be compared between frames and with the
  // scale bars.
  const double factor = ArrowFactor(axes, selection.drawn);
  const Layout layout = LayOut(axes, selection, view, factor, canvas.Plot());

  canvas.legend.push_back(
      "Each axis system is drawn from its twelve numbers, read as origin (1-3), X direction "
      "(4-6), Y direction (7-9) and Z direction (10-12): the file format gives the numbers no "
      "meaning of its own. Seen in the " +
      view.Describe() + ".");
  // The order of the steps decides who gets room: arrows and scale claim theirs first, then
  // labels, then letters around both. It is also the order of the legend entries.
  DrawFrames(canvas, layout);
  DrawScale(canvas, view, layout.fit, factor, !layout.frames.empty());
  if (crowded)
    canvas.legend.push_back("Each axis is labelled by its number in the file, named below.");
  PlaceLabels(canvas, axes, layout, picture);
  PlaceLetters(canvas, layout);
  DrawUnplaced(canvas, axes, selection);
  // With 60 placeable records and no others, this says 10 of the 60 were left out, all after
  // number 50. Records that cannot be placed are not part of these counts.
  if (selection.leftOut > 0)
    canvas.legend.push_back(
        "Left out: " + std::to_string(selection.leftOut) + " of the " +
        std::to_string(selection.drawn.size() + selection.leftOut) +
        " axis systems that could be drawn, all after number " +
        std::to_string(selection.drawn.back() + 1) + "; more than " +
        std::to_string(kMostAxesDrawn) +
        " do not stay readable in one picture (the axis command lists every one).");
  if (axes.empty()) canvas.legend.push_back("The file holds no axis system.");
  const std::string key = "Arrows: <tspan fill=\"" + std::string(kColours[0]) +
                          "\" font-weight=\"bold\">X red</tspan>, <tspan fill=\"" + kColours[1] +
                          "\" font-weight=\"bold\">Y green</tspan>, <tspan fill=\"" + kColours[2] +
                          "\" font-weight=\"bold\">Z blue</tspan>";
  return Assemble(canvas, TitleOf(axes, selection, picture, view), key, factor);
}

}  // namespace qorvri::tool
