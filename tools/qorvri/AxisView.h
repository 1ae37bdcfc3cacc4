// The views of the axis pictures: the dimetric one and the three principal ones, and
// what each frame of a file is for a picture (where it can be placed, what is wrong
// with it), shared by the SVG picture and the interactive page.
#pragma once

#include <string>
#include <vector>

#include "AxisLabels.h"
#include "AxisSvg.h"

namespace qorvri::tool {

struct Vector3 {
  double x, y, z;
};

inline double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b);
double Length(const Vector3& v);

// Three numbers of a record from first on: the origin (0) or a direction (3, 6, 9).
Vector3 At(const AxisDrawing& axis, int first);

// A view: the direction towards the viewer and the directions of the picture's right
// and up, in the file's coordinates. SVG's y grows downwards, so Project gives -up.
class View {
 public:
  explicit View(AxisViewKind kind);
  Point2 Project(const Vector3& p) const { return {Dot(p, _right), -Dot(p, _up)}; }
  const Vector3& toViewer() const { return _toViewer; }
  AxisViewKind kind() const { return _kind; }
  // "dimetric view (x to the lower left, y to the lower right, z up)".
  std::string Describe() const;

 private:
  AxisViewKind _kind;
  Vector3 _toViewer, _right, _up;
};

// Numbers beyond this overflow the products of a projection; such a point is not placed.
constexpr double kLargestDrawn = 1e150;
bool Usable(double n);
// Whether the origin of the record can be placed in a picture.
bool Placeable(const AxisDrawing& axis);
// Whether direction d (0 to 2) of a record can be drawn as an arrow: usable numbers, not
// all zero.
bool DirectionDrawable(const AxisDrawing& axis, int d);

// What is wrong with a frame, each flaw of the frame judgement in its own sentence,
// joined by "; "; "" for a sound frame.
std::string FrameNote(const AxisDrawing& axis, double tolerance);

// A number for people, six significant digits at most, never "-0".
std::string Short(double v);
// "(x, y, z)" of a point, as the file gives it (shortest exact form), never "-0".
std::string Coordinates(const Vector3& p);

}  // namespace qorvri::tool
