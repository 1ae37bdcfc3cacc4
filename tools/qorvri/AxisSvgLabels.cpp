// The labels and letters of the axis picture.
#include <algorithm>
#include <cmath>
#include <utility>

#include "AxisCanvas.h"
#include "Utf8.h"

namespace qorvri::tool::svg {

namespace {

// A frame's letter for each direction: "X", or "X3" for frame 3 among frames that meet;
// a direction without an arrow says how it shows ("Y=0", "Z?", "X" and a dot when it
// points at the viewer, a cross when away).
std::string LetterOf(const PlacedFrame& f, int d) {
  std::string letter = kLetters[d];
  if (f.group >= 0) letter += std::to_string(f.record + 1);
  switch (f.arrows[static_cast<std::size_t>(d)].shown) {
    case Shown::kZero:
      return letter + "=0";
    case Shown::kNotFinite:
      return letter + "?";
    case Shown::kTowardsViewer:
      return letter + "\xE2\x8A\x99";  // a circled dot: the arrow's tip seen end on
    case Shown::kAwayFromViewer:
      return letter + "\xE2\x8A\x97";  // a circled cross: its tail
    case Shown::kArrow:
      break;
  }
  return letter;
}

// A label of lines at a point, placed clear of the others with a leader line when it
// stands away; false when there is no room.
bool PlaceLabel(Canvas& canvas, Point2 at, const std::vector<double>& avoid,
                const std::vector<std::pair<std::string, double>>& lines, const std::string& title,
                const std::string& colour = "") {
  double width = 0, height = 0;
  for (const auto& [text, size] : lines) {
    // Digits and punctuation run narrower than letters in the estimate; the box is kept
    // as wide as 0.6 em a character, an average that holds in fonts the estimate does
    // not know.
    std::size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    width = std::max({width, TextWidth(text, size), 0.6 * size * static_cast<double>(characters)});
    height += TextHeight(size) + 1;
  }
  Box box{};
  bool far = false;
  if (!canvas.placer.Place(at, width, height, avoid, box, far)) return false;
  if (far) {
    const Point2 end = Nearest(box, at);
    canvas.labels += Line(at, end, " class=\"leader\" stroke=\"#888\" stroke-width=\"0.75\"");
  }
  double top = box.top;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto& [text, size] = lines[k];
    const std::string fill = k == 0 ? colour : " fill=\"#555\"";
    canvas.labels += Text(box.left, BaselineBelow(top, size), size, fill,
                          (k == 0 ? "<title>" + Escape(title) + "</title>" : "") + Escape(text));
    top += TextHeight(size) + 1;
  }
  return true;
}

std::vector<double> AnglesOf(const PlacedFrame& f) {
  std::vector<double> angles;
  for (const Segment& s : f.arrows)
    if (s.shown == Shown::kArrow)
      angles.push_back(std::atan2(s.to.y - s.from.y, s.to.x - s.from.x));
  return angles;
}

}  // namespace

// Letters beyond each arrow's head, where one finds room clear of every label and arrow;
// a direction without an arrow gets its letter beside the origin.
void PlaceLetters(Canvas& canvas, const Layout& layout) {
  // Among many frames the colours tell the directions and letters would only crowd the
  // picture: only frames that meet others, and directions that are a mark, get them.
  const bool crowded = layout.frames.size() > kMostNamed;
  std::size_t endOn = 0;  // directions along the line of sight left unlettered
  for (const PlacedFrame& f : layout.frames)
    for (int d = 0; d < 3; ++d) {
      const Segment& s = f.arrows[static_cast<std::size_t>(d)];
      const bool mark = s.shown == Shown::kZero || s.shown == Shown::kNotFinite;
      if (crowded && f.group < 0 && !mark) {
        endOn += s.shown == Shown::kTowardsViewer || s.shown == Shown::kAwayFromViewer ? 1 : 0;
        continue;
      }
      const std::string letter = LetterOf(f, d);
      const double w = 1.12 * TextWidth(letter, kLetterSize), h = TextHeight(kLetterSize);
      std::vector<Point2> centres;
      const double length = std::hypot(s.to.x - s.from.x, s.to.y - s.from.y);
      if (s.shown == Shown::kArrow) {
        const double dx = (s.to.x - s.from.x) / length, dy = (s.to.y - s.from.y) / length;
        for (double out : {11.0, 17.0, 24.0, 32.0})
          for (double side : {0.0, 9.0, -9.0, 16.0, -16.0})
            centres.push_back(
                {s.to.x + dx * (out + w / 3) - dy * side, s.to.y + dy * (out + w / 3) + dx * side});
        // Failing those, beside the arrow just before its head.
        for (double back : {14.0, 24.0})
          for (double side : {h / 2 + w / 2 + 2, -(h / 2 + w / 2 + 2)})
            centres.push_back({s.to.x - dx * back - dy * side, s.to.y - dy * back + dx * side});
      } else {
        for (double ring : {1.0, 1.7, 2.4})
          for (int k = 0; k < 12; ++k) {
            const double angle = 3.14159265358979323846 / 6 * (k + 0.5);
            centres.push_back({f.origin.x + (w / 2 + 8) * ring * std::cos(angle),
                               f.origin.y + (h / 2 + 8) * ring * std::sin(angle)});
          }
      }
      for (const Point2& c : centres) {
        const Box at = {c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2};
        if (!canvas.placer.TakeIfClear(at)) continue;
        canvas.letters += Text(at.left, BaselineBelow(at.top, kLetterSize), kLetterSize,
                               " class=\"letter\" data-frame=\"" + std::to_string(f.record + 1) +
                                   "\" font-weight=\"bold\" fill=\"" + kColours[d] + "\"",
                               Escape(letter));
        break;
      }
    }
  if (endOn > 0)
    canvas.legend.push_back(std::to_string(endOn) +
                            (endOn == 1 ? " direction points" : " directions point") +
                            " along the line of sight and show no arrow; a view from another "
                            "side (--view) shows them.");
}

// The labels: a name and the origin's coordinates for a frame alone, one label naming
// every member for frames that meet; with many frames their numbers only. The legend
// gets what the picture cannot show: whole names, the frame judgement, coincidences.
void PlaceLabels(Canvas& canvas, const std::vector<AxisDrawing>& axes, const Layout& layout,
                 const AxisPicture& picture) {
  const bool crowded = layout.frames.size() > kMostNamed;
  std::vector<std::string> unlabelled;
  for (const Meeting& m : layout.meetings) {
    std::vector<std::size_t> records;
    std::vector<double> avoid;
    for (std::size_t i : m.members) {
      records.push_back(layout.frames[i].record);
      const double a =
          std::atan2(layout.frames[i].origin.y - m.place.y, layout.frames[i].origin.x - m.place.x);
      avoid.push_back(a);
    }
    const std::string where = Coordinates(At(axes[records[0]], 0));
    const std::string head = m.samePoint ? std::to_string(records.size()) + " frames at " + where
                                         : std::to_string(records.size()) + " frames within " +
                                               Short(m.apart) + " units";
    std::vector<std::pair<std::string, double>> lines;
    if (crowded) {
      lines.push_back({Numbers(records), kNumberSize});
    } else {
      lines.push_back({head, kWhereSize});
      for (std::size_t k = 0; k < records.size() && k < kMeetingLines; ++k)
        lines.push_back({std::to_string(records[k] + 1) + " " +
                             Clipped(ToValidUtf8(axes[records[k]].label), 20),
                         kWhereSize});
      if (records.size() > kMeetingLines)
        lines.push_back(
            {"and " + std::to_string(records.size() - kMeetingLines) + " more", kWhereSize});
    }
    if (!PlaceLabel(canvas, m.place, avoid, lines, head)) unlabelled.push_back(Numbers(records));
    canvas.legend.push_back(
        "Frames " + Numbers(records) +
        (m.samePoint ? " share the origin " + where
                     : " lie within " + Short(m.apart) + " units of one another, closer than " +
                           Short(kMeetingPixels) + " pixels in this picture") +
        ": each is drawn on a thin spoke from the open circle at their place, its arrows "
        "lettered with its number.");
  }
  for (const PlacedFrame& f : layout.frames) {
    const AxisDrawing& axis = axes[f.record];
    const std::string name = ToValidUtf8(axis.label);
    const std::string where = Coordinates(At(axis, 0));
    const std::string number = std::to_string(f.record + 1);
    std::string note = FrameNote(axis, picture.tolerance);
    if (f.group < 0) {
      std::vector<std::pair<std::string, double>> lines;
      if (crowded)
        lines.push_back({number, kNumberSize});
      else
        lines = {{Clipped(name), kNameSize}, {where, kWhereSize}};
      if (!PlaceLabel(canvas, f.origin, AnglesOf(f), lines,
                      std::string(name).append(" ").append(where)))
        unlabelled.push_back(number);
    }
    std::string entry;
    const bool clipped = !crowded && f.group < 0 && Clipped(name) != name;
    if (crowded || f.group >= 0)
      entry = std::string(number).append(" ").append(name).append(" ").append(where);
    else if (clipped)
      entry = Clipped(name) + " is " + name;
    else if (!note.empty())
      entry = name;
    if (!note.empty()) entry += ": " + note;
    if (!entry.empty()) canvas.legend.push_back(entry);
  }
  if (!unlabelled.empty()) {
    std::string list;
    for (const std::string& u : unlabelled) list += (list.empty() ? "" : ", ") + u;
    canvas.legend.push_back("No room for the labels of " + list + " in the picture.");
  }
}

}  // namespace qorvri::tool::svg
