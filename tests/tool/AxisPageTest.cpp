// The interactive axis page: one self-contained document, its data what the script
// reads (numbers, names, notes of the frame judgement, frames that share an origin),
// nothing fetched, and a page of a larger file says what it leaves out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "AxisPage.h"
#include "AxisSvg.h"

namespace {

using qorvri::tool::AxisDrawing;
using qorvri::tool::AxisPicture;
using qorvri::tool::kMostFramesInPage;
using qorvri::tool::RenderAxisPage;

AxisDrawing Axis(std::array<double, 12> numbers, std::string label) {
  AxisDrawing axis;
  axis.numbers = numbers;
  axis.label = std::move(label);
  return axis;
}

std::string DataOf(const std::string& html) {
  const std::string open = "<script id=\"axis-data\" type=\"application/json\">";
  const size_t begin = html.find(open) + open.size();
  return html.substr(begin, html.find("</script>", begin) - begin);
}

TEST(AxisPage, SelfContainedWithTheRecordsAsData) {
  AxisPicture picture;
  picture.title = "holes.txt";
  const std::string html =
      RenderAxisPage({Axis({10, 20, 30, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "Base"),
                      Axis({10, 20, 30, 0, 1, 0, -1, 0, 0, 0, 0, 1}, "</script><b>"),
                      Axis({-0.0, std::nan(""), 0, 2, 0, 0, 0, 1, 0, 0, 0, 1}, "odd"),
                      Axis({10, 20, 30, 1, 0, 0, 0, 1, 0, 0, 0, -1}, "Mirrored")},
                     picture);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("<title>holes.txt: 4 axis systems</title>"), std::string::npos);
  // Nothing to fetch: no address, no element that loads one, and a policy that forbids it.
  for (const char* outside : {"http:", "https:", "//cdn", " src=", " href=", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  EXPECT_NE(html.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
  // The project's own script, embedded whole.
  EXPECT_NE(html.find("window.qorvriAxisView = {"), std::string::npos);
  EXPECT_EQ(html.substr(html.size() - 32), "})();\n</script>\n</body>\n</html>\n");
  const std::string data = DataOf(html);
  EXPECT_NE(data.find("\"numbers\":[10,20,30,1,0,0,0,1,0,0,0,1,10,20,30,0,1,0,-1,"),
            std::string::npos);
  EXPECT_NE(data.find(",0,null,0,2,0,0,"), std::string::npos) << data;  // no -0, no NaN
  // A name cannot end the data's script element.
  EXPECT_NE(data.find("\"<\\/script><b>\""), std::string::npos) << data;
  EXPECT_EQ(data.find("</"), std::string::npos);
  // The notes are the frame judgement's, by record from 0; the frames that share an
  // origin, by number from 1.
  EXPECT_NE(data.find("\"2\":\"numbers that are not finite: the 2nd (y of the origin); X has "
                      "length 2, not 1\""),
            std::string::npos)
      << data;
  EXPECT_NE(data.find("\"3\":\"left-handed: X x Y points against Z"), std::string::npos);
  EXPECT_NE(data.find("\"meetings\":[[1,2,4]]"), std::string::npos) << data;
  EXPECT_NE(html.find("1 record is listed but not drawn: a number of the origin is not finite"),
            std::string::npos);
}

TEST(AxisPage, SaysWhatItLeavesOut) {
  std::vector<AxisDrawing> axes(kMostFramesInPage + 7,
                                Axis({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, "p"));
  for (size_t i = 0; i < axes.size(); ++i) axes[i].numbers[0] = static_cast<double>(i);
  const std::string html = RenderAxisPage(axes, {});
  EXPECT_NE(
      html.find("The page shows the first " + std::to_string(kMostFramesInPage) + " of the " +
                std::to_string(kMostFramesInPage + 7) + " axis systems and leaves out the other 7"),
      std::string::npos);
  const std::string data = DataOf(html);
  size_t names = 0;
  for (size_t at = data.find("\"p\""); at != std::string::npos; at = data.find("\"p\"", at + 1))
    ++names;
  EXPECT_EQ(names, kMostFramesInPage);
  EXPECT_NE(RenderAxisPage({}, {}).find("The file holds no axis system."), std::string::npos);
}

}  // namespace
