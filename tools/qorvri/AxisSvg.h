// A picture of axis systems: each record drawn as an origin and three direction
// arrows in an isometric view, labelled with its name.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qorvri::tool {

struct AxisDrawing {
  // The twelve numbers in file order, read as origin, X, Y and Z direction.
  std::array<double, 12> numbers{};
  std::string label;
};

// A whole SVG document. Arrows are scaled by one common factor so that the longest
// direction is drawn at a readable length; a record with a number that is not finite
// is listed in the legend but not drawn.
std::string RenderAxisSvg(const std::vector<AxisDrawing>& axes);

}  // namespace qorvri::tool
