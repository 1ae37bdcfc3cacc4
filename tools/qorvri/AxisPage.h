// An interactive page of axis systems: one self-contained HTML document that shows the
// frames in 3D, to turn, zoom and pick in a browser, with nothing fetched from anywhere.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "AxisSvg.h"

namespace qorvri::tool {

// A page holds at most this many records (the first ones); it says how many it leaves
// out. Ten thousand frames turn smoothly; this many still load in a few seconds.
constexpr std::size_t kMostFramesInPage = 20000;

// The whole HTML document: the page's own style and script, the records as data (the
// numbers, names and what the frame judgement says of each, and which share an origin),
// and a title from picture.title.
std::string RenderAxisPage(const std::vector<AxisDrawing>& axes, const AxisPicture& picture);

}  // namespace qorvri::tool
