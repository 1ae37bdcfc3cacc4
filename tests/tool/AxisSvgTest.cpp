// The axis picture: a well-formed SVG document with one origin and three arrows per
// drawable record, each labelled, and the legend that says how the numbers are read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AxisSvg.h"

namespace {

using qorvri::tool::AxisDrawing;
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

TEST(AxisSvg, DrawsEachAxisAsOriginAndThreeArrows) {
  const std::vector<AxisDrawing> axes = {
      Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "World"),
      Axis({100, 50, 20, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "Flange <A&B>"),
  };
  const std::string svg = RenderAxisSvg(axes);
  EXPECT_TRUE(WellFormed(svg));
  EXPECT_EQ(Count(svg, "<g class=\"axis\">"), 2u);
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
  EXPECT_NE(svg.find("read as origin (1-3),"), std::string::npos);
  EXPECT_NE(svg.find("X direction (4-6), Y direction (7-9) and Z direction (10-12)"),
            std::string::npos);
  EXPECT_NE(svg.find("gives the numbers no meaning of its own"), std::string::npos);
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
  // One axis at the origin: X points to the lower right, Y to the lower left, Z up.
  auto lines = Arrows(RenderAxisSvg({Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "o")}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GT(lines[0][2], lines[0][0]);          // X: right
  EXPECT_GT(lines[0][3], lines[0][1]);          //    and down
  EXPECT_LT(lines[1][2], lines[1][0]);          // Y: left
  EXPECT_GT(lines[1][3], lines[1][1]);          //    and down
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

TEST(AxisSvg, NotesOddDirectionsAndClipsLongNames) {
  const std::string name(40, 'n');
  const std::string svg = RenderAxisSvg({
      Axis({0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 1}, "parallel"),
      Axis({10, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0}, name),
  });
  EXPECT_TRUE(WellFormed(svg));
  EXPECT_NE(svg.find("parallel: X and Y are parallel"), std::string::npos);
  EXPECT_NE(svg.find(name + ": the Z direction has length zero"), std::string::npos);
  // The picture shows 27 characters and an ellipsis; the whole name is its title.
  EXPECT_NE(svg.find(">" + std::string(27, 'n') + "\xE2\x80\xA6</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>" + name + " (10, 0, 0)</title>"), std::string::npos);
}

TEST(AxisSvg, RecordsThatCannotBeDrawn) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<AxisDrawing> axes = {
      Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "good"),
      Axis({std::nan(""), 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "not a number"),
      Axis({0, 0, 0, inf, 0, 0, 0, 1, 0, 0, 0, 1}, "infinite"),
      Axis({1e300, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "huge"),
      Axis({5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::string("zero\x01 \xe4")),
  };
  const std::string svg = RenderAxisSvg(axes);
  EXPECT_TRUE(WellFormed(svg));
  for (const char* number : {"\"nan", "\"inf", "\"-inf", "\"-nan"})
    EXPECT_EQ(svg.find(number), std::string::npos) << number;  // no coordinate is one
  EXPECT_EQ(Count(svg, "<g class=\"axis\">"), 2u);             // good and zero
  EXPECT_EQ(Count(svg, ": not drawn"), 3u);
  EXPECT_NE(svg.find("not a number: not drawn"), std::string::npos);
  // Zero directions give no arrow line, only the origin; the stray byte is Latin-1.
  EXPECT_EQ(Count(svg, "marker-end="), 3u);
  EXPECT_NE(svg.find("the X direction has length zero"), std::string::npos);
  EXPECT_NE(svg.find(">zero  \xc3\xa4</text>"), std::string::npos);
}

TEST(AxisSvg, NoAxisAtAll) {
  const std::string svg = RenderAxisSvg({});
  EXPECT_TRUE(WellFormed(svg));
  EXPECT_EQ(Count(svg, "marker-end="), 0u);
  EXPECT_NE(svg.find("holds no axis system"), std::string::npos);
}

}  // namespace
