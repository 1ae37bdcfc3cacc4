// A picture of axis systems: each record drawn as an origin and three direction
// arrows in one of four views, labelled with its name.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qorvri::tool {

struct AxisDrawing {
  // The twelve numbers in file order, read as origin, X, Y and Z direction.
  std::array<double, 12> numbers{};
  std::string label;
};

// The views a picture can show: dimetric, and the three principal ones.
enum class AxisViewKind { kDimetric, kTop, kFront, kRight };
// "dimetric", "top", "front", "right" to a view; false for any other name.
bool ParseAxisView(const std::string& name, AxisViewKind& view);

// What a picture shows besides the axes: its title (the file's name), the view, and the
// tolerance of the frame judgement (negative: its default).
struct AxisPicture {
  std::string title;
  AxisViewKind view = AxisViewKind::kDimetric;
  double tolerance = -1;
};

// More axes than this do not stay readable in one picture: the first ones are drawn and
// the legend says how many were left out.
constexpr std::size_t kMostAxesDrawn = 50;

// A whole SVG document. Arrows are scaled by one common factor so that the longest
// direction is drawn at a readable length, and a triad of scale bars says how long the
// view draws a length along x, y and z. Frames whose origins fall within a few pixels of
// one another are drawn fanned out around their place, their arrows lettered with their
// numbers, and the legend says that they coincide. A record whose origin cannot be
// placed (a number not finite or too large) is drawn as a mark below the plot; a
// direction that cannot be drawn as a mark at its origin; the legend says why, with
// what the frame judgement says of every frame. Every label stays inside the canvas and
// clear of the others. Beyond the first kMostAxesDrawn placeable records each record is
// only counted, so the time is linear in the number of records.
std::string RenderAxisSvg(const std::vector<AxisDrawing>& axes, const AxisPicture& picture = {});

// How many of axes the picture draws: those it can place, not more than kMostAxesDrawn.
std::size_t AxesDrawn(const std::vector<AxisDrawing>& axes);

}  // namespace qorvri::tool
