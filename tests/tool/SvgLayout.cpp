// Text boxes of an SVG picture.
#include "SvgLayout.h"

#include <cstdlib>

namespace qorvri::test {

namespace {

// The value of attribute name in the tag, or "" when it has none.
std::string Attribute(const std::string& tag, const std::string& name) {
  // The leading blank ties the match to a whole name: a search for x does not stop inside rx="4".
  // Only values in double quotes are found.
  const std::string key = " " + name + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size();
  return tag.substr(begin, tag.find('"', begin) - begin);
}

// An attribute the tag lacks counts as 0, since strtod finds no number in "". It stops at the
// first character that is not part of a number, so "12px" gives 12.
double Number(const std::string& tag, const std::string& name) {
  return std::strtod(Attribute(tag, name).c_str(), nullptr);
}

// The content of a text element as drawn: tags and the title left out, entities as
// the one character they stand for.
std::string Drawn(std::string content) {
  // The title goes first and whole: the loop below drops only tags and would keep the words
  // between them. The 8 is the length of "</title>".
  for (size_t at = content.find("<title>"); at != std::string::npos; at = content.find("<title>"))
    content.erase(at, content.find("</title>", at) + 8 - at);
  std::string out;
  for (size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '<') {
      i = content.find('>', i);
    } else if (content[i] == '&') {
      // One character stands for the entity, whichever it is, because the width needs only the
      // count: "a&lt;b" becomes "a?b", also in the failure messages.
      out += '?';
      i = content.find(';', i);
    } else {
      out += content[i];
    }
  }
  return out;
}

// Counts the bytes that do not continue a UTF-8 sequence (those are 10xxxxxx): C2 B5 6D, a micro
// sign and an m, gives 2.
size_t Characters(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

bool IsLetter(const std::string& text) {
  if (text.empty() || (text[0] != 'X' && text[0] != 'Y' && text[0] != 'Z')) return false;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::vector<SvgText> TextsOf(const std::string& svg) {
  std::vector<SvgText> texts;
  for (size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
    const size_t tagEnd = svg.find('>', at);
    const std::string tag = svg.substr(at, tagEnd - at);
    const size_t end = svg.find("</text>", tagEnd);
    const std::string text = Drawn(svg.substr(tagEnd + 1, end - tagEnd - 1));
    const double size = Number(tag, "font-size");
    // Five characters at size 10 are 5 * 0.6 * 10 = 30 wide, or 33 in bold.
    const double width = static_cast<double>(Characters(text)) * 0.6 * size *
                         (Attribute(tag, "font-weight") == "bold" ? 1.1 : 1.0);
    double left = Number(tag, "x");
    const std::string anchor = Attribute(tag, "text-anchor");
    // x is the left edge unless the anchor moves it: with x = 100 and a width of 30, middle gives
    // 85 to 115 and end gives 70 to 100.
    if (anchor == "middle") left -= width / 2;
    if (anchor == "end") left -= width;
    const double y = Number(tag, "y");
    // y is the baseline and grows downwards: size 10 at y = 50 gives a box from 42 to 52.2.
    texts.push_back({left, y - 0.8 * size, left + width, y + 0.22 * size, text});
  }
  return texts;
}

::testing::AssertionResult TextsInsideAndApart(const std::string& svg) {
  const size_t root = svg.find("<svg ");
  if (root == std::string::npos) return ::testing::AssertionFailure() << "no <svg> element";
  const std::string tag = svg.substr(root, svg.find('>', root) - root);
  const double width = Number(tag, "width"), height = Number(tag, "height");
  const std::vector<SvgText> texts = TextsOf(svg);
  // A picture without text would pass the loops below unseen, so it fails here.
  if (texts.empty()) return ::testing::AssertionFailure() << "no text at all";
  for (const SvgText& t : texts)
    if (t.left < 0 || t.top < 0 || t.right > width || t.bottom > height)
      return ::testing::AssertionFailure()
             << "\"" << t.text << "\" at (" << t.left << ", " << t.top << ")-(" << t.right << ", "
             << t.bottom << ") leaves the " << width << " by " << height << " canvas";
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const SvgText &a = texts[i], &b = texts[j];
      // The comparisons are strict: boxes that only share an edge do not overlap.
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
        return ::testing::AssertionFailure()
               << "\"" << a.text << "\" and \"" << b.text << "\" overlap at (" << a.left << ", "
               << a.top << ") and (" << b.left << ", " << b.top << ")";
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult LettersClearOfArrows(const std::string& svg) {
  struct Arrow {
    double x1, y1, x2, y2;
  };
  std::vector<Arrow> arrows;
  for (size_t at = svg.find("<line "); at != std::string::npos; at = svg.find("<line ", at + 1)) {
    const std::string tag = svg.substr(at, svg.find('>', at) - at);
    // A line without an arrowhead is no arrow and may cross a letter.
    if (tag.find("marker-end") == std::string::npos) continue;
    arrows.push_back({Number(tag, "x1"), Number(tag, "y1"), Number(tag, "x2"), Number(tag, "y2")});
  }
  for (const SvgText& t : TextsOf(svg)) {
    if (!IsLetter(t.text)) continue;
    for (const Arrow& a : arrows)
      for (int step = 0; step <= 200; ++step) {
        // The arrow is tried at 201 points, both ends included; on one 400 long they lie 2 apart.
        const double x = a.x1 + (a.x2 - a.x1) * step / 200, y = a.y1 + (a.y2 - a.y1) * step / 200;
        if (x > t.left + 1 && x < t.right - 1 && y > t.top + 1 && y < t.bottom - 1)
          return ::testing::AssertionFailure()
                 << "the letter " << t.text << " at (" << t.left << ", " << t.top
                 << ") lies on the arrow from (" << a.x1 << ", " << a.y1 << ") to (" << a.x2 << ", "
                 << a.y2 << ")";
      }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qorvri::test
