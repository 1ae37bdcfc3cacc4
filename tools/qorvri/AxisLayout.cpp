// Which frames an axis picture draws and where.
#include "AxisLayout.h"

#include <algorithm>
#include <cmath>

namespace qorvri::tool {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMargin = 56;

double DistanceToSegment(Point2 p, const Segment& s) {
  const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
  const double squared = dx * dx + dy * dy;
  double t = squared > 0 ? ((p.x - s.from.x) * dx + (p.y - s.from.y) * dy) / squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (s.from.x + t * dx), p.y - (s.from.y + t * dy));
}

// The fit of points (in the view's plane) into the plot, margin pixels inside it.
Fit FitInto(const std::vector<Point2>& points, Box plot, double margin) {
  Fit fit;
  if (points.empty()) return fit;
  double maxX = points[0].x, maxY = points[0].y;
  fit.minX = maxX, fit.minY = maxY;
  for (const Point2& p : points) {
    fit.minX = std::min(fit.minX, p.x), maxX = std::max(maxX, p.x);
    fit.minY = std::min(fit.minY, p.y), maxY = std::max(maxY, p.y);
  }
  const double spanX = std::max(maxX - fit.minX, 1e-9), spanY = std::max(maxY - fit.minY, 1e-9);
  const double width = plot.right - plot.left, height = plot.bottom - plot.top;
  fit.scale = std::min((width - 2 * margin) / spanX, (height - 2 * margin) / spanY);
  fit.offsetX = plot.left + (width - spanX * fit.scale) / 2;
  fit.offsetY = plot.top + (height - spanY * fit.scale) / 2;
  return fit;
}

// The frames with their arrows on the canvas, at their own places.
std::vector<PlacedFrame> Place(const std::vector<AxisDrawing>& axes, const Selection& selection,
                               const View& view, double factor, const Fit& fit) {
  std::vector<PlacedFrame> frames;
  for (std::size_t record : selection.drawn) {
    const AxisDrawing& axis = axes[record];
    PlacedFrame frame;
    frame.record = record;
    const Vector3 o = At(axis, 0);
    frame.place = frame.origin = fit(view.Project(o));
    for (int d = 0; d < 3; ++d) {
      Segment& s = frame.arrows[static_cast<std::size_t>(d)];
      s.from = s.to = frame.place;
      if (!DirectionDrawable(axis, d)) {
        const Vector3 v = At(axis, 3 + 3 * d);
        s.shown = v.x == 0 && v.y == 0 && v.z == 0 ? Shown::kZero : Shown::kNotFinite;
        continue;
      }
      const Vector3 v = At(axis, 3 + 3 * d);
      s.to = fit(view.Project({o.x + v.x * factor, o.y + v.y * factor, o.z + v.z * factor}));
      if (std::hypot(s.to.x - s.from.x, s.to.y - s.from.y) < 3)
        s.shown = Dot(v, view.toViewer()) > 0 ? Shown::kTowardsViewer : Shown::kAwayFromViewer;
    }
    frames.push_back(frame);
  }
  return frames;
}

// Frames whose places lie within kMeetingPixels of one another, joined transitively.
std::vector<Meeting> Meetings(const std::vector<AxisDrawing>& axes,
                              std::vector<PlacedFrame>& frames) {
  std::vector<std::size_t> root(frames.size());
  for (std::size_t i = 0; i < root.size(); ++i) root[i] = i;
  const auto find = [&](std::size_t i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (std::size_t j = i + 1; j < frames.size(); ++j)
      if (std::hypot(frames[i].place.x - frames[j].place.x, frames[i].place.y - frames[j].place.y) <
          kMeetingPixels)
        root[find(j)] = find(i);
  std::vector<Meeting> meetings;
  std::vector<int> index(frames.size(), -1);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::size_t r = find(i);
    if (r == i) continue;
    if (index[r] < 0) {
      index[r] = static_cast<int>(meetings.size());
      meetings.push_back({{r}, frames[r].place, true, 0, 0});
      frames[r].group = index[r];
    }
    meetings[static_cast<std::size_t>(index[r])].members.push_back(i);
    frames[i].group = index[r];
  }
  for (Meeting& m : meetings) {
    std::sort(m.members.begin(), m.members.end());
    for (std::size_t a : m.members)
      for (std::size_t b : m.members) {
        const Vector3 p = At(axes[frames[a].record], 0), q = At(axes[frames[b].record], 0);
        const double d = Length({p.x - q.x, p.y - q.y, p.z - q.z});
        m.apart = std::max(m.apart, d);
        if (d != 0) m.samePoint = false;
      }
    // Far enough apart for parallel arrows to be told apart at a glance, and for the
    // origins' dots to stand apart on the circle.
    double longest = 0;
    for (std::size_t i : m.members)
      for (const Segment& s : frames[i].arrows)
        longest = std::max(longest, std::hypot(s.to.x - s.from.x, s.to.y - s.from.y));
    const double n = static_cast<double>(m.members.size());
    m.radius = std::max({16.0, 12 * n / (2 * kPi), std::min(0.12 * longest, 40.0)});
  }
  return meetings;
}

// Moves a frame, arrows and all, so that its origin is drawn at to.
void MoveTo(PlacedFrame& frame, Point2 to) {
  const double dx = to.x - frame.origin.x, dy = to.y - frame.origin.y;
  frame.origin = to;
  for (Segment& s : frame.arrows) {
    s.from = {s.from.x + dx, s.from.y + dy};
    s.to = {s.to.x + dx, s.to.y + dy};
  }
}

// How badly the arrows of the meeting's frames cover one another: the largest share of
// an arrow under another frame's arrow, and the sum of the shares that lie close to
// another frame's arrow (parallel arrows a few pixels apart are hard to tell apart).
std::pair<double, double> Cover(const Meeting& m, const std::vector<PlacedFrame>& frames) {
  double worst = 0, sum = 0;
  for (std::size_t a : m.members)
    for (std::size_t b : m.members) {
      if (a == b) continue;
      for (const Segment& s : frames[a].arrows) {
        if (s.shown != Shown::kArrow) continue;
        for (const Segment& t : frames[b].arrows) {
          if (t.shown != Shown::kArrow) continue;
          worst = std::max(worst, CoveredShare(s, t, 4));
          sum += CoveredShare(s, t, 14);
        }
      }
    }
  return {worst, sum};
}

// Spreads the frames of each meeting on a circle around its place, turned so that their
// arrows cover one another least.
void FanOut(std::vector<Meeting>& meetings, std::vector<PlacedFrame>& frames) {
  for (Meeting& m : meetings) {
    const double n = static_cast<double>(m.members.size());
    const auto spread = [&](double turn) {
      for (std::size_t k = 0; k < m.members.size(); ++k) {
        const double angle = turn + 2 * kPi * static_cast<double>(k) / n;
        MoveTo(frames[m.members[k]],
               {m.place.x + m.radius * std::cos(angle), m.place.y + m.radius * std::sin(angle)});
      }
    };
    double bestTurn = 0;
    std::pair<double, double> best{2, 0};
    constexpr int kTurns = 24;
    for (int t = 0; t < kTurns; ++t) {
      const double turn = 2 * kPi / n * t / kTurns;
      spread(turn);
      const auto cover = Cover(m, frames);
      if (cover.first < best.first - 0.05 ||
          (cover.first < best.first + 0.05 && cover.second < best.second)) {
        best = cover;
        bestTurn = turn;
      }
    }
    spread(bestTurn);
  }
}

}  // namespace

Selection Select(const std::vector<AxisDrawing>& axes) {
  Selection s;
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (!Placeable(axes[i])) {
      if (s.unplaced.size() < kMostUnplacedShown) s.unplaced.push_back(i);
      ++s.unplacedCount;
    } else if (s.drawn.size() < kMostAxesDrawn) {
      s.drawn.push_back(i);
    } else {
      ++s.leftOut;
    }
  }
  return s;
}

double ArrowFactor(const std::vector<AxisDrawing>& axes, const std::vector<std::size_t>& drawn) {
  // A quarter of the spread of the origins, at least 1; among many axes no longer than
  // most origins are apart, so that neighbours stay apart: at most 0.6 of the median
  // distance of an origin to its nearest one. Quadratic, but in the axes drawn alone.
  double spread = 0, longest = 0;
  std::vector<double> nearest;
  for (std::size_t i : drawn) {
    const Vector3 a = At(axes[i], 0);
    double closest = 0;
    for (std::size_t j : drawn) {
      const Vector3 b = At(axes[j], 0);
      const double d = Length({a.x - b.x, a.y - b.y, a.z - b.z});
      spread = std::max(spread, d);
      if (j != i && d > 0 && (closest == 0 || d < closest)) closest = d;
    }
    if (closest > 0) nearest.push_back(closest);
    for (int d = 0; d < 3; ++d)
      if (DirectionDrawable(axes[i], d))
        longest = std::max(longest, Length(At(axes[i], 3 + 3 * d)));
  }
  double arrowLength = spread / 4;
  if (nearest.size() > 4) {
    const auto middle = nearest.begin() + static_cast<std::ptrdiff_t>(nearest.size() / 2);
    std::nth_element(nearest.begin(), middle, nearest.end());
    arrowLength = std::min(arrowLength, 0.6 * nearest[nearest.size() / 2]);
  }
  const double arrow = std::max(arrowLength, spread > 0 ? spread / 40 : 1.0);
  const double factor = longest > 0 ? arrow / longest : 0;
  if (!(factor > 0) || !std::isfinite(factor)) return 0;
  // A round factor, so that the legend can say it plainly: 1, 1.5, 2, 2.5, 3, 4, 5, 6 or
  // 8 times a power of ten, close to below.
  const double power = std::pow(10.0, std::floor(std::log10(factor)));
  for (double step : {8.0, 6.0, 5.0, 4.0, 3.0, 2.5, 2.0, 1.5})
    if (step * power <= factor) return step * power;
  return power;
}

Layout LayOut(const std::vector<AxisDrawing>& axes, const Selection& selection, const View& view,
              double factor, Box plot) {
  std::vector<Point2> points;  // every origin and arrow tip, in the view's plane
  for (std::size_t record : selection.drawn) {
    const Vector3 o = At(axes[record], 0);
    points.push_back(view.Project(o));
    for (int d = 0; d < 3; ++d) {
      if (!DirectionDrawable(axes[record], d)) continue;
      const Vector3 v = At(axes[record], 3 + 3 * d);
      points.push_back(view.Project({o.x + v.x * factor, o.y + v.y * factor, o.z + v.z * factor}));
    }
  }
  Layout layout;
  // Frames that meet are fanned out around their place: the margin makes room for the
  // widest circle, found at the first fit.
  double margin = kMargin;
  for (int pass = 0; pass < 2; ++pass) {
    layout.fit = FitInto(points, plot, margin);
    layout.frames = Place(axes, selection, view, factor, layout.fit);
    layout.meetings = Meetings(axes, layout.frames);
    double widest = 0;
    for (const Meeting& m : layout.meetings) widest = std::max(widest, m.radius);
    if (widest + 24 <= margin) break;
    margin = std::min(widest + 24, (plot.bottom - plot.top) / 3);
  }
  FanOut(layout.meetings, layout.frames);
  return layout;
}

double CoveredShare(const Segment& a, const Segment& b, double width) {
  constexpr int kSteps = 40;
  int covered = 0, steps = 0;
  for (int k = 6; k <= kSteps; ++k, ++steps) {
    const double t = static_cast<double>(k) / kSteps;
    const Point2 p = {a.from.x + (a.to.x - a.from.x) * t, a.from.y + (a.to.y - a.from.y) * t};
    if (DistanceToSegment(p, b) < width) ++covered;
  }
  return static_cast<double>(covered) / steps;
}

}  // namespace qorvri::tool
