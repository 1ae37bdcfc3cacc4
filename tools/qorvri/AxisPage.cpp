// The interactive page of axis systems: the document around the page's script, and
// the records as the data it reads.
#include "AxisPage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "AxisCanvas.h"
#include "AxisView.h"
#include "Utf8.h"
#include "Value.h"

// The page's script, embedded from AxisPage.js when the tool is built.
extern const char kAxisPageScript[];

namespace qorvri::tool {

namespace {

// A number for the data: shortest exact form, null when not finite (JSON has no NaN).
void AppendNumber(std::string& out, double v) {
  // Adding 0.0 turns a negative zero into plain zero and changes no other value.
  out += std::isfinite(v) ? FormatNumber(v + 0.0) : "null";
}

// The length of the arrows, as the picture's rule but without its quadratic step: a
// quarter of the spread of the origins, less among many, at least 1 unit when they
// all stand at one point; divided by the longest direction.
double PageFactor(const std::vector<AxisDrawing>& axes, std::size_t shown) {
  // The bounds start inverted, so the first placeable origin sets both of them. With no such
  // origin they stay infinite, which is why the spread is taken only after the check on placed.
  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  double longest = 0;
  std::size_t placed = 0;
  for (std::size_t i = 0; i < shown; ++i) {
    if (!Placeable(axes[i])) continue;
    ++placed;
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], axes[i].numbers[k]);
      high[k] = std::max(high[k], axes[i].numbers[k]);
    }
    for (int d = 0; d < 3; ++d)
      if (DirectionDrawable(axes[i], d))
        longest = std::max(longest, Length(At(axes[i], 3 + 3 * d)));
  }
  // Without a placed frame there is no spread, and without a drawable direction of some length the
  // division below would be by zero.
  if (placed == 0 || !(longest > 0)) return 1;
  const double spread = Length({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
  // The divisor stays at 4 up to 8 frames and then grows with the cube root of their number. 1000
  // frames give 2 * 10 = 20, so a spread of 100 makes arrows of 5, and a longest direction of 2 a
  // factor of 2.5.
  const double arrow =
      spread > 0 ? spread / std::max(4.0, 2 * std::cbrt(static_cast<double>(placed))) : 1.0;
  const double factor = arrow / longest;
  // A tiny or huge longest direction can push the quotient to infinity or down to zero. Unlike
  // ArrowFactor, this does not round the result to a plain step.
  return std::isfinite(factor) && factor > 0 ? factor : 1;
}

// The data the script reads: one line of JSON, with "</" written "<\/" so that no name
// can end the script element it stands in.
std::string PageData(const std::vector<AxisDrawing>& axes, std::size_t shown,
                     const AxisPicture& picture) {
  // Every section below runs over the same first shown records, so a record keeps its index in
  // numbers, names and notes.
  std::string json = "{\"factor\":";
  AppendNumber(json, PageFactor(axes, shown));
  json += ",\"numbers\":[";
  // One flat array: number k of record i stands at 12 * i + k. Records that cannot be placed are
  // written too, and a null keeps the slot of a number that is not finite, so nothing after it
  // shifts.
  for (std::size_t i = 0; i < shown; ++i)
    for (std::size_t k = 0; k < 12; ++k) {
      if (i + k > 0) json += ',';
      AppendNumber(json, axes[i].numbers[k]);
    }
  json += "],\"names\":[";
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) json += ',';
    AppendJsonString(json, ToValidUtf8(axes[i].label));
  }
  json += "],\"notes\":{";
  // Notes are sparse, keyed by the record's index from 0, whereas the meetings further down count
  // from 1. The first note may belong to any record, so the comma depends on this flag and not on
  // i.
  bool first = true;
  for (std::size_t i = 0; i < shown; ++i) {
    const std::string note = FrameNote(axes[i], picture.tolerance);
    if (note.empty()) continue;
    json += first ? "\"" : ",\"";
    first = false;
    json += std::to_string(i) + "\":";
    AppendJsonString(json, note);
  }
  // Frames whose origins are the same point, by number from 1, in file order.
  std::map<std::tuple<double, double, double>, std::vector<std::size_t>> at;
  // Origins meet here only when their coordinates are exactly equal, not when they are merely
  // drawn close together as in Meetings of the layout. Skipping records that cannot be placed also
  // matters for the map, whose ordering a NaN in the key would break.
  for (std::size_t i = 0; i < shown; ++i)
    if (Placeable(axes[i]))
      at[{axes[i].numbers[0] + 0.0, axes[i].numbers[1] + 0.0, axes[i].numbers[2] + 0.0}].push_back(
          i + 1);
  std::vector<std::vector<std::size_t>> meetings;
  for (auto& [point, members] : at)
    if (members.size() > 1) meetings.push_back(std::move(members));
  // The map yields its groups by coordinates; sorting puts them in file order. A record is in one
  // group at most, so the first members decide: {1,7} comes before {2,5}.
  std::sort(meetings.begin(), meetings.end());
  json += "},\"meetings\":[";
  for (std::size_t m = 0; m < meetings.size(); ++m) {
    json += m == 0 ? "[" : ",[";
    for (std::size_t k = 0; k < meetings[m].size(); ++k)
      json += (k == 0 ? "" : ",") + std::to_string(meetings[m][k]);
    json += ']';
  }
  json += "]}";
  std::string safe;
  safe.reserve(json.size());
  // In this JSON a '<' can occur only inside a string, where "\/" reads back as "/", so the names
  // and notes arrive unchanged.
  for (std::size_t i = 0; i < json.size(); ++i) {
    safe += json[i];
    if (json[i] == '<' && i + 1 < json.size() && json[i + 1] == '/') safe += '\\';
  }
  return safe;
}

// The id selectors must match the ids in the markup RenderAxisPage writes. The min-height of 0 on
// main lets it shrink to the window, so that the list scrolls in its own pane instead of
// stretching the page.
const char* const kStyle = R"(
* { box-sizing: border-box; }
body { margin: 0; font: 13px 'DejaVu Sans', 'Segoe UI', 'Noto Sans', 'Liberation Sans', Arial,
  'Noto Sans CJK SC', 'Microsoft YaHei', 'PingFang SC', 'Hiragino Sans', sans-serif;
  display: flex; flex-direction: column; height: 100vh; color: #222; }
header { padding: 6px 12px; border-bottom: 1px solid #ccc; }
header h1 { font-size: 15px; margin: 0 0 2px; }
header p { margin: 2px 0; color: #444; }
main { flex: 1; display: flex; min-height: 0; }
#stage { flex: 1; position: relative; min-width: 0; }
#view { display: block; cursor: grab; touch-action: none; }
#tools { position: absolute; left: 8px; top: 8px; background: rgba(255,255,255,0.85); }
#tools button { font: inherit; margin-right: 2px; }
#key { position: absolute; left: 8px; bottom: 8px; background: rgba(255,255,255,0.85); }
aside { width: 330px; border-left: 1px solid #ccc; display: flex; flex-direction: column; }
#details { padding: 8px; border-bottom: 1px solid #ccc; min-height: 150px; word-break: break-word; }
#details .note { color: #a00; }
#filter { margin: 8px; font: inherit; padding: 3px; }
#list { flex: 1; overflow: auto; margin: 0; padding: 0 8px 8px 24px; }
#list li { cursor: pointer; }
#list li.meeting { cursor: default; color: #555; }
#list li.meeting ul { padding-left: 16px; color: #222; }
#list li.flawed { color: #a00; }
#list li.selected { background: #ffe38a; }
#list li.more { cursor: default; color: #555; list-style: none; }
)";

}  // namespace

std::string RenderAxisPage(const std::vector<AxisDrawing>& axes, const AxisPicture& picture) {
  const std::size_t shown = std::min(axes.size(), kMostFramesInPage);
  std::size_t unplaced = 0;
  // Counted among the shown records only, so the two sentences of leftOut never speak of the same
  // record.
  for (std::size_t i = 0; i < shown; ++i) unplaced += Placeable(axes[i]) ? 0 : 1;
  const std::string file = picture.title.empty() ? "Axis systems" : ToValidUtf8(picture.title);
  std::string summary =
      std::to_string(axes.size()) + (axes.size() == 1 ? " axis system" : " axis systems");
  std::string leftOut;
  if (shown < axes.size())
    leftOut = "The page shows the first " + std::to_string(shown) + " of the " +
              std::to_string(axes.size()) + " axis systems and leaves out the other " +
              std::to_string(axes.size() - shown) + " (qorvri axis lists every one).";
  // The separating space is added only when the sentence about the page's limit came first.
  if (unplaced > 0)
    leftOut += std::string(leftOut.empty() ? "" : " ") + std::to_string(unplaced) +
               (unplaced == 1 ? " record is" : " records are") +
               " listed but not drawn: a number of the origin is not finite or too large.";
  // With no records neither sentence above was written, so this assignment overwrites nothing.
  if (axes.empty()) leftOut = "The file holds no axis system.";

  std::string html;
  // Only an estimate to save reallocations; a longer page still grows as needed.
  html.reserve(shown * 160 + 40000);
  html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  // Nothing may be fetched: no script, style, font or image but the page's own.
  html +=
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "script-src 'unsafe-inline'; style-src 'unsafe-inline'\">\n";
  html += "<title>" + svg::Escape(file + ": " + summary) + "</title>\n";
  // Style and script have to stay inline, because the policy above permits no other source for
  // them.
  html += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n<header>\n";
  html += "<h1>" + svg::Escape(file + ": " + summary) + "</h1>\n";
  // The order told to the reader is the one PageFactor relies on: the origin in numbers 0 to 2,
  // direction d from 3 + 3 * d on.
  html +=
      "<p>Each axis system drawn from its twelve numbers, read as origin (1-3), X direction "
      "(4-6), Y direction (7-9) and Z direction (10-12). Drag to turn, wheel to zoom; hover "
      "or click a frame, or pick it from the list. Frames that share an origin are drawn "
      "on a small circle around it, on spokes, and listed together.</p>\n";
  if (!leftOut.empty()) html += "<p id=\"left-out\">" + svg::Escape(leftOut) + "</p>\n";
  // The canvas, the details and the list are written empty; the records reach the page only
  // through the data element below.
  html +=
      "</header>\n<main>\n<div id=\"stage\"><canvas id=\"view\"></canvas>\n"
      "<div id=\"tools\"><button data-view=\"dimetric\">Reset (dimetric)</button>"
      "<button data-view=\"top\">Top</button><button data-view=\"front\">Front</button>"
      "<button data-view=\"right\">Right</button></div>\n"
      "<div id=\"key\"><b style=\"color:#d62728\">X</b> <b style=\"color:#2ca02c\">Y</b> "
      "<b style=\"color:#1f77b4\">Z</b>: arrows are the directions times one factor; a "
      "red ring marks a frame with a direction that is zero or not finite; red entries have "
      "a note</div>\n</div>\n"
      "<aside><div id=\"details\"></div>\n"
      "<input id=\"filter\" type=\"search\" placeholder=\"Filter by name\" "
      "aria-label=\"Filter by name\">\n<ul id=\"list\"></ul></aside>\n</main>\n";
  // The JSON type keeps the browser from running this element. Its content is raw text in which
  // entities are not decoded, so the data must not go through svg::Escape.
  html += "<script id=\"axis-data\" type=\"application/json\">" + PageData(axes, shown, picture) +
          "</script>\n";
  // The script comes last because an inline script runs as soon as it is parsed, and by then the
  // elements and the data above exist. Its text is inserted as it is, so it must not itself
  // contain a closing script tag.
  html += "<script>\n" + std::string(kAxisPageScript) + "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace qorvri::tool
