#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "kit/graphics/Color.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/web/PageStyles.h"
#include "kit/web/WebDocument.h"

namespace {

std::unique_ptr<kit::WebDocument> laidOut(const std::string& html, double width = 375) {
  auto doc = kit::WebDocument::parse(html, "http://t.test/", nullptr);
  if (doc) doc->layout(width);
  return doc;
}

TEST(WebBoxes, VerticalMarginsOfBlocksThatFollowEachOtherJoin) {
  // Block 甲 (30 points high), then 乙 and 丙 (20 each); the distance from 甲's text to 丙's.
  struct Case {
    const char* first;
    const char* second;
    int gaps;  // the two gaps, 甲 to 乙 and 乙 to 丙, together
  };
  const Case cases[] = {
      {"margin-bottom:20px", "margin:10px 0", 20 + 10},
      {"margin-bottom:20px;padding-bottom:12px", "margin:20px 0", 12 + 20 + 20},
      {"margin-bottom:20px;border-bottom:2px solid #000", "margin:30px 0 5px;padding:4px 0", 2 + 30 + 4 + 4 + 5},
      {"margin-bottom:20px;padding-bottom:4px", "margin:0", 4 + 20},
      {"margin-bottom:20px;padding-bottom:4px", "margin:-8px 0 0", 4 + 20 - 8},
  };
  for (const auto& c : cases) {
    const std::string html = std::string("<body style=\"margin:0;font-size:10px;line-height:10px\"><div style=\"") +
                             c.first + ";height:30px\">甲</div><div style=\"" + c.second +
                             ";height:20px\">乙</div><div style=\"height:20px\">丙</div></body>";
    auto doc = laidOut(html);
    ASSERT_NE(doc, nullptr);
    auto first = doc->rectOfText("甲"), third = doc->rectOfText("丙");
    ASSERT_TRUE(first && third) << c.first;
    EXPECT_DOUBLE_EQ(third->y() - first->y(), 30 + 20 + c.gaps) << c.first << " / " << c.second;
    EXPECT_DOUBLE_EQ(doc->height(), 30 + 20 + 20 + c.gaps) << "the page ends with the last block";
  }
  // Inside a box of its own the blocks join too, and the box is as much shorter.
  auto doc = laidOut(R"(<body style="margin:0;line-height:10px;font-size:10px"><div style="padding:1px">
<p style="margin:0 0 20px;padding:12px 0">甲</p> <p style="margin:20px 0 0">乙</p></div><div>丙</div></body>)");
  auto first = doc->rectOfText("甲"), third = doc->rectOfText("丙");
  ASSERT_TRUE(first && third);
  EXPECT_DOUBLE_EQ(third->y() - first->y(), 10 + 12 + 20 + 10 + 1);
  // A first child's margin joins its box's, and that joins the block before.
  doc = laidOut(R"(<body style="margin:0;line-height:10px;font-size:10px"><p style="margin:0 0 20px">甲</p>
<div><h2 style="margin:30px 0 0;font-size:10px">乙</h2></div><div>丙</div></body>)");
  first = doc->rectOfText("甲"), third = doc->rectOfText("丙");
  ASSERT_TRUE(first && third);
  EXPECT_DOUBLE_EQ(third->y() - first->y(), 10 + 30 + 10);
  // So it does through boxes in boxes, once, and not through a box's top padding.
  struct Nested {
    const char* open;
    const char* close;
    int gap;  // from 甲's bottom to 乙's top
  };
  const Nested nested[] = {
      {"<div><div>", "</div></div>", 30},
      {"<div><div><section><div>", "</div></section></div></div>", 30},
      {"<div style=\"margin-top:40px\"><div>", "</div></div>", 40},
      {"<div style=\"padding-top:5px\"><div>", "</div></div>", 20 + 5 + 30},
  };
  for (const auto& c : nested) {
    doc = laidOut(
        std::string(R"(<body style="margin:0;line-height:10px;font-size:10px"><p style="margin:0 0 20px">甲</p>)") +
        c.open + R"(<h2 style="margin:30px 0 0;font-size:10px">乙</h2>)" + c.close + "<div>丙</div></body>");
    first = doc->rectOfText("甲");
    auto second = doc->rectOfText("乙");
    third = doc->rectOfText("丙");
    ASSERT_TRUE(first && second && third) << c.open;
    EXPECT_DOUBLE_EQ(second->y() - first->y(), 10 + c.gap) << c.open;
    EXPECT_DOUBLE_EQ(third->y() - second->y(), 10) << c.open;
  }
  // A heading's `<a id="…"/>`, which the parser reopens round what follows, changes none of it.
  doc =
      laidOut(R"(<body style="margin:0;line-height:10px;font-size:10px"><div><h2 style="margin:0 0 18px;font-size:10px">
<a id="x"/>甲</h2>
</div>
<div><div><h3 style="margin:15px 0 0;font-size:10px">乙</h3></div></div></body>)");
  first = doc->rectOfText("甲");
  auto second = doc->rectOfText("乙");
  ASSERT_TRUE(first && second);
  EXPECT_DOUBLE_EQ(second->y() - first->y(), 10 + 18);
}

TEST(WebBoxes, InlineElementsThatShowNothingBeforeABlockKeepNoMarginsApart) {
  // A line of nothing but blanks and empty inline elements has no height, and the heading's top
  // margin joins those of the boxes round it and the paragraph's bottom margin before them. An
  // inline element with a padding of its own opens a line.
  struct Case {
    const char* outer;  // before the outer box's first block
    const char* inner;  // before the inner box's first block, the heading
    int gap;            // from 甲's bottom to 乙's top
  };
  const Case cases[] = {
      {R"(<a id="x"></a>)", R"(<a id="y"></a>)", 30},
      {R"(<a id="x"> </a> )", R"( <a id="y"> </a>)", 30},
      {"<span> <b></b> <i> </i></span>", "<em></em>", 30},
      {R"(<span style="padding-left:4px"></span>)", "", 20 + 10 + 30},
  };
  for (const auto& c : cases) {
    auto doc = laidOut(
        std::string(
            R"(<body style="margin:0;line-height:10px;font-size:10px"><p style="margin:0 0 20px">甲</p><div>)") +
        c.outer + "<div>" + c.inner +
        R"(<h2 style="margin:30px 0 0;font-size:10px">乙</h2></div></div><div>丙</div></body>)");
    ASSERT_NE(doc, nullptr);
    auto first = doc->rectOfText("甲"), second = doc->rectOfText("乙"), third = doc->rectOfText("丙");
    ASSERT_TRUE(first && second && third) << c.outer;
    EXPECT_DOUBLE_EQ(second->y() - first->y(), 10 + c.gap) << c.outer;
    EXPECT_DOUBLE_EQ(third->y() - second->y(), 10) << c.outer;
  }
}

TEST(WebBoxes, InheritedPropertiesComeFromTheNearestAncestorThatSetsThem) {
  // Line heights set at three levels, read through the engine's own list items, through "inherit",
  // and by a second page styled on the same thread: each pair of lines is a line height apart.
  const std::string html = R"(<body style="margin:0;font-size:10px;line-height:30px"><div><div><div>一<br>二</div>
<div style="line-height:14px"><ul><li><div><p style="margin:0">三<br>四</p><p style="margin:0;line-height:inherit">
五<br>六</p></div></li></ul></div><div style="line-height:inherit"><div><div>七<br>八</div></div></div></div></div>
</body>)";
  for (int page = 0; page < 2; ++page) {
    auto doc = laidOut(html);
    ASSERT_NE(doc, nullptr);
    struct Lines {
      const char* first;
      const char* second;
      double lineHeight;
    };
    for (const auto& l : {Lines{"一", "二", 30}, Lines{"三", "四", 14}, Lines{"五", "六", 14}, Lines{"七", "八", 30}}) {
      auto first = doc->rectOfText(l.first), second = doc->rectOfText(l.second);
      ASSERT_TRUE(first && second) << l.first;
      EXPECT_DOUBLE_EQ(second->y() - first->y(), l.lineHeight) << l.first << " on page " << page;
    }
  }
}

TEST(WebBoxes, NestedListsAddNoMarginsOfTheirOwn) {
  for (const char* html :
       {"<ul><li>一<ul><li>二</li></ul></li><li>三</li></ul>", "<ol><li>一<ul><li>二</li></ul></li><li>三</li></ol>",
        "<dl><dt>一</dt><dd><dl><dt>二</dt></dl></dd><dt>三</dt></dl>"}) {
    auto doc = laidOut(std::string("<body style=\"margin:0;font-size:10px;line-height:20px\">") + html + "</body>");
    ASSERT_NE(doc, nullptr);
    auto first = doc->rectOfText("一"), last = doc->rectOfText("三");
    ASSERT_TRUE(first && last) << html;
    EXPECT_DOUBLE_EQ(last->y() - first->y(), 40) << html;
  }
}

TEST(WebBoxes, FormFieldsTakeNoSpace) {
  auto doc = laidOut(R"(<html><head><style>
input, select, textarea, button { display: block; height: 40px; margin: 10px; border: 2px solid red }
</style></head><body style="margin:0;font-size:10px;line-height:20px"><div>甲</div>
<form><input value="值"><select><option>选项</option></select><textarea>文字</textarea>
<button>按钮</button><input type="submit" value="提交"></form><div>乙</div></body></html>)");
  ASSERT_NE(doc, nullptr);
  auto first = doc->rectOfText("甲"), second = doc->rectOfText("乙");
  ASSERT_TRUE(first && second);
  EXPECT_DOUBLE_EQ(second->y() - first->y(), 20);
  for (const char* hidden : {"选项", "文字", "按钮"}) EXPECT_FALSE(doc->rectOfText(hidden)) << hidden;
  EXPECT_DOUBLE_EQ(doc->height(), 40);
}

TEST(WebBoxes, HeaderAndFooterRowsTakeTheirOwnPlaceInTheTable) {
  auto doc = laidOut(R"(<body style="margin:0;font-size:10px;line-height:20px"><table style="border-spacing:0">
<thead><tr><th><p style="margin:0">头一</p></th><th><p style="margin:0">头二</p></th></tr></thead>
<tbody><tr><td>身一</td><td>身二</td></tr></tbody><tfoot><tr><td>脚一</td><td>脚二</td></tr></tfoot></table></body>)");
  ASSERT_NE(doc, nullptr);
  auto head = doc->rectOfText("头一"), head2 = doc->rectOfText("头二"), body = doc->rectOfText("身一"),
       body2 = doc->rectOfText("身二"), foot = doc->rectOfText("脚一");
  ASSERT_TRUE(head && head2 && body && body2 && foot);
  EXPECT_LE(head->maxY(), body->y()) << "the header row above the first row";
  EXPECT_LE(body->maxY(), foot->y()) << "the footer row below it";
  EXPECT_NEAR(head2->x(), body2->x(), 1) << "in the same columns";
  EXPECT_GT(head2->x(), head->maxX() - 1);
}

TEST(WebBoxes, CellsSpanColumnsAndRowsAsHTMLReadsTheirSpans) {
  // Cells 20 points wide: the column a cell stands in is its left edge over 20.
  auto cell = [](const std::string& text, const std::string& attributes = "") {
    return "<td style=\"width:20px;padding:0\"" + attributes + ">" + text + "</td>";
  };
  struct Case {
    const char* name;
    std::string rows;
    const char* text;
    int column;
  };
  const Case cases[] = {
      {"a rowspan ends with its row group",
       "<tbody><tr>" + cell("甲", " rowspan=3") + cell("乙") + "</tr></tbody><tbody><tr>" + cell("丙") + cell("丁") +
           "</tr></tbody>",
       "丙", 0},
      {"a rowspan of 0 reaches the end of its row group",
       "<tbody><tr>" + cell("甲", " rowspan=0") + cell("乙") + "</tr><tr>" + cell("丙") + "</tr></tbody><tbody><tr>" +
           cell("丁") + "</tr></tbody>",
       "丙", 1},
      {"and no further",
       "<tbody><tr>" + cell("甲", " rowspan=0") + "</tr></tbody><tbody><tr>" + cell("丁") + "</tr></tbody>", "丁", 0},
      {"only a td's and a th's spans count",
       "<tr><td style=\"padding:0\"><div style=\"display:table\"><div style=\"display:table-row\">"
       "<div style=\"display:table-cell;width:20px\" colspan=2>甲</div><div style=\"display:table-cell\">乙</div>"
       "</div></div></td></tr>",
       "乙", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = laidOut("<body style=\"margin:0;font-size:10px\"><table style=\"border-spacing:0\">" + c.rows +
                       "</table></body>");
    ASSERT_NE(doc, nullptr);
    auto r = doc->rectOfText(c.text);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x() / 20, c.column, 0.01);
  }
}

// The page drawn at one pixel a point on white.
cv::Mat drawn(const kit::WebDocument& doc, double width, double height) {
  kit::GraphicsContext canvas({width, height}, true, 1);
  canvas.setFillColor(kit::Color::whiteColor());
  canvas.fillRect({0, 0, width, height});
  doc.draw(canvas, {0, 0, width, height});
  return kit::uprightBGRA(*canvas.makeImage());
}

cv::Vec4b pixel(const cv::Mat& m, int x, int y) {
  return m.at<cv::Vec4b>(y, x);
}

TEST(WebBoxes, TableCellsTakeThePaddingAndBordersTheTableAndItsStyleSheetsAsk) {
  // Two cells of one character (10 points) each; where each character lands. The default padding
  // is 1 point and the spacing 2; cellpadding pads the cells unless a style sheet does; a border
  // attribute borders the table (its width) and each of its own cells (1 point), not those of a
  // table inside.
  struct Case {
    const char* table;
    const char* style;
    double first, second;  // the characters' left edges
  };
  const Case cases[] = {
      {"<table>", "", 3, 17},
      {"<table style=\"border-spacing:0\">", "td { padding: 4px 8px }", 8, 34},
      {"<table cellpadding=\"6\" style=\"border-spacing:0\">", "", 6, 28},
      {"<table cellpadding=\"6\" style=\"border-spacing:0\">", "td { padding: 0 }", 0, 10},
      {"<table border=\"1\">", "", 5, 21},
      {"<table border=\"3\">", "", 7, 23},
      {"<table border=\"0\">", "", 3, 17},
      {"<table border=\"1\"><tr><td><table>", "", 8, 22},
      {"<table border=\"1\">", "td { border: none }", 4, 18},
  };
  for (const auto& c : cases) {
    const bool nested = std::string(c.table).find("<td>") != std::string::npos;
    auto doc =
        laidOut(std::string("<html><head><style>") + c.style +
                "</style></head><body style=\"margin:0;font-size:10px;line-height:10px\">" + c.table +
                "<tr><td>甲</td><td>乙</td></tr></table>" + (nested ? "</td></tr></table>" : "") + "</body></html>");
    ASSERT_NE(doc, nullptr);
    auto first = doc->rectOfText("甲"), second = doc->rectOfText("乙");
    ASSERT_TRUE(first && second) << c.table << c.style;
    EXPECT_DOUBLE_EQ(first->x(), c.first) << c.table << c.style;
    EXPECT_DOUBLE_EQ(second->x(), c.second) << c.table << c.style;
  }
  // The borders are inset for the cells and outset for the table: darker above and left of a
  // cell, lighter right of it and left of the table.
  auto doc = laidOut(R"(<body style="margin:0;font-size:10px;line-height:10px"><table border="1">
<tr><td>甲</td></tr></table></body>)");
  ASSERT_NE(doc, nullptr);
  EXPECT_DOUBLE_EQ(doc->height(), 20) << "1 + 2 + 1 + 1 + 10 + 1 + 1 + 2 + 1";
  cv::Mat m = drawn(*doc, 40, 20);
  auto grey = [](cv::Vec4b p) { return p[0] == p[1] && p[1] == p[2] ? int(p[0]) : -1; };
  EXPECT_EQ(grey(pixel(m, 0, 10)), 0xA8) << "the table's left side";
  EXPECT_EQ(grey(pixel(m, 10, 19)), 0x54) << "the table's bottom";
  EXPECT_EQ(grey(pixel(m, 3, 10)), 0x54) << "the cell's left side";
  EXPECT_EQ(grey(pixel(m, 16, 10)), 0xA8) << "the cell's right side";
}

TEST(WebBoxes, AFailedPictureShowsItsAlternativeTextAfterABrokenPictureSign) {
  auto doc = laidOut(R"(<body style="margin:0;font-size:10px;line-height:10px">
<p style="margin:0">甲<img src="a.png" alt="[Tip]">乙</p><p style="margin:0">丙<img src="b.png">丁</p>
<p style="margin:0">戊<img src="c.png" alt="">己</p><p style="margin:0">庚<img src="d.png" alt="Tip" width="100"
height="40">辛</p><p style="margin:0"><span>[Tip]</span> <span>Tip</span></p></body>)");
  ASSERT_NE(doc, nullptr);
  auto x = [&](const char* text) {
    auto r = doc->rectOfText(text);
    return r ? r->x() : -1;
  };
  // Before the pictures arrive, their boxes keep the size the page declares.
  EXPECT_DOUBLE_EQ(x("乙"), 10);
  EXPECT_DOUBLE_EQ(x("辛"), 110);
  cv::Mat before = drawn(*doc, 375, 40);
  for (const char* url : {"http://t.test/a.png", "http://t.test/b.png", "http://t.test/c.png", "http://t.test/d.png"})
    EXPECT_TRUE(doc->setImage(url, nullptr)) << url;
  doc->layout(375);
  auto tip = doc->rectOfText("[Tip]"), shortTip = doc->rectOfText("Tip");
  ASSERT_TRUE(tip && shortTip);
  // Failed, each shows the sign (16 points) and its text as text of the line, whatever size
  // the page declares; without text the sign alone; with an empty text nothing.
  EXPECT_DOUBLE_EQ(x("乙"), 10 + 16 + tip->width());
  EXPECT_DOUBLE_EQ(x("丁"), 10 + 16);
  EXPECT_DOUBLE_EQ(x("己"), 10);
  EXPECT_DOUBLE_EQ(x("辛"), 10 + 16 + shortTip->width());
  auto first = doc->rectOfText("甲"), second = doc->rectOfText("丙");
  ASSERT_TRUE(first && second);
  EXPECT_LT(second->y() - first->y(), 20) << "the line keeps about the height of its text";
  // The text is drawn where it takes its room, and the sign before it.
  cv::Mat after = drawn(*doc, 375, 40);
  auto ink = [](const cv::Mat& m, cv::Rect r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) n += pixel(m, x, y)[0] < 160;
    return n;
  };
  const cv::Rect text(26, int(first->y()), int(tip->width()), 10), sign(10, int(first->y()), 16, 10);
  EXPECT_EQ(ink(before, text), 0);
  EXPECT_GT(ink(after, text), 10) << "the alternative text";
  EXPECT_GT(ink(after, sign), 5) << "the sign";
}

TEST(WebBoxes, ATableWiderThanThePageKeepsItsLeastWidthAndTheRestOverflows) {
  // The second column can be no narrower than its longest word: the table takes the least width
  // of its columns and the page grows as wide, instead of breaking the word to fit the page.
  auto doc = laidOut(R"(<body style="margin:0;font-size:10px;line-height:10px"><table style="border-spacing:0">
<tr><td style="padding:0">说明</td><td style="padding:0">显卡 <span>Tandy/Herc/CGA/EGA/VGA/SVGA</span> 声音</td></tr>
</table></body>)",
                     100);
  ASSERT_NE(doc, nullptr);
  auto word = doc->rectOfText("Tandy/Herc/CGA/EGA/VGA/SVGA"), first = doc->rectOfText("说明");
  ASSERT_TRUE(word && first);
  EXPECT_GT(word->width(), 100);
  EXPECT_DOUBLE_EQ(word->x(), 10) << "after the first column, one character wide";
  EXPECT_DOUBLE_EQ(doc->width(), 10 + word->width());
  EXPECT_LT(doc->height(), 40) << "the second cell's three lines";
}

TEST(WebBoxes, TheItemsOfAFlexRowStandSideBySideAndThoseOfAColumnBelowEachOther) {
  // A navigation bar: a link, a block and a flex box of two words in a flex row stand on one line
  // without the blanks between them; what follows the row starts below it; a column's items stand
  // one below the other; the items of a row aligned to the centre share its middle, and stand in
  // the middle of a row of a height of its own.
  auto doc = laidOut(R"(<body style="margin:0;font-size:10px;line-height:10px"><nav style="display:flex">
<a href="/x">甲</a>
<div>乙</div>
<div style="display:flex"><span>丙</span> <span>丁</span></div>
</nav><div>戊</div><div style="display:flex;flex-direction:column"><span>己</span> <span>庚</span></div>
<div style="display:flex;align-items:center"><div style="width:10px;height:30px"></div><span>辛</span></div>
<div style="display:flex;align-items:center;height:40px"><span>壬</span><span>癸</span></div></body>)");
  ASSERT_NE(doc, nullptr);
  struct Place {
    const char* text;
    double x, y;
  };
  auto first = doc->rectOfText("甲");
  ASSERT_TRUE(first);
  const double top = first->y();  // the text's own box stands a little above its line
  for (const Place& p : {Place{"乙", 10, 0}, Place{"丙", 20, 0}, Place{"丁", 30, 0}, Place{"戊", 0, 10},
                         Place{"己", 0, 20}, Place{"庚", 0, 30}}) {
    auto r = doc->rectOfText(p.text);
    ASSERT_TRUE(r) << p.text;
    EXPECT_DOUBLE_EQ(r->x(), p.x) << p.text;
    EXPECT_DOUBLE_EQ(r->y() - top, p.y) << p.text;
  }
  auto centred = doc->rectOfText("辛");
  ASSERT_TRUE(centred);
  EXPECT_DOUBLE_EQ(centred->x(), 10);
  EXPECT_NEAR(centred->y() - top, 40 + 10, 2) << "in the middle of the 30 points high row";
  for (const char* text : {"壬", "癸"}) {
    auto r = doc->rectOfText(text);
    ASSERT_TRUE(r) << text;
    EXPECT_NEAR(r->y() - top, 70 + 15, 1) << text << " in the middle of a row 40 points high";
  }
}

TEST(WebBoxes, AListMarkerIsDrawnAloneWhereverTheTextBeforeItEnded) {
  // The circle of a list inside a numbered item, far to the right of the item's number: nothing
  // is drawn between them.
  auto doc = laidOut(R"(<body style="margin:0;font-size:20px;line-height:40px"><ol style="margin:0;padding-left:40px">
<li>甲<ul style="margin:0;padding-left:120px;list-style-type:circle"><li>乙</li></ul></li></ol></body>)");
  ASSERT_NE(doc, nullptr);
  auto inner = doc->rectOfText("乙");
  ASSERT_TRUE(inner);
  cv::Mat m = drawn(*doc, 375, 80);
  auto ink = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pixel(m, x, y)[0] < 200;
    return n;
  };
  EXPECT_EQ(ink(65, int(inner->x()) - 20, 0, 80), 0);
  EXPECT_GT(ink(int(inner->x()) - 20, int(inner->x()), 40, 80), 0) << "the circle itself";
}

TEST(WebBoxes, LinesBesideAFloatStartWhereItEndsInBoxesAtAnyDepthAndWidth) {
  // A float 100 points wide and 30 high; lines of 10 points in boxes inside boxes, each moved
  // right by a padding or margin of its own: the first three lines start beside the float,
  // the fourth below it at the boxes' own left. An inline block stands on a line beside the float
  // and holds floats of its own: its lines all start at its own left.
  struct Case {
    const char* open;
    const char* close;
    double beside;  // where the first line starts (page coordinates)
    double below;   // where the fourth starts
  };
  const Case cases[] = {
      {"<div>", "</div>", 100, 0},
      {R"(<div style="padding-left:10px"><div style="margin-left:5px"><section><p style="margin:0">)",
       "</p></section></div></div>", 100, 15},
      {R"(<div style="padding-left:120px"><div style="margin-left:5px">)", "</div></div>", 125, 125},
      {R"(<div style="margin-left:30px;display:inline-block"><div style="padding-left:4px">)", "</div></div>", 134,
       134},
  };
  for (const auto& c : cases) {
    const std::string html =
        std::string(R"(<body style="margin:0;font-size:10px;line-height:10px"><div style="float:left;width:100px;)"
                    R"(height:30px"></div>)") +
        c.open + "甲<br>乙<br>丙<br>丁" + c.close + "</body>";
    auto doc = kit::WebDocument::parse(html, "http://t.test/", nullptr);
    ASSERT_NE(doc, nullptr);
    // Laid out at another width first, and again at the same width: the lines stand as on a page
    // laid out once.
    for (double width : {375.0, 200.0, 375.0, 375.0}) {
      doc->layout(width);
      auto first = doc->rectOfText("甲"), third = doc->rectOfText("丙"), fourth = doc->rectOfText("丁");
      ASSERT_TRUE(first && third && fourth) << c.open;
      EXPECT_DOUBLE_EQ(first->x(), c.beside) << c.open << " at " << width;
      EXPECT_DOUBLE_EQ(third->x(), c.beside) << c.open << " at " << width;
      EXPECT_DOUBLE_EQ(fourth->x(), c.below) << c.open << " at " << width;
      EXPECT_DOUBLE_EQ(fourth->y() - first->y(), 30) << c.open << " at " << width;
    }
  }
}

TEST(WebBoxes, LinesTakeTheWholeWidthUntilAFloatIsPlacedAndStartBesideItUntilItEnds) {
  // Lines of 10 points: one in a box moved right by its padding before any float, then a float
  // 100 points wide and 30 high placed in that box under it (held by the page), a line beside it,
  // and list items (the engine's own elements) beside it and below it. A page laid out again lays
  // its lines out as the first time.
  auto doc = kit::WebDocument::parse(
      R"(<body style="margin:0;font-size:10px;line-height:10px"><div style="padding-left:10px">)"
      R"(<p style="margin:0">甲</p><div style="float:left;width:100px;height:30px"></div><p style="margin:0">乙</p>)"
      R"(</div><ul style="margin:0;padding-left:20px;list-style:none"><li>丙</li><li>丁</li><li>戊</li></ul></body>)",
      "http://t.test/", nullptr);
  ASSERT_NE(doc, nullptr);
  struct Line {
    const char* text;
    double x, y;  // y below the first line's
  };
  const Line lines[] = {{"甲", 10, 0}, {"乙", 110, 10}, {"丙", 110, 20}, {"丁", 110, 30}, {"戊", 20, 40}};
  for (double width : {375.0, 200.0, 375.0}) {
    doc->layout(width);
    auto first = doc->rectOfText("甲");
    ASSERT_TRUE(first);
    for (const auto& line : lines) {
      auto at = doc->rectOfText(line.text);
      ASSERT_TRUE(at) << line.text;
      EXPECT_DOUBLE_EQ(at->x(), line.x) << line.text << " at " << width;
      EXPECT_DOUBLE_EQ(at->y() - first->y(), line.y) << line.text << " at " << width;
    }
  }
}

TEST(WebBoxes, WordsOfARelativelyPlacedInlineElementAreDrawnWhereItMovesThem) {
  // Red words inside an inline element moved 60 points right and 20 down, through an inline
  // element round it that is not moved, and another that is (its move adds to the inner one's).
  struct Case {
    const char* html;
    double x, y;  // where the red words' box starts
  };
  const Case cases[] = {
      {R"(<span style="position:relative;left:60px;top:20px;color:#ff0000">甲乙</span>)", 60, 20},
      {R"(<b><span style="position:relative;left:60px;top:20px;color:#ff0000">甲乙</span></b>)", 60, 20},
      {R"(<i style="position:relative;left:10px"><span style="position:relative;left:60px;top:20px;)"
       R"(color:#ff0000">甲乙</span></i>)",
       70, 20},
  };
  for (const auto& c : cases) {
    auto doc = laidOut(std::string(R"(<body style="margin:0;font-size:20px;line-height:20px">)") + c.html + "</body>");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 200, 60);
    auto redIn = [&](int x, int y, int w, int h) {
      int n = 0;
      for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
          const auto px = pixel(m, col, row);
          if (px[2] > 200 && px[1] < 80 && px[0] < 80) ++n;
        }
      return n;
    };
    EXPECT_GT(redIn(int(c.x), int(c.y), 40, 20), 20) << c.html;
    EXPECT_EQ(redIn(0, 0, 200, 20), 0) << c.html << ": nothing where the words would stand unmoved";
  }
}

TEST(WebBoxes, AWordLongerThanTheLineWidensThePageButNotAScrollingBlocksText) {
  // An address has no place to break (a browser breaks it neither at its slashes nor at its
  // dots): it stands alone on its line, past the screen's edge, and the page is as wide as it, to
  // be scrolled sideways; the words round it wrap within the screen. A preformatted line wider
  // than the screen widens the page, unless its block scrolls on its own.
  const std::string address = "https://groups.example.com/forum/#!forum/comp.lang.python.announce";
  auto doc = laidOut(R"(<body style="margin:8px;font-size:16px;line-height:20px"><p>Post a question to the group
(at <a href="x">)" + address +
                     R"(</a>) and you should receive help before too long.</p></body>)");
  ASSERT_NE(doc, nullptr);
  auto link = doc->rectOfText(address);
  ASSERT_TRUE(link);
  EXPECT_GT(link->width(), 375);
  EXPECT_DOUBLE_EQ(link->x(), 8) << "on a line of its own";
  // The bracket after it has no place to break before it either.
  EXPECT_GT(doc->width(), 8 + link->width() + 2) << "to the end of the bracket after it";
  EXPECT_LT(doc->width(), 8 + link->width() + 10) << "to the end of the bracket after it";
  // The paragraph's margin (16) joins the page's (8).
  EXPECT_DOUBLE_EQ(doc->height(), 16 + 3 * 20 + 16) << "the line before it, its own, and one after it";

  const std::string line(120, 'x');
  for (const char* overflow : {"visible", "auto", "hidden"}) {
    doc = laidOut(std::string("<body style=\"margin:0;font-size:13px\"><pre style=\"overflow:") + overflow + "\">" +
                  line + "</pre><p>short</p></body>");
    ASSERT_NE(doc, nullptr);
    if (std::string(overflow) == "visible") {
      EXPECT_GT(doc->width(), 375) << overflow;
    } else {
      EXPECT_DOUBLE_EQ(doc->width(), 375) << overflow;
    }
  }
}

TEST(WebBoxes, LengthsInExAreTheFontsXHeight) {
  // 甲 below a padding of 2ex at 20 pixels, from a style attribute and from a style element, to
  // where it stands without the padding.
  const double expected = 2 * 20 * kit::textXHeightPerEm();
  auto unpadded = laidOut(R"(<body style="margin:0;font-size:20px;line-height:20px"><div>甲</div></body>)");
  ASSERT_NE(unpadded, nullptr);
  auto top = unpadded->rectOfText("甲");
  ASSERT_TRUE(top);
  for (const char* html :
       {R"(<body style="margin:0;font-size:20px;line-height:20px"><div style="padding:2ex 0">甲</div></body>)",
        R"(<style>div{padding:2ex 0}</style><body style="margin:0;font-size:20px;line-height:20px"><div>甲</div>
</body>)"}) {
    auto doc = laidOut(html);
    ASSERT_NE(doc, nullptr);
    auto r = doc->rectOfText("甲");
    ASSERT_TRUE(r) << html;
    EXPECT_NEAR(r->y() - top->y(), expected, 1) << html;
    EXPECT_NEAR(doc->height(), 20 + 2 * expected, 2) << html;
  }
}

TEST(WebBoxes, ABoxWhoseOverflowIsNotShownCutsItsContent) {
  // A line of six characters of 20 pixels in a box 40 wide and 20 high, and a second line below;
  // past the box nothing is drawn unless its overflow is visible.
  // Cutting one way cuts the other way too.
  struct Case {
    const char* overflow;
    bool cut;
  };
  for (const Case& c : {Case{"overflow:hidden", true}, Case{"overflow:auto", true}, Case{"overflow:visible", false},
                        Case{"overflow-x:auto", true}, Case{"OVERFLOW-Y : hidden", true},
                        Case{"overflow:auto;overflow-y:hidden", true}, Case{"overflow-x:visible", false}}) {
    auto doc = laidOut(std::string(R"(<body style="margin:0;font-size:20px;line-height:20px"><div style=")") +
                       c.overflow + R"(;width:40px;height:20px;white-space:nowrap">甲乙丙丁戊己<br>庚辛</div></body>)");
    ASSERT_NE(doc, nullptr);
    cv::Mat m = drawn(*doc, 200, 60);
    auto ink = [&](int x0, int x1, int y0, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pixel(m, x, y)[0] < 200;
      return n;
    };
    EXPECT_GT(ink(0, 40, 0, 20), 0) << c.overflow << ": inside the box";
    EXPECT_EQ(ink(40, 200, 0, 60) == 0, c.cut) << c.overflow << ": right of the box";
    EXPECT_EQ(ink(0, 40, 20, 60) == 0, c.cut) << c.overflow << ": below the box";
  }
}

TEST(WebBoxes, ABoxWhoseOverflowIsNotShownCutsItsContentAtItsPaddingEdge) {
  // A box of 40 by 20 with a padding of 10 and a grey border of 5, holding a black block of 200
  // by 200 drawn from the box's padding edge (margins of -10): the block fills the padding, and
  // neither the border nor anything past it, unless the overflow is visible.
  for (const char* overflow : {"hidden", "visible"}) {
    const bool cut = std::string(overflow) == "hidden";
    auto doc = laidOut(std::string(R"(<body style="margin:0"><div style="overflow:)") + overflow +
                       R"(;width:40px;height:20px;padding:10px;border:5px solid #808080">)"
                       R"(<div style="margin:-10px;width:200px;height:200px;background:#000"></div></div></body>)");
    ASSERT_NE(doc, nullptr);
    cv::Mat m = drawn(*doc, 120, 100);
    struct Point {
      int x, y;
      int blue;  // the blue of the pixel there
      const char* where;
    };
    const int past = cut ? 0xFF : 0;
    const Point points[] = {{6, 6, 0, "in the padding"},
                            {20, 20, 0, "in the content"},
                            {63, 25, 0, "in the right padding"},
                            {30, 43, 0, "in the bottom padding"},
                            {2, 20, 0x80, "on the left border"},
                            {67, 20, cut ? 0x80 : 0, "on the right border"},
                            {30, 47, cut ? 0x80 : 0, "on the bottom border"},
                            {90, 20, past, "right of the box"},
                            {30, 70, past, "below the box"}};
    for (const auto& p : points) {
      EXPECT_EQ(pixel(m, p.x, p.y)[0], p.blue) << overflow << ": " << p.where;
    }
  }
}

TEST(WebBoxes, TheTextOfAnInlineSVGPictureTakesTheFontOfTheTextItStandsIn) {
  // Where the ink of "iiii" (at 2, 40 in a picture of 300 by 60) is, in a picture standing in text
  // of a size and family, unless the picture names a size of its own.
  struct Ink {
    int left = 300, right = -1, top = 60, bottom = -1;
    int width() const { return right < left ? 0 : right - left + 1; }
    double middle() const { return (top + bottom) / 2.0; }
  };
  auto ink = [](const std::string& around, const std::string& own, const std::string& text = "") {
    Ink found;
    auto doc = laidOut(R"(<body style="margin:0"><div style=")" + around +
                       R"("><svg width="300" height="60" style="display:block")" + own + R"(><text x="2" y="40")" +
                       text + ">iiii</text></svg></div></body>");
    if (!doc) return found;
    cv::Mat m = drawn(*doc, 300, 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 300; ++x)
        if (pixel(m, x, y)[0] < 128) {
          found.left = std::min(found.left, x), found.right = std::max(found.right, x);
          found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
        }
    return found;
  };
  const int small = ink("font-size:10px", "").width();
  ASSERT_GT(small, 0);
  EXPECT_NEAR(ink("font-size:40px", "").width(), 4 * small, small) << "four times the size";
  EXPECT_NEAR(ink("font-size:40px", R"( font-size="10")").width(), small, 2) << "the picture's own size";
  EXPECT_GT(ink("font-size:10px;font-family:monospace", "").width(), 1.5 * small) << "monospace is wider";
  // Set on its central baseline, the text stands across its y, not above it.
  EXPECT_LE(ink("font-size:40px", "").bottom, 40);
  EXPECT_NEAR(ink("font-size:40px", "", R"( dominant-baseline="central")").middle(), 40, 3);
  EXPECT_NEAR(ink("font-size:40px", R"( dominant-baseline="central")").middle(), 40, 3) << "from the picture's root";
}

TEST(WebBoxes, APictureInAnElementOfOpacityBelowOneIsDrawnFaded) {
  // A black square of 20 points on white, in a link in a box, each of an opacity.
  struct Case {
    const char* box;
    const char* link;
    int grey;
  };
  for (const Case& c : {Case{"1", "1", 0}, Case{"1", "0.5", 0x80}, Case{"1", "50%", 0x80}, Case{"0.5", "0.5", 0xC0},
                        Case{"1", "0", 0xFF}}) {
    auto doc = laidOut(std::string(R"(<body style="margin:0;line-height:0"><div style="opacity:)") + c.box +
                       R"("><a href="n.html" style="opacity:)" + c.link + R"("><img src="b.svg"></a></div></body>)");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->setImageData("http://t.test/b.svg",
                                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                                  R"(<rect width="20" height="20" fill="#000"/></svg>)",
                                  "image/svg+xml"));
    doc->layout(375);
    cv::Mat m = drawn(*doc, 40, 40);
    EXPECT_NEAR(pixel(m, 10, 10)[0], c.grey, 2) << c.box << " / " << c.link;
    EXPECT_EQ(pixel(m, 30, 10)[0], 0xFF) << c.box << " / " << c.link << ": beside the picture";
  }
}

TEST(WebBoxes, ColoursOfFourAndEightHexDigitsAreDrawnWithTheirAlpha) {
  // A box 20 by 20 on white, coloured by a style sheet or its own style; its id looks like a colour
  // and stays a selector.
  struct Case {
    const char* sheet;
    const char* style;
    cv::Vec3b bgr;  // drawn on white
  };
  const Case cases[] = {
      {"", "background:#ff000080", {127, 127, 255}},
      {"#face{background:#0000FF}", "", {255, 0, 0}},
      {"div{background-color: #00f8 !important}", "", {255, 119, 119}},
      {"@media screen{#face{background:#00ff00ff}}", "", {0, 255, 0}},
      // The gradient's half red over the colour's, as a browser paints them.
      {"", "background:linear-gradient(#ff000080, #ff000080);background-color:#ff000080", {63, 63, 255}},
  };
  for (const auto& c : cases) {
    auto doc = laidOut(std::string("<style>") + c.sheet + R"(</style><body style="margin:0"><div id="face" style=")" +
                       c.style + R"(;width:20px;height:20px"></div></body>)");
    ASSERT_NE(doc, nullptr);
    const cv::Vec4b p = pixel(drawn(*doc, 40, 40), 10, 10);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.bgr[i], 2) << c.sheet << c.style << " channel " << i;
  }
}

// Words that touch across elements are held together in a box of their own. Boxes under one
// parent, or under parents alike, are styled alike; a box under a parent of another colour or font
// size takes that parent's; an element styled alike with an earlier one keeps its style attribute's
// colour.
TEST(WebBoxes, WordsHeldTogetherTakeTheColourAndSizeOfTheirOwnParent) {
  const std::string html = R"(<body style="margin:0;font-size:20px;line-height:1.5">
<p style="color:#ff0000">ab<i>cd</i> ef<i>gh</i></p><p style="color:#0000ff">ij<i>kl</i></p>
<p style="color:#ff0000">zz mn<i>op</i></p><p style="color:#ff0000;font-size:40px">qr<i>st</i></p>
<p style="color:#00ff00"><span>uv<i>wx</i></span> <b>yz<i>AB</i></b></p></body>)";
  auto doc = laidOut(html);
  ASSERT_NE(doc, nullptr);
  const cv::Mat page = drawn(*doc, 375, doc->height());
  // The ink's colour over a word: the channel that stands out of the mean of its non-white pixels.
  const auto inkOf = [&](const kit::Rect& r) {
    cv::Vec3d sum(0, 0, 0);
    int n = 0;
    for (int y = std::max(0, int(r.y())); y < std::min(page.rows, int(r.y() + r.height())); ++y)
      for (int x = std::max(0, int(r.x())); x < std::min(page.cols, int(r.x() + r.width())); ++x) {
        const cv::Vec4b p = pixel(page, x, y);
        if (p[0] + p[1] + p[2] > 600) continue;
        sum += cv::Vec3d(p[0], p[1], p[2]);
        ++n;
      }
    if (n == 0) return std::string("none");
    sum /= n;
    if (sum[2] > sum[0] + 80 && sum[2] > sum[1] + 80) return std::string("red");
    if (sum[1] > sum[0] + 80 && sum[1] > sum[2] + 80) return std::string("green");
    if (sum[0] > sum[1] + 80 && sum[0] > sum[2] + 80) return std::string("blue");
    return std::string("other");
  };
  struct Word {
    const char* text;
    const char* ink;
    double size;
  };
  const auto small = doc->rectOfText("cd");
  ASSERT_TRUE(small);
  for (const auto& w :
       {Word{"zz", "red", 20}, Word{"cd", "red", 20}, Word{"gh", "red", 20}, Word{"kl", "blue", 20},
        Word{"op", "red", 20}, Word{"st", "red", 40}, Word{"wx", "green", 20}, Word{"AB", "green", 20}}) {
    const auto r = doc->rectOfText(w.text);
    ASSERT_TRUE(r) << w.text;
    EXPECT_EQ(inkOf(*r), w.ink) << w.text;
    EXPECT_NEAR(r->height() / small->height(), w.size / 20, 0.1) << w.text;
  }
}

TEST(WebBoxes, PercentagesInsideABoxSizedByItsBorderAreOfItsContent) {
  // A bar of a percentage of its box's width (the bars of a menu button), under a box 200 wide and
  // 40 high of each sizing, and a word after the box.
  struct Case {
    const char* box;
    const char* bar;
    int width;  // of the bar
  };
  const Case cases[] = {
      {"box-sizing:border-box;padding:0 50px", "width:100%", 100},
      {"box-sizing:border-box;padding:5px 25px;border:5px solid #ccc", "width:50%", 70},
      {"box-sizing:border-box;padding:0 2em;font-size:10px", "width:100%", 160},
      {"padding:0 50px", "width:100%", 200},
      {"box-sizing:border-box;padding:0 50px;min-width:300px", "width:100%", 200},
  };
  // The word after a box 40 high.
  auto plain =
      laidOut(R"(<body style="margin:0;font-size:10px;line-height:10px"><div style="height:40px"></div>后</body>)");
  const auto word = plain->rectOfText("后");
  ASSERT_TRUE(word);
  for (const auto& c : cases) {
    auto doc = laidOut(std::string(R"(<body style="margin:0;font-size:10px;line-height:10px"><div style="width:200px;)"
                                   R"(height:40px;)") +
                       c.box + R"("><div style="height:2px;background:#000;)" + c.bar + R"("></div></div>后</body>)");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 375, 60);
    int widest = 0;
    for (int y = 0; y < 40; ++y) {
      int n = 0;
      for (int x = 0; x < 375; ++x) n += pixel(m, x, y)[0] < 30;
      widest = std::max(widest, n);
    }
    EXPECT_EQ(widest, c.width) << c.box;
    auto after = doc->rectOfText("后");
    ASSERT_TRUE(after) << c.box;
    EXPECT_DOUBLE_EQ(after->y(), word->y()) << c.box << ": the box keeps its height";
  }
}

TEST(WebBoxes, InnerShadowsAreDrawnInsideTheBox) {
  // A white box 40 by 40 with a shadow; the darkness (0 white, 255 black) near its top edge, at its
  // middle and near its bottom edge.
  struct Case {
    const char* shadow;
    bool top, middle, bottom;
  };
  const Case cases[] = {
      {"inset 0 0 0 5px #000", true, false, true},  // a spread all round
      {"inset 0 4px 0 #000", true, false, false},   // moved down: along the top
      {"0 4px 0 #000", false, false, false},        // an outer one is not drawn
      {"0 0 1px red, inset 0 -4px 0 rgba(0,0,0,1)", false, false, true},
      {"inset 0 0 0 0.5em #000", true, false, true},  // lengths in the font's size
  };
  for (const auto& c : cases) {
    auto doc = laidOut(std::string(R"(<body style="margin:0;font-size:10px"><div style="width:40px;height:40px;)"
                                   R"(background:#fff;border-radius:4px;box-shadow:)") +
                       c.shadow + R"("></div></body>)");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 60, 60);
    auto dark = [&](int y) { return pixel(m, 20, y)[0] < 128; };
    EXPECT_EQ(dark(2), c.top) << c.shadow;
    EXPECT_EQ(dark(20), c.middle) << c.shadow;
    EXPECT_EQ(dark(38), c.bottom) << c.shadow;
  }
  // A blurred one fades from the edge in.
  auto doc = laidOut(R"(<body style="margin:0"><div style="width:40px;height:40px;background:#fff;)"
                     R"(box-shadow:inset 0 0 10px #000"></div></body>)");
  ASSERT_NE(doc, nullptr);
  const cv::Mat m = drawn(*doc, 60, 60);
  EXPECT_LT(pixel(m, 20, 1)[0], pixel(m, 20, 4)[0]);
  EXPECT_LT(pixel(m, 20, 4)[0], pixel(m, 20, 20)[0]);
  EXPECT_EQ(pixel(m, 20, 20)[0], 255);
}

TEST(WebBoxes, APageIsDrawnInTheLightSchemeThePhoneHasAndUnknownMediaFeaturesApplyNothing) {
  auto doc =
      laidOut(R"html(<style>body{background:#ffffff} @media (prefers-color-scheme: dark){body{background:#000000}}
@media (prefers-reduced-motion: reduce){p{height:50px}} @media (unheard-of-feature){p{height:60px}}
@media (prefers-color-scheme: light){p{height:30px}}</style>
<style media="(prefers-color-scheme: dark)">div{height:40px}</style><body style="margin:0"><div></div><p style="margin:0"></p></body>)html");
  ASSERT_NE(doc, nullptr);
  EXPECT_DOUBLE_EQ(doc->height(), 30) << "only the light scheme's rules apply";
  EXPECT_EQ(pixel(drawn(*doc, 40, 40), 20, 20)[0], 0xFF) << "on the light background";
}

TEST(WebBoxes, SuperscriptsAndSubscriptsStandAboveAndBelowTheBaselineSmaller) {
  struct Case {
    const char* html;
    int direction;  // -1 raised, 1 lowered
  };
  const Case cases[] = {
      {"2<sup>32</sup> bytes", -1},
      {"H<sub>20</sub> bytes", 1},
      {R"(2<span style="vertical-align:super">32</span> bytes)", -1},
      {R"(H<span style="vertical-align:sub">20</span> bytes)", 1},
  };
  for (const auto& c : cases) {
    auto doc =
        laidOut(std::string(R"(<body style="margin:0;font-size:20px"><p style="margin:0">)") + c.html + "</p></body>");
    ASSERT_NE(doc, nullptr);
    const std::string shifted = c.direction < 0 ? "32" : "20";
    auto base = doc->rectOfText("bytes"), small = doc->rectOfText(shifted);
    ASSERT_TRUE(base && small) << c.html;
    const double baseline = base->maxY(), smallBaseline = small->maxY();
    if (c.direction < 0) {
      EXPECT_LE(smallBaseline, baseline - 5) << c.html << ": raised by a third of the font size";
    } else {
      EXPECT_GE(smallBaseline, baseline + 3) << c.html << ": lowered by a fifth";
    }
    if (std::string(c.html).find("<su") != std::string::npos) {
      EXPECT_LT(small->height(), base->height()) << c.html << ": and set smaller";
    }
  }
}

TEST(WebBoxes, OldAttributesColourTheBodyTablesAndFontsAsABrowserDraws) {
  auto doc = laidOut(R"(<body bgcolor="ff0000" text="#0000ff" link="#00ff00" style="margin:0;font-size:40px">
<div style="height:40px">字</div><a href="x.html" style="display:block;height:40px;text-decoration:none">字</a>
<table bgcolor="#0000ff" cellspacing="0" style="width:60px"><tr><td style="height:40px"></td><td bgcolor="lime" style="width:20px"></td></tr></table>
<div style="font-size:16px"><font color="00ff00" size="7">大</font><font size="+1">中</font></div></body>)");
  ASSERT_NE(doc, nullptr);
  const cv::Mat m = drawn(*doc, 100, 200);
  auto near = [&](int x, int y, cv::Vec3b bgr) {
    const auto p = pixel(m, x, y);
    return std::abs(p[0] - bgr[0]) < 40 && std::abs(p[1] - bgr[1]) < 40 && std::abs(p[2] - bgr[2]) < 40;
  };
  EXPECT_TRUE(near(90, 10, {0, 0, 255})) << "the body's bgcolor, read as hex digits without a #";
  bool text = false, link = false;
  for (int x = 0; x < 40 && !(text && link); ++x)
    for (int y = 0; y < 40; ++y) {
      text = text || near(x, y, {255, 0, 0});
      link = link || near(x, 40 + y, {0, 255, 0});
    }
  EXPECT_TRUE(text) << "the body's text colour";
  EXPECT_TRUE(link) << "its link colour";
  EXPECT_TRUE(near(10, 100, {255, 0, 0})) << "the table's bgcolor";
  EXPECT_TRUE(near(50, 100, {0, 255, 0})) << "the cell's named bgcolor";
  auto seven = doc->rectOfText("大"), larger = doc->rectOfText("中");
  ASSERT_TRUE(seven && larger);
  EXPECT_GE(seven->height(), 48) << "size 7 is 48 points";
  EXPECT_GE(larger->height(), 18) << "+1 is one size up from 3: large";
  EXPECT_LT(larger->height(), 30);
  bool green = false;
  for (int x = int(seven->x()); x < int(seven->maxX()) && !green; ++x)
    for (int y = int(seven->y()); y < int(seven->maxY()) && y < m.rows; ++y) green = green || near(x, y, {0, 255, 0});
  EXPECT_TRUE(green) << "the font's colour, hex digits without a #";
}

}  // namespace
