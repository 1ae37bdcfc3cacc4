// A picture of axis systems: each record drawn as an origin and three direction
// arrows in a dimetric view, labelled with its name.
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

// More axes than this do not stay readable in one picture: the first ones are drawn and
// the legend says how many were left out.
constexpr std::size_t kMostAxesDrawn = 50;

// A whole SVG document. Arrows are scaled by one common factor so that the longest
// direction is drawn at a readable length; a record with a number that is not finite
// is listed in the legend but not drawn. Every label stays inside the canvas and clear
// of the others: beside its origin where there is room, farther out with a leader line
// where there is not. Beyond the first kMostAxesDrawn drawable records each record is
// only counted, so the time is linear in the number of records.
std::string RenderAxisSvg(const std::vector<AxisDrawing>& axes);

// How many of axes the picture draws: those it can draw (all numbers finite and not too
// large), not more than kMostAxesDrawn.
std::size_t AxesDrawn(const std::vector<AxisDrawing>& axes);

}  // namespace qorvri::tool
