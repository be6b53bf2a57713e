#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/web/PageElements.h"
#include "kit/web/WebDocument.h"

namespace {

std::unique_ptr<kit::WebDocument> laidOut(const std::string& html) {
  auto doc = kit::WebDocument::parse(html, "http://t.test/", nullptr);
  if (doc) doc->layout(375);
  return doc;
}

// Lays the page out the engine's way (`fast` off) or ours, putting our way back after.
std::unique_ptr<kit::WebDocument> laidOutWith(void (*set)(bool), bool fast, const std::string& html) {
  set(fast);
  auto doc = laidOut(html);
  set(true);
  return doc;
}

// Floats of the same width and different heights, as many as fit side by side and more: each that
// does not fit beside the others is placed at the first height where it does.
std::string stackedFloats(int n) {
  std::string html = "<body style=\"margin:0;font-size:10px;line-height:10px\">";
  for (int i = 0; i < n; ++i)
    html += "<div style=\"float:left;width:100px;height:" + std::to_string(10 + i * 7 % 37) + "px\">f" +
            std::to_string(i) + "</div>";
  return html + "<p>后面</p></body>";
}

// Floats on both sides, each clearing those of its side, beside the text of a paragraph.
std::string clearedFloats(int n) {
  std::string html = "<body style=\"margin:0;font-size:10px;line-height:10px\">";
  for (int i = 0; i < n; ++i)
    html += std::string("<div style=\"float:") + (i % 2 ? "right;clear:right" : "left;clear:left") +
            ";width:" + std::to_string(40 + i % 50) + "px;height:12px\">f" + std::to_string(i) + "</div>";
  html += "<p>";
  for (int i = 0; i < 300; ++i) html += "词" + std::to_string(i) + " ";
  return html + "</p></body>";
}

TEST(WebLayoutWork, AFloatsPlaceAndTheRoomOfALineAreFoundAmongTheFloatsNearIt) {
  const std::pair<const char*, std::function<std::string(int)>> pages[] = {{"stacked", stackedFloats},
                                                                           {"cleared", clearedFloats}};
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name);
    // Placed as the engine places them (it looks at every float it holds for each float and line,
    // and at each height a float starts or ends for a float that does not fit)...
    const int few = 120;
    auto engine = laidOutWith(kit::setIndexedFloats, false, page(few));
    ASSERT_NE(engine, nullptr);
    const uint64_t engineVisits = kit::PageLayout::floatsVisited();
    auto ours = laidOutWith(kit::setIndexedFloats, true, page(few));
    ASSERT_NE(ours, nullptr);
    EXPECT_LT(kit::PageLayout::floatsVisited() * 10, engineVisits);
    EXPECT_EQ(ours->height(), engine->height());
    for (const std::string text : {"f0", "f7", "f57", "f119", "词0", "词299"})
      EXPECT_EQ(ours->rectOfText(text), engine->rectOfText(text)) << text;

    // ...and 3,000 of them cost some tens of looks a float, not thousands.
    const int many = 3000;
    auto large = laidOut(page(many));
    ASSERT_NE(large, nullptr);
    EXPECT_LT(kit::PageLayout::floatsVisited(), 40u * many);
    EXPECT_TRUE(large->rectOfText("f2999"));
  }
}

TEST(WebLayoutWork, AFloatIsPlacedNoHigherThanTheFloatsBeforeIt) {
  // A wide float and a narrow one beside it; a third that fits beside the first only below the
  // second; a fourth that would fit beside the second, but stands no higher than the third (the
  // engine placed it beside the second).
  const std::string html = R"(<body style="margin:0;font-size:10px;line-height:10px">
<div style="float:left;width:200px;height:40px">一</div><div style="float:left;width:100px;height:10px">二</div>
<div style="float:left;width:150px;height:10px">三</div><div style="float:left;width:50px;height:10px">四</div></body>)";
  auto doc = laidOut(html);
  ASSERT_NE(doc, nullptr);
  auto second = doc->rectOfText("二"), third = doc->rectOfText("三"), fourth = doc->rectOfText("四");
  ASSERT_TRUE(second && third && fourth);
  EXPECT_EQ(third->x(), 200);
  EXPECT_EQ(third->y(), second->y() + 10);
  EXPECT_EQ(fourth->x(), 200) << "below the third, beside the first";
  EXPECT_EQ(fourth->y(), third->y() + 10);
  auto engine = laidOutWith(kit::setIndexedFloats, false, html);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->rectOfText("四")->x(), 300);
}

TEST(WebLayoutWork, MonospaceTextIsStyledOnceAndItsWordsMeasuredAsTheyAreLaidOut) {
  // A preformatted block of 100 links of two words, and code: set smaller than the text round
  // them, as a browser sets monospace text (but for a size of its own).
  std::string html = "<body><pre>";
  for (int i = 0; i < 100; ++i) html += "<a href=\"#l" + std::to_string(i) + "\">w" + std::to_string(i) + " v</a>\n";
  html +=
      "</pre><tt style=\"display:inline-block;font-size:16px\">一二</tt> <code "
      "style=\"display:inline-block\">三四</code>";
  const uint64_t styled = kit::elementsStyledOnThread(), measured = kit::wordsMeasuredOnThread();
  auto doc = kit::WebDocument::parse(html, "http://t.test/", nullptr);
  ASSERT_NE(doc, nullptr);
  const int elements = 100 + 7;  // the links, html, head, body, pre, tt, code and one more
  EXPECT_LE(kit::elementsStyledOnThread() - styled, uint64_t(elements)) << "each element styled once";
  EXPECT_EQ(kit::wordsMeasuredOnThread(), measured) << "no word measured before the page is laid out";
  doc->layout(375);
  EXPECT_LE(kit::wordsMeasuredOnThread() - measured, 100u * 4 + 10) << "each word measured once";
  auto text = doc->rectOfText("一二"), code = doc->rectOfText("三四");
  ASSERT_TRUE(text);
  ASSERT_TRUE(code);
  EXPECT_NEAR(code->width() / text->width(), 13.0 / 16.0, 0.05);
}

// Tables `depth` deep, each of `side` × `side` cells, the next in its first cell.
std::string nestedGrids(int depth, int side) {
  std::function<std::string(int)> table = [&](int level) {
    std::string html = "<table>";
    for (int r = 0; r < side; ++r) {
      html += "<tr>";
      for (int c = 0; c < side; ++c)
        html +=
            "<td>" + (r == 0 && c == 0 && level < depth ? table(level + 1) : "格" + std::to_string(level)) + "</td>";
      html += "</tr>";
    }
    return html + "</table>";
  };
  return "<body style=\"margin:0\">" + table(1) + "</body>";
}

// A table of two cells, a table of two cells in each, `depth` deep.
std::string tableTree(int depth) {
  std::function<std::string(int)> table = [&](int level) -> std::string {
    if (level > depth) return "叶";
    return "<table><tr><td>" + table(level + 1) + "</td><td>" + table(level + 1) + "</td></tr></table>";
  };
  return "<body style=\"margin:0\">" + table(1) + "<p>后面</p></body>";
}

TEST(WebLayoutWork, ATablesCellsAreLaidOutAFewTimesALayoutAtAnyDepth) {
  struct Case {
    const char* name;
    std::string html;
    int cells;  // of the page
    std::vector<std::string> texts;
    int timesACell = 4;  // the times a cell is laid out, at most
    int fewer = 1;       // times fewer than the engine lays them out
  };
  const Case cases[] = {
      {"grids 6 deep", nestedGrids(6, 4), 6 * 16, {"格1", "格6"}, 40, 5},
      {"a tree of tables 6 deep", tableTree(6), 2 * (64 - 1), {"叶", "后面"}, 40, 10},
      // The widths a table gives its cells come from their measures: fixed columns, a table of a
      // width and one column, cells of rows and columns spanned, cells whose content is set in
      // their middle.
      {"fixed columns",
       "<table><tr><td style=\"width:1px\">一 二</td><td style=\"width:80px\"><table><tr><td>三</td><td>四 "
       "五</td></tr></table></td></tr><tr><td>壹 贰 叁</td><td><table><tr><td>肆 伍</td></tr></table></td></tr>"
       "</table>",
       8,
       {"一", "三", "五", "叁", "伍"}},
      {"a table of a width and one column",
       "<table style=\"width:300px\"><tr><td><table style=\"width:50%\"><tr><td>六 七 八</td></tr></table></td></tr>"
       "<tr><td>九</td></tr></table>",
       3,
       {"六", "八", "九"}},
      {"spans and middles",
       "<table><tr><td rowspan=\"2\" style=\"vertical-align:middle\">甲</td><td>乙<br>乙</td><td>丙</td></tr>"
       "<tr><td colspan=\"2\" style=\"vertical-align:bottom;height:60px\"><table><tr><td>丁</td></tr></table></td>"
       "</tr></table>",
       5,
       {"甲", "乙", "丙", "丁"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto engine = laidOutWith(kit::setKeptCellMeasures, false, c.html);
    ASSERT_NE(engine, nullptr);
    const uint64_t engineCells = kit::PageLayout::cellsLaidOut();
    auto ours = laidOut(c.html);
    ASSERT_NE(ours, nullptr);
    const uint64_t cells = kit::PageLayout::cellsLaidOut();
    // Each cell is measured once at each width, then laid out where it stands, for each width its
    // table is laid out at: the tables deep inside are laid out a few times a level, not three
    // times for each level round them.
    EXPECT_LE(cells, uint64_t(c.cells) * c.timesACell) << "the engine laid out " << engineCells;
    EXPECT_LE(cells * c.fewer, engineCells);
    EXPECT_EQ(ours->height(), engine->height());
    EXPECT_EQ(ours->width(), engine->width());
    for (const auto& text : c.texts) EXPECT_EQ(ours->rectOfText(text), engine->rectOfText(text)) << text;
  }
  // Grids as deep as tables may nest, of 12 × 12 cells (1,152 cells; the engine laid them out some
  // 1.4 million times).
  auto deep = laidOut(nestedGrids(8, 12));
  ASSERT_NE(deep, nullptr);
  EXPECT_LE(kit::PageLayout::cellsLaidOut(), 1152u * 64);
  EXPECT_TRUE(deep->rectOfText("格8"));
}

}  // namespace
