// The helpers of the axis picture's canvas: text, lines, numbers for people.
#include "AxisCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Utf8.h"

namespace qorvri::tool::svg {

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 text.
        out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    }
  }
  return out;
}

// At most kLongestLabel characters of a name, cut at a character and marked as cut.
std::string Clipped(const std::string& utf8, std::size_t longest) {
  std::size_t cut = 0, characters = 0;
  for (std::size_t at = 0; at < utf8.size(); ++characters) {
    if (characters == longest - 1) cut = at;
    at += std::max<std::size_t>(Utf8SequenceLength(utf8, at), 1);
  }
  if (characters <= longest) return utf8;
  return utf8.substr(0, cut) + "\xE2\x80\xA6";  // an ellipsis
}

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v + 0.0);
  return buffer;
}

// A round length (1, 2 or 5 times a power of ten) close to below the given one.
double RoundLength(double length) {
  if (!(length > 0) || !std::isfinite(length)) return 0;
  const double power = std::pow(10.0, std::floor(std::log10(length)));
  for (double step : {5.0, 2.0, 1.0})
    if (step * power <= length) return step * power;
  return power;
}

// Two digits, for the ratios of the scale.
std::string Ratio(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2g", v + 0.0);
  return buffer;
}

std::string Units(double v) {
  const std::string number = Short(v);
  return number + (number == "1" ? " unit" : " units");
}

// Labels are drawn with a white halo, so that they read over an arrow without a box
// that would cut the arrow.
std::string Text(double x, double y, double size, const std::string& attributes,
                 const std::string& content, bool halo) {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(size) + "\"" +
         (halo ? " stroke=\"white\" stroke-width=\"3\" stroke-linejoin=\"round\" "
                 "paint-order=\"stroke\""
               : "") +
         attributes + ">" + content + "</text>\n";
}

std::string Line(Point2 a, Point2 b, const std::string& attributes) {
  return "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" +
         Num(b.y) + "\"" + attributes + "/>\n";
}

double TextHeight(double size) {
  const Box box = TextBox(0, 0, 0, size);
  return box.bottom - box.top;
}

// The point of the box nearest to p, where a leader line from p ends.
Point2 Nearest(const Box& box, Point2 p) {
  return {std::clamp(p.x, box.left, box.right), std::clamp(p.y, box.top, box.bottom)};
}

// The numbers of records (from 0, ascending) as people count them: "1, 2 and 4", runs
// of three or more as "5-9".
std::string Numbers(const std::vector<std::size_t>& records) {
  std::vector<std::string> parts;
  for (std::size_t k = 0; k < records.size();) {
    std::size_t end = k;
    while (end + 1 < records.size() && records[end + 1] == records[end] + 1) ++end;
    if (end >= k + 2) {
      parts.push_back(std::to_string(records[k] + 1) + "-" + std::to_string(records[end] + 1));
      k = end + 1;
    } else {
      parts.push_back(std::to_string(records[k] + 1));
      ++k;
    }
  }
  std::string list;
  for (std::size_t k = 0; k < parts.size(); ++k)
    list += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
  return list;
}

}  // namespace qorvri::tool::svg
