// Room for the texts of the axis picture: how wide a text is drawn, and a place for each
// label near its point where it stays inside the canvas and clear of every other label.
#pragma once

#include <string>
#include <vector>

namespace qorvri::tool {

struct Point2 {
  double x, y;
};

struct Box {
  double left, top, right, bottom;
};

// The width of a line of text in a sans-serif font of the given size, estimated on the
// wide side of the common ones (DejaVu Sans, Liberation Sans, Arial, Segoe UI), so that
// the real text stays inside the box the picture reserves for it.
double TextWidth(const std::string& utf8, double fontSize);
// The box of such a line whose baseline starts at (x, y): from the tallest ascender to
// the deepest descender.
Box TextBox(double x, double y, double width, double fontSize);
// Where the baseline of a line of text must be for its box to start at the given top.
double BaselineBelow(double top, double fontSize);

bool Overlap(const Box& a, const Box& b);
bool Inside(const Box& inner, const Box& outer);
// Whether the segment from a to b passes through the box.
bool Crosses(const Box& box, Point2 a, Point2 b);

// text in lines no wider than width, broken at spaces (inside a word that is wider on
// its own); no line is empty.
std::vector<std::string> Wrap(const std::string& text, double fontSize, double width);

// Places boxes one by one inside an area: each new box on no box placed or reserved
// before, as close to its point as it can be, and crossing as few of the drawn lines
// as it can.
class LabelPlacer {
 public:
  explicit LabelPlacer(Box area) : _area(area) {}

  // A box nothing may be placed on (an origin's dot, the scale bar).
  void Reserve(const Box& box) { _taken.push_back(box); }
  // A line that a box should rather not cover (an arrow).
  void AddLine(Point2 a, Point2 b) { _lines.push_back({a, b}); }

  // A place for a width by height box around point, tried first in the directions
  // farthest from the given angles (radians, SVG's y down), nearer rings before farther
  // ones. The box is taken when found; false when there is no free place at all.
  // far says that the box stands away from the point, so that a leader line helps.
  bool Place(Point2 point, double width, double height, const std::vector<double>& avoid,
             Box& placed, bool& far);
  // Takes the box when it is inside the area, on nothing taken and on no line.
  bool TakeIfClear(const Box& box);

 private:
  bool Free(const Box& box) const;
  int LinesCrossed(const Box& box) const;

  struct Line {
    Point2 a, b;
  };
  Box _area;
  std::vector<Box> _taken;
  std::vector<Line> _lines;
};

}  // namespace qorvri::tool
