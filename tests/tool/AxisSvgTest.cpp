// The axis picture: a well-formed SVG document with one origin and three arrows per
// drawable record, each labelled, and the legend that says how the numbers are read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "AxisLayout.h"
#include "AxisSvg.h"
#include "SvgLayout.h"

namespace {

using qorvri::tool::AxisDrawing;
using qorvri::tool::AxisPicture;
using qorvri::tool::AxisViewKind;
using qorvri::tool::kMostAxesDrawn;
using qorvri::tool::RenderAxisSvg;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Tags open and close in order, attribute values are quoted, and every '&' starts an
// entity: enough of XML to catch a broken document.
::testing::AssertionResult WellFormed(const std::string& svg) {
  std::vector<std::string> open;
  for (size_t i = 0; i < svg.size(); ++i) {
    if (svg[i] == '&') {
      const size_t end = svg.find(';', i);
      const std::string entity = svg.substr(i, end == std::string::npos ? 8 : end - i + 1);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
          entity != "&apos;")
        return ::testing::AssertionFailure() << "bad entity " << entity;
    }
    if (svg[i] == '>') return ::testing::AssertionFailure() << "stray '>' at " << i;
    if (svg[i] != '<') continue;
    const size_t end = svg.find('>', i);
    if (end == std::string::npos) return ::testing::AssertionFailure() << "unclosed tag";
    const std::string tag = svg.substr(i + 1, end - i - 1);
    if (Count(tag, "\"") % 2 != 0) return ::testing::AssertionFailure() << "quotes in " << tag;
    if (Count(tag, "<") != 0) return ::testing::AssertionFailure() << "'<' in " << tag;
    i = end;
    if (tag[0] == '?' || tag.back() == '/') continue;
    const std::string name =
        tag.substr(tag[0] == '/' ? 1 : 0, tag.find_first_of(" /", 1) - (tag[0] == '/' ? 1 : 0));
    if (tag[0] != '/') {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      return ::testing::AssertionFailure() << "</" << name << "> closes nothing open";
    } else {
      open.pop_back();
    }
  }
  if (!open.empty()) return ::testing::AssertionFailure() << "<" << open.back() << "> left open";
  return ::testing::AssertionSuccess();
}

AxisDrawing Axis(std::array<double, 12> numbers, std::string label) {
  AxisDrawing axis;
  axis.numbers = numbers;
  axis.label = std::move(label);
  return axis;
}

// The legend's text as one line: it is wrapped at spaces to the canvas.
std::string Legend(const std::string& svg) {
  const size_t begin = svg.find("<g class=\"legend\">");
  std::string text;
  if (begin == std::string::npos) return text;
  for (const auto& t : qorvri::test::TextsOf(svg.substr(begin))) text += t.text + " ";
  return text;
}

// count axes with the usual directions, their origins spread by a fixed sequence over
// a box of the given size, named "Part 1", "Part 2", ...
std::vector<AxisDrawing> Spread(size_t count, double size) {
  std::vector<AxisDrawing> axes;
  unsigned state = 12345;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % 10000 / 10000.0 * size;
  };
  for (size_t i = 0; i < count; ++i) {
    const double x = next(), y = next(), z = next() / 3;
    axes.push_back(Axis({x, y, z, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Part " + std::to_string(i + 1)));
  }
  return axes;
}

TEST(AxisSvg, DrawsEachAxisAsOriginAndThreeArrows) {
  const std::vector<AxisDrawing> axes = {
      Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "World"),
      Axis({100, 50, 20, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "Flange <A&B>"),
  };
  const std::string svg = RenderAxisSvg(axes);
  EXPECT_TRUE(WellFormed(svg));
  EXPECT_EQ(Count(svg, "<g class=\"axis\" "), 2u);
  EXPECT_EQ(Count(svg, "<circle"), 2u);
  EXPECT_EQ(Count(svg, "marker-end="), 6u);
  // Each origin's coordinates, and a scale bar.
  EXPECT_NE(svg.find(">(100, 50, 20)</text>"), std::string::npos);
  EXPECT_NE(svg.find("<g class=\"scale\""), std::string::npos);
  EXPECT_EQ(Count(svg, ">X</text>"), 2u);
  EXPECT_EQ(Count(svg, ">Y</text>"), 2u);
  EXPECT_EQ(Count(svg, ">Z</text>"), 2u);
  EXPECT_NE(svg.find(">World</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Flange &lt;A&amp;B&gt;</text>"), std::string::npos);
  const std::string legend = Legend(svg);
  EXPECT_NE(legend.find("read as origin (1-3), X direction (4-6), Y direction (7-9) and Z "
                        "direction (10-12)"),
            std::string::npos)
      << legend;
  EXPECT_NE(legend.find("gives the numbers no meaning of its own"), std::string::npos);
}

// The arrows of the picture, as x1 y1 x2 y2.
std::vector<std::array<double, 4>> Arrows(const std::string& svg) {
  std::vector<std::array<double, 4>> lines;
  for (size_t at = svg.find("<line"); at != std::string::npos; at = svg.find("<line", at + 1)) {
    if (svg.find("marker-end", at) > svg.find("/>", at)) continue;  // the scale bar
    std::array<double, 4> l{};
    const char* keys[4] = {"x1=\"", "y1=\"", "x2=\"", "y2=\""};
    for (int k = 0; k < 4; ++k) l[k] = std::stod(svg.substr(svg.find(keys[k], at) + 4));
    lines.push_back(l);
  }
  return lines;
}

TEST(AxisSvg, DimetricDirections) {
  // One axis at the origin: X points to the lower left, Y to the lower right, Z up, as
  // a right-handed frame seen from above (a mirror image would turn Y to the left).
  auto lines = Arrows(RenderAxisSvg({Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "o")}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_LT(lines[0][2], lines[0][0]);  // X: left
  EXPECT_GT(lines[0][3], lines[0][1]);  //    and down
  EXPECT_GT(lines[1][2], lines[1][0]);  // Y: right
  EXPECT_GT(lines[1][3], lines[1][1]);  //    and down
  // Screen x right and y down: X x Y, turned by the view, points out of the picture, so
  // X to Y runs counter-clockwise as seen (negative in SVG's y-down coordinates).
  const double turn = (lines[0][2] - lines[0][0]) * (lines[1][3] - lines[1][1]) -
                      (lines[0][3] - lines[0][1]) * (lines[1][2] - lines[1][0]);
  EXPECT_LT(turn, 0);
  EXPECT_NEAR(lines[2][2], lines[2][0], 1e-6);  // Z: straight up
  EXPECT_LT(lines[2][3], lines[2][1]);
  // The view is turned from the isometric one, so (1,1,1) does not shrink to a point:
  // it is drawn at least a third as long as an arrow across the picture.
  lines = Arrows(RenderAxisSvg({Axis({0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0}, "diagonal")}));
  ASSERT_EQ(lines.size(), 3u);
  const double diagonal = std::hypot(lines[0][2] - lines[0][0], lines[0][3] - lines[0][1]);
  const double z = std::hypot(lines[1][2] - lines[1][0], lines[1][3] - lines[1][1]);
  EXPECT_GT(diagonal * std::sqrt(3.0), z / 3);
}

TEST(AxisSvg, SaysWhatTheFrameJudgementSaysAndClipsLongNames) {
  const std::string name(40, 'n');
  const std::string svg = RenderAxisSvg({
      Axis({0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 1}, "parallel"),
      Axis({10, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}, name),
      Axis({20, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1}, "mirrored"),
      Axis({30, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "sound"),
  });
  EXPECT_TRUE(WellFormed(svg));
  const std::string legend = Legend(svg);
  EXPECT_NE(legend.find("parallel: Y has length 2, not 1; X and Y are at 0 degrees (cosine 1), "
                        "not at right angles"),
            std::string::npos)
      << legend;
  EXPECT_NE(legend.find("mirrored: left-handed: X x Y points against Z"), std::string::npos)
      << legend;
  EXPECT_EQ(legend.find("sound"), std::string::npos) << legend;
  // The picture shows 27 characters and an ellipsis; the whole name is its title, and
  // the legend says which name it is.
  const std::string clipped = std::string(27, 'n') + "\xE2\x80\xA6";
  EXPECT_NE(svg.find(">" + clipped + "</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>" + name + " (10, 0, 0)</title>"), std::string::npos);
  EXPECT_NE(legend.find(clipped + " is " + name + ": Z has length 0: a zero direction points"),
            std::string::npos)
      << legend;
  // The zero direction is a mark beside the origin, not nothing.
  EXPECT_NE(svg.find(">Z=0</text>"), std::string::npos);
}

// Records that cannot be drawn whole are drawn as marks: an origin not placed as a
// crossed circle below the plot, a direction not drawn as a letter beside the origin.
TEST(AxisSvg, RecordsThatCannotBeDrawnAreMarks) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<AxisDrawing> axes = {
      Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "good"),
      Axis({std::nan(""), 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "not a number"),
      Axis({5, 0, 0, inf, 0, 0, 0, 1, 0, 0, 0, 1}, "infinite X"),
      Axis({1e300, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "huge"),
      Axis({5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::string("zero\x01 \xe4")),
  };
  const std::string svg = RenderAxisSvg(axes);
  EXPECT_TRUE(WellFormed(svg));
  EXPECT_TRUE(qorvri::test::TextsInsideAndApart(svg));
  for (const char* number : {"\"nan", "\"inf", "\"-inf", "\"-nan"})
    EXPECT_EQ(svg.find(number), std::string::npos) << number;  // no coordinate is one
  EXPECT_EQ(Count(svg, "<g class=\"axis\" "), 3u);             // good, infinite X, zero
  EXPECT_EQ(Count(svg, "<g class=\"unplaced\""), 2u);
  const std::string legend = Legend(svg);
  EXPECT_NE(legend.find("2 not a number: not placed, a number of its origin is not finite or "
                        "too large; numbers that are not finite: the 1st (x of the origin)"),
            std::string::npos)
      << legend;
  EXPECT_NE(legend.find("4 huge: not placed"), std::string::npos) << legend;
  EXPECT_NE(legend.find("infinite X: numbers that are not finite: the 4th (x of X)"),
            std::string::npos)
      << legend;
  // Two arrows of the record with an infinite X, three of the good one; none of zero.
  EXPECT_EQ(Count(svg, "marker-end="), 5u);
  EXPECT_NE(svg.find(">X?</text>"), std::string::npos);
  for (const char* letter : {">X=0</text>", ">Y=0</text>", ">Z=0</text>"})
    EXPECT_NE(svg.find(letter), std::string::npos) << letter;
  EXPECT_NE(svg.find(">zero  \xc3\xa4</text>"), std::string::npos);

  // Nothing placeable at all: still a picture, of marks, and no scale of nothing.
  const std::string none = RenderAxisSvg({axes[1]});
  EXPECT_TRUE(WellFormed(none));
  EXPECT_EQ(Count(none, "<g class=\"unplaced\""), 1u);
  EXPECT_NE(Legend(none).find("No scale: nothing is placed in the picture."), std::string::npos);
  EXPECT_EQ(none.find("drawn 0 units long"), std::string::npos);
}

TEST(AxisSvg, NoAxisAtAll) {
  const std::string svg = RenderAxisSvg({});
  EXPECT_TRUE(WellFormed(svg));
  EXPECT_EQ(Count(svg, "marker-end="), 0u);
  EXPECT_NE(svg.find("holds no axis system"), std::string::npos);
}

// How many frames the labels of the picture name: one a label, or the number of a label
// of frames that meet ("4 frames at ...").
size_t Labelled(const std::string& svg) {
  const std::string labels = svg.substr(svg.find("<g class=\"labels\">"));
  size_t n = 0;
  for (size_t at = labels.find("<title>"); at != std::string::npos;
       at = labels.find("<title>", at + 1)) {
    const std::string title = labels.substr(at + 7, labels.find("</title>", at) - at - 7);
    const size_t frames = title.find(" frames ");
    n += frames != std::string::npos ? std::stoul(title.substr(0, frames)) : 1;
  }
  return n;
}

// The pictures people look at: every label (names, coordinates, numbers, arrow letters,
// the scale and the legend) inside the canvas and clear of every other one.
TEST(AxisSvg, LabelsStayInsideAndApart) {
  std::vector<AxisDrawing> atOnePoint;
  const char* const holes[] = {"Hole A", "Hole B", "Hole C datum", "Hole D"};
  for (int i = 0; i < 4; ++i) {
    const double c = i == 2 ? 0.7071 : i == 1 ? 0 : 1, s = i == 2 ? 0.7071 : i == 1 ? 1 : 0;
    atOnePoint.push_back(Axis({10, 20, 30, c, s, 0, -s, c, 0, 0, 0, 1}, holes[i]));
  }
  std::vector<AxisDrawing> allAtOnePoint;
  for (size_t i = 0; i < kMostAxesDrawn; ++i)
    allAtOnePoint.push_back(Axis({5, 5, 5, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "p" + std::to_string(i)));
  const std::string longName =
      "A very long name of an axis system that a translator wrote from its source file, far "
      "longer than fits";
  struct Case {
    const char* what;
    std::vector<AxisDrawing> axes;
  } cases[] = {
      {"one axis", {Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "World")}},
      {"the samples' axes, one's arrow reaching the next one's",
       {Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "World"),
        Axis({120.5, 40, -15.25, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "Flange"),
        Axis({25, -60, 80, 0.7071, 0.7071, 0, -0.7071, 0.7071, 0, 0, 0, 1}, "Bolt hole 1")}},
      {"four axes at one point", atOnePoint},
      {"an axis at 1e9 beside one at 0",
       {Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "World"),
        Axis({1e9, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Far away")}},
      {"an axis at 1e9 alone", {Axis({1e9, 1e9, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Alone at 1e9")}},
      {"a long name at the left",
       {Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, longName),
        Axis({5, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Short")}},
      {"long coordinates",
       {Axis({0.1234567890123456, -9876543.21098765, 1e-300, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "odd"),
        Axis({-1e9, 7.25e8, 3, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "other")}},
      {"twelve axes, named", Spread(12, 300)},
      {"forty axes", Spread(40, 500)},
      {"as many axes as are drawn, at one point", allAtOnePoint},
      {"more axes than are drawn", Spread(3 * kMostAxesDrawn, 1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string svg = RenderAxisSvg(c.axes);
    EXPECT_TRUE(WellFormed(svg));
    EXPECT_TRUE(qorvri::test::TextsInsideAndApart(svg));
    EXPECT_TRUE(qorvri::test::LettersClearOfArrows(svg));
    // Each axis drawn has its label in the picture, or the legend says why not.
    const size_t drawn = std::min(c.axes.size(), kMostAxesDrawn);
    EXPECT_EQ(Count(svg, "<g class=\"axis\" "), drawn);
    EXPECT_EQ(Labelled(svg), drawn);
    EXPECT_EQ(Legend(svg).find("No room for the labels"), std::string::npos);
  }
}

// An arrow of the picture: its frame (from 1), its direction, where it is drawn.
struct DrawnArrow {
  int frame;
  char direction;
  qorvri::tool::Segment segment;
};

double Attribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(" " + name + "=\"");
  return at == std::string::npos ? std::nan("") : std::stod(tag.substr(at + name.size() + 3));
}

std::string TextAttribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  const size_t begin = at + name.size() + 3;
  return tag.substr(begin, tag.find('"', begin) - begin);
}

std::vector<DrawnArrow> FrameArrows(const std::string& svg) {
  std::vector<DrawnArrow> arrows;
  for (size_t g = svg.find("<g class=\"axis\" "); g != std::string::npos;
       g = svg.find("<g class=\"axis\" ", g + 1)) {
    const int frame = std::stoi(TextAttribute(svg.substr(g, 64), "data-frame"));
    const size_t end = svg.find("</g>", g);
    for (size_t at = svg.find("<line ", g); at < end; at = svg.find("<line ", at + 1)) {
      const std::string tag = svg.substr(at, svg.find("/>", at) - at);
      arrows.push_back({frame,
                        TextAttribute(tag, "data-direction")[0],
                        {{Attribute(tag, "x1"), Attribute(tag, "y1")},
                         {Attribute(tag, "x2"), Attribute(tag, "y2")}}});
    }
  }
  return arrows;
}

// Four frames at one point (a base frame and the same frame turned 90 degrees about X,
// 90 about Z and 45 about Z), and two frames 10 apart beside one at 1e9: every arrow
// is visible, not under another frame's arrow along most of its length, and lettered
// with its frame's number next to its own head; the legend says that they meet.
TEST(AxisSvg, FramesThatMeetStayVisibleAndAttributable) {
  const double h = std::sqrt(0.5);
  struct Case {
    const char* what;
    std::vector<AxisDrawing> axes;
    std::vector<int> meeting;  // the frames that meet
    const char* said;
  } cases[] = {
      {"four frames at one point",
       {Axis({10, 20, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Base"),
        Axis({10, 20, 30, 1, 0, 0, 0, 0, 1, 0, -1, 0}, "About X"),
        Axis({10, 20, 30, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "About Z"),
        Axis({10, 20, 30, h, h, 0, -h, h, 0, 0, 0, 1}, "Half about Z")},
       {1, 2, 3, 4},
       "Frames 1-4 share the origin (10, 20, 30)"},
      {"two frames 10 apart beside one at 1e9",
       {Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Near"),
        Axis({10, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "Next"),
        Axis({1e9, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Far")},
       {1, 2},
       "Frames 1 and 2 lie within 10 units of one another"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string svg = RenderAxisSvg(c.axes);
    EXPECT_TRUE(WellFormed(svg));
    EXPECT_TRUE(qorvri::test::TextsInsideAndApart(svg));
    EXPECT_TRUE(qorvri::test::LettersClearOfArrows(svg));
    EXPECT_NE(Legend(svg).find(c.said), std::string::npos) << Legend(svg);
    const std::vector<DrawnArrow> arrows = FrameArrows(svg);
    ASSERT_EQ(arrows.size(), 3 * c.axes.size());
    for (const DrawnArrow& a : arrows)
      for (const DrawnArrow& b : arrows)
        if (a.frame != b.frame) {
          EXPECT_LT(qorvri::tool::CoveredShare(a.segment, b.segment, 2), 0.5)
              << a.direction << a.frame << " under " << b.direction << b.frame;
        }
    // Each arrow of a frame that meets others has its letter and number, nearer to its
    // own head than to any other arrow's.
    for (const auto& t : qorvri::test::TextsOf(svg)) {
      if (!qorvri::test::IsLetter(t.text) || t.text.size() == 1) continue;
      const int frame = std::stoi(t.text.substr(1));
      const double x = (t.left + t.right) / 2, y = (t.top + t.bottom) / 2;
      const DrawnArrow* nearest = nullptr;
      double best = 1e300;
      for (const DrawnArrow& a : arrows) {
        const double d = std::hypot(a.segment.to.x - x, a.segment.to.y - y);
        if (d < best) best = d, nearest = &a;
      }
      ASSERT_NE(nearest, nullptr);
      EXPECT_EQ(nearest->frame, frame) << t.text;
      EXPECT_EQ(nearest->direction, t.text[0]) << t.text;
    }
    for (int frame : c.meeting)
      for (const char* d : {"X", "Y", "Z"}) {
        EXPECT_NE(svg.find(">" + std::string(d) + std::to_string(frame) + "</text>"),
                  std::string::npos)
            << d << frame;
      }
  }
}

// The scale bars say how long a length along x, y and z is drawn; the arrows, their
// directions times the factor the legend gives, are drawn to the same scale in every
// view; a direction at the viewer gets no bar, and the legend says so.
TEST(AxisSvg, TheScaleHoldsForEachDirectionItMeasures) {
  const std::vector<AxisDrawing> axes = {Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "World"),
                                         Axis({100, 50, 20, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Part")};
  for (AxisViewKind view :
       {AxisViewKind::kDimetric, AxisViewKind::kTop, AxisViewKind::kFront, AxisViewKind::kRight}) {
    AxisPicture picture;
    picture.view = view;
    const std::string svg = RenderAxisSvg(axes, picture);
    SCOPED_TRACE(svg.substr(svg.find("<title>"), 120));
    EXPECT_TRUE(qorvri::test::TextsInsideAndApart(svg));
    const size_t root = svg.find("<svg ");
    const double factor =
        Attribute(svg.substr(root, svg.find('>', root) - root), "data-arrow-factor");
    EXPECT_NE(Legend(svg).find("Each arrow is its direction times " +
                               [&] {
                                 char b[32];
                                 std::snprintf(b, sizeof b, "%.6g", factor);
                                 return std::string(b);
                               }()),
              std::string::npos);
    std::map<char, double> perUnit;  // pixels per unit along x, y, z, from the bars
    for (size_t at = svg.find("class=\"scale-bar\""); at != std::string::npos;
         at = svg.find("class=\"scale-bar\"", at + 1)) {
      const size_t begin = svg.rfind("<line ", at);
      const std::string tag = svg.substr(begin, svg.find("/>", begin) - begin);
      const double length = std::hypot(Attribute(tag, "x2") - Attribute(tag, "x1"),
                                       Attribute(tag, "y2") - Attribute(tag, "y1"));
      perUnit[TextAttribute(tag, "data-along")[0]] = length / Attribute(tag, "data-units");
    }
    const size_t bars = view == AxisViewKind::kDimetric ? 3 : 2;
    EXPECT_EQ(perUnit.size(), bars);
    if (bars == 2) {
      EXPECT_NE(Legend(svg).find("points at you"), std::string::npos);
    }
    for (const DrawnArrow& a : FrameArrows(svg)) {
      const char along = static_cast<char>(a.direction - 'X' + 'x');  // the file's axes
      const double drawn =
          std::hypot(a.segment.to.x - a.segment.from.x, a.segment.to.y - a.segment.from.y);
      ASSERT_TRUE(perUnit.count(along)) << along;
      // Within the rounding of the coordinates to hundredths of a pixel.
      EXPECT_NEAR(drawn, factor * perUnit[along], 0.05) << a.direction << a.frame;
    }
  }
}

// The principal views put the file's axes where they say, and a helix reads from the top.
TEST(AxisSvg, PrincipalViews) {
  const AxisDrawing base = Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "o");
  struct Case {
    AxisViewKind view;
    double right[3], up[3];  // the picture's right and up, along x, y, z
    const char* named;
  } cases[] = {
      {AxisViewKind::kTop, {1, 0, 0}, {0, 1, 0}, "top view"},
      {AxisViewKind::kFront, {1, 0, 0}, {0, 0, 1}, "front view"},
      {AxisViewKind::kRight, {0, 1, 0}, {0, 0, 1}, "right view"},
  };
  for (const Case& c : cases) {
    AxisPicture picture;
    picture.view = c.view;
    picture.title = "holes.txt";
    const std::string svg = RenderAxisSvg({base}, picture);
    EXPECT_NE(svg.find("holes.txt: 1 axis system, drawn; " + std::string(c.named)),
              std::string::npos);
    for (const DrawnArrow& a : FrameArrows(svg)) {
      const int k = a.direction - 'X';
      const double dx = a.segment.to.x - a.segment.from.x, dy = a.segment.to.y - a.segment.from.y;
      const double length = std::hypot(dx, dy);
      EXPECT_NEAR(dx / length, c.right[k], 1e-3) << c.named << " " << a.direction;
      EXPECT_NEAR(-dy / length, c.up[k], 1e-3) << c.named << " " << a.direction;
    }
  }
  // A helix of 40 frames seen from the top: labelled by number, none left without room.
  std::vector<AxisDrawing> helix;
  for (int i = 0; i < 40; ++i) {
    const double a = i * 0.5;
    helix.push_back(Axis({100 * std::cos(a), 100 * std::sin(a), 10.0 * i, std::cos(a), std::sin(a),
                          0, -std::sin(a), std::cos(a), 0, 0, 0, 1},
                         "Hole " + std::to_string(i + 1)));
  }
  AxisPicture top;
  top.view = AxisViewKind::kTop;
  const std::string svg = RenderAxisSvg(helix, top);
  EXPECT_TRUE(qorvri::test::TextsInsideAndApart(svg));
  EXPECT_EQ(Labelled(svg), 40u);
  // The z directions point at the viewer: no letter each, one sentence for all.
  EXPECT_EQ(svg.find("Z\xE2\x8A\x99"), std::string::npos);
  EXPECT_NE(Legend(svg).find("40 directions point along the line of sight and show no arrow"),
            std::string::npos);
}

TEST(AxisSvg, TitleFontsAndNoNegativeZero) {
  AxisPicture picture;
  picture.title = "flange.txt";
  const std::string svg =
      RenderAxisSvg({Axis({-0.0, -100, 150, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Hole 31"),
                     Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
                          "\xE5\xAD\x94 31 \xD0\x9E\xD1\x82\xD0\xB2 \xCE\xB1")},
                    picture);
  EXPECT_NE(svg.find("<title>flange.txt: 2 axis systems, all drawn; dimetric view</title>"),
            std::string::npos);
  EXPECT_NE(svg.find(">flange.txt: 2 axis systems, all drawn; dimetric view</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(">(0, -100, 150)</text>"), std::string::npos);
  EXPECT_EQ(svg.find("-0,"), std::string::npos);
  EXPECT_EQ(svg.find("(-0"), std::string::npos);
  // The fonts named cover Latin, Greek and Cyrillic, then the CJK ideographs, and end
  // with the viewer's own sans-serif.
  const size_t root = svg.find("<svg ");
  const std::string fonts =
      TextAttribute(svg.substr(root, svg.find('>', root) - root), "font-family");
  for (const char* font :
       {"'DejaVu Sans'", "'Segoe UI'", "'Noto Sans CJK SC'", "'Microsoft YaHei'", "'PingFang SC'"})
    EXPECT_NE(fonts.find(font), std::string::npos) << font;
  EXPECT_EQ(fonts.substr(fonts.size() - 10), "sans-serif");
}

TEST(AxisSvg, ManyAxesAreNumberedAndTheRestCounted) {
  const size_t count = kMostAxesDrawn + 250;
  std::vector<AxisDrawing> axes = Spread(count, 1000);
  axes[3].numbers[0] = std::nan("");  // not drawable: the next one takes its place
  const std::string svg = RenderAxisSvg(axes);
  EXPECT_EQ(Count(svg, "<g class=\"axis\" "), kMostAxesDrawn);
  const std::string legend = Legend(svg);
  // Labelled by their numbers in the file, each named in the legend.
  EXPECT_NE(svg.find("</title>1</text>"), std::string::npos);
  EXPECT_EQ(svg.find("</title>4</text>"), std::string::npos);
  EXPECT_NE(legend.find("1 Part 1 ("), std::string::npos);
  EXPECT_NE(legend.find("4 Part 4: not placed, a number of its origin is not finite or too large"),
            std::string::npos);
  const std::string last = std::to_string(kMostAxesDrawn + 1);
  EXPECT_NE(legend.find(" " + last + " Part " + last + " ("), std::string::npos) << legend;
  EXPECT_NE(legend.find("Left out: " + std::to_string(count - 1 - kMostAxesDrawn) + " of the " +
                        std::to_string(count - 1) +
                        " axis systems that could be drawn, all after number " + last),
            std::string::npos)
      << legend;
}

}  // namespace
