// The canvas of the axis picture, and the steps that draw on it, each adding its part:
// shared by the files of the picture.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "AxisLabels.h"
#include "AxisLayout.h"
#include "AxisSvg.h"
#include "AxisView.h"

namespace qorvri::tool::svg {

inline constexpr double kMargin = 56;
inline constexpr double kTitleHeight = 28, kTitleSize = 13;
inline constexpr double kUnplacedHeight = 30;
inline constexpr double kLegendLine = 15, kLegendSize = 11;
inline constexpr double kNameSize = 12, kWhereSize = 10, kNumberSize = 11, kLetterSize = 11;
inline constexpr std::size_t kLongestLabel = 28;  // characters of a name shown
inline constexpr std::size_t kMostNamed = 12;     // more drawn axes are labelled by their numbers
inline constexpr std::size_t kMeetingLines = 8;   // members named in a meeting's label
inline const char* const kColours[3] = {"#d62728", "#2ca02c", "#1f77b4"};
inline const char* const kLetters[3] = {"X", "Y", "Z"};
// Fonts with Latin, Greek and Cyrillic first, then ones with the CJK ideographs, on the
// common systems; the viewer takes the first it has for each character.
inline const char* const kFonts =
    "'DejaVu Sans', 'Segoe UI', 'Noto Sans', 'Liberation Sans', Arial, 'Noto Sans CJK SC', "
    "'Microsoft YaHei', 'PingFang SC', 'Hiragino Sans', 'Source Han Sans SC', 'WenQuanYi Micro "
    "Hei', sans-serif";

// Text for XML: the five special characters as entities, control characters as blanks.
std::string Escape(const std::string& text);
// At most longest characters of a name, cut at a character and marked as cut.
std::string Clipped(const std::string& utf8, std::size_t longest = kLongestLabel);
// A coordinate of the picture: two decimals.
std::string Num(double v);
// A round length (1, 2 or 5 times a power of ten) close to below the given one.
double RoundLength(double length);
std::string Ratio(double v);
std::string Units(double v);
// A text element; labels get a white halo, so that they read over an arrow without a
// box that would cut the arrow.
std::string Text(double x, double y, double size, const std::string& attributes,
                 const std::string& content, bool halo = true);
std::string Line(Point2 a, Point2 b, const std::string& attributes);
double TextHeight(double size);
// The point of the box nearest to p, where a leader line from p ends.
Point2 Nearest(const Box& box, Point2 p);
// The numbers of records (from 0, ascending) as people count them.
std::string Numbers(const std::vector<std::size_t>& records);

// The picture as it is drawn: its size, the layers in drawing order, the room taken.
struct Canvas {
  Canvas(double w, double plot, bool unplaced)
      : width(w),
        plotBottom(kTitleHeight + plot),
        bottom(plotBottom + (unplaced ? kUnplacedHeight : 0)),
        placer({2, kTitleHeight, w - 2, kTitleHeight + plot - 2}) {}
  Box Plot() const { return {0, kTitleHeight, width, plotBottom}; }

  double width, plotBottom, bottom;
  LabelPlacer placer;
  std::string arrows, marks, labels, letters, scale, unplaced;
  std::vector<std::string> legend;  // entries, wrapped when the document is put together
};

// The labels: a name and the origin's coordinates for a frame alone, one label naming
// every member for frames that meet; with many frames their numbers only. The legend
// gets what the picture cannot show: whole names, the frame judgement, coincidences.
void PlaceLabels(Canvas& canvas, const std::vector<AxisDrawing>& axes, const Layout& layout,
                 const AxisPicture& picture);
// Letters beyond each arrow's head, where one finds room clear of every label and arrow;
// a direction without an arrow gets its letter beside the origin. Among more than
// kMostNamed frames only frames that meet and marks are lettered.
void PlaceLetters(Canvas& canvas, const Layout& layout);

}  // namespace qorvri::tool::svg
