// The axis picture: a well-formed SVG document with one origin and three arrows per
// drawable record, each labelled, and the legend that says how the numbers are read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AxisSvg.h"
#include "SvgLayout.h"

namespace {

using qorvri::tool::AxisDrawing;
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
  const std::string legend = Legend(svg);
  EXPECT_NE(legend.find("parallel: X and Y are parallel"), std::string::npos) << legend;
  // The picture shows 27 characters and an ellipsis; the whole name is its title, and
  // the legend says which name it is.
  const std::string clipped = std::string(27, 'n') + "\xE2\x80\xA6";
  EXPECT_NE(svg.find(">" + clipped + "</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>" + name + " (10, 0, 0)</title>"), std::string::npos);
  EXPECT_NE(legend.find(clipped + " is " + name + ": the Z direction has length zero"),
            std::string::npos)
      << legend;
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
    EXPECT_EQ(Count(svg, "<g class=\"axis\">"), drawn);
    EXPECT_EQ(Count(svg, "<title>") + Count(Legend(svg), "no room for its label"), drawn);
  }
}

TEST(AxisSvg, ManyAxesAreNumberedAndTheRestCounted) {
  const size_t count = kMostAxesDrawn + 250;
  std::vector<AxisDrawing> axes = Spread(count, 1000);
  axes[3].numbers[0] = std::nan("");  // not drawable: the next one takes its place
  const std::string svg = RenderAxisSvg(axes);
  EXPECT_EQ(Count(svg, "<g class=\"axis\">"), kMostAxesDrawn);
  const std::string legend = Legend(svg);
  // Labelled by their numbers in the file, each named in the legend.
  EXPECT_NE(svg.find("</title>1</text>"), std::string::npos);
  EXPECT_EQ(svg.find("</title>4</text>"), std::string::npos);
  EXPECT_NE(legend.find("1: Part 1 ("), std::string::npos);
  EXPECT_NE(legend.find("Part 4: not drawn, a number is not finite or too large"),
            std::string::npos);
  const std::string last = std::to_string(kMostAxesDrawn + 1);
  EXPECT_NE(legend.find(" " + last + ": Part " + last + " ("), std::string::npos) << legend;
  EXPECT_NE(legend.find("Left out: " + std::to_string(count - 1 - kMostAxesDrawn) + " of the " +
                        std::to_string(count - 1) +
                        " axis systems that could be drawn, all after number " + last),
            std::string::npos)
      << legend;
}

}  // namespace
