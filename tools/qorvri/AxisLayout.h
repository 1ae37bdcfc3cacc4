// Where the frames of an axis picture go: which records are drawn, the common length
// of the arrows, the fit of the view to the canvas, and frames that meet fanned out so
// that each stays visible.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "AxisLabels.h"
#include "AxisSvg.h"
#include "AxisView.h"

namespace qorvri::tool {

// Which records a picture draws: the first kMostAxesDrawn that it can place; of the
// others it lists the first few it cannot place and counts the rest.
struct Selection {
  std::vector<std::size_t> drawn;
  std::vector<std::size_t> unplaced;
  std::size_t unplacedCount = 0;
  std::size_t leftOut = 0;
};
constexpr std::size_t kMostUnplacedShown = 10;
Selection Select(const std::vector<AxisDrawing>& axes);

// The common factor of the arrows: a direction d is drawn as the vector d times it, in
// the units of the file, so that arrows are as long as the origins' spread allows.
double ArrowFactor(const std::vector<AxisDrawing>& axes, const std::vector<std::size_t>& drawn);

// How a direction shows at its origin.
enum class Shown { kArrow, kZero, kNotFinite, kTowardsViewer, kAwayFromViewer };

struct Segment {
  Point2 from, to;
  Shown shown = Shown::kArrow;
};

// A frame on the canvas.
struct PlacedFrame {
  std::size_t record = 0;           // from 0, in file order
  Point2 place{};                   // where its origin is in the view
  Point2 origin{};                  // where it is drawn: moved off a place it shares
  std::array<Segment, 3> arrows{};  // X, Y, Z
  int group = -1;                   // its group of frames that meet, or -1
};

// Frames whose places lie within a few pixels of one another.
struct Meeting {
  std::vector<std::size_t> members;  // indices of PlacedFrame, in file order
  Point2 place{};                    // the place of the first
  bool samePoint = true;             // every origin the same point of the file
  double apart = 0;                  // the largest distance of two origins, file units
  double radius = 0;                 // of the circle they are fanned out on, pixels
};

// The model-to-canvas map: the view's plane scaled and moved into the plot.
struct Fit {
  double scale = 1, minX = 0, minY = 0, offsetX = 0, offsetY = 0;
  Point2 operator()(Point2 p) const {
    return {offsetX + (p.x - minX) * scale, offsetY + (p.y - minY) * scale};
  }
};

// The frames drawn, projected and fitted into the plot from top to top + height, with
// room at the sides for the circles frames that meet are fanned out on.
struct Layout {
  Fit fit;
  std::vector<PlacedFrame> frames;
  std::vector<Meeting> meetings;
};
Layout LayOut(const std::vector<AxisDrawing>& axes, const Selection& selection, const View& view,
              double factor, Box plot);

// Within this many pixels two origins meet.
constexpr double kMeetingPixels = 10;

// The share of segment a (from 15% of its length on, beyond the origin's dot) that lies
// within width pixels of segment b.
double CoveredShare(const Segment& a, const Segment& b, double width);

}  // namespace qorvri::tool
