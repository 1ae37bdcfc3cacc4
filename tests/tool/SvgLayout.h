// The texts of an SVG picture as boxes, to check that each stays inside the canvas and
// clear of every other one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qorvri::test {

struct SvgText {
  double left, top, right, bottom;
  std::string text;  // the characters drawn, entities decoded, the title left out
};

// Every <text> of the document, its box measured with a plain model of a sans-serif
// font (0.6 em a character, 1.1 times that in bold; from 0.8 em above the baseline to
// 0.22 em below), apart from the renderer's own estimate.
std::vector<SvgText> TextsOf(const std::string& svg);

// Every text inside the canvas (the width and height of the <svg> element) and no two
// overlapping.
::testing::AssertionResult TextsInsideAndApart(const std::string& svg);

// Whether a text is an arrow's letter: "X", "Y" or "Z", alone or with its frame's number.
bool IsLetter(const std::string& text);

// No arrow's letter (a text "X", "Y" or "Z", or one with its frame's number) with an arrow line
// through it, where it would read as the letter of that arrow. The letter's box is taken a pixel
// smaller on each side than TextsOf gives it, the model being a rough one.
::testing::AssertionResult LettersClearOfArrows(const std::string& svg);

}  // namespace qorvri::test
