/*
 * Parses small HTML snippets, lays them out 375 points wide, and checks the result in two ways: by
 * the colours of single pixels in a drawn bitmap, and by the rectangles that rectOfText reports
 * for marker words. Most tests are tables of cases run through laidOut and then drawn, which
 * paints the page on white from its top. The last test draws single screens from the middle of a
 * long page through drawnFrom. Bitmaps have one pixel a point, so a layout position can be used as
 * a pixel index. Margins are set to zero in the snippets so that the expected coordinates can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "kit/graphics/Color.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/web/PageElements.h"
#include "kit/web/WebDocument.h"

namespace {

// Hands back nullptr when the parse fails, so each test asserts on the document before using it. A
// document that comes back has already been laid out, which rectOfText, height and drawing rely on
// here.
std::unique_ptr<kit::WebDocument> laidOut(const std::string& html) {
  auto doc = kit::WebDocument::parse(html, "http://t.test/", nullptr);
  if (doc) doc->layout(375);
  return doc;
}

// The page drawn at one pixel a point on white.
cv::Mat drawn(const kit::WebDocument& doc, double height) {
  kit::GraphicsContext canvas({375, height}, true, 1);
  canvas.setFillColor(kit::Color::whiteColor());
  // The white ground matters to the expected colours: half-faded black comes out as 128, and
  // pixels outside a box can be compared with exact white.
  canvas.fillRect({0, 0, 375, height});
  doc.draw(canvas, {0, 0, 375, height});
  return kit::uprightBGRA(*canvas.makeImage());
}

// The page's part from `top` down drawn at one pixel a point on white.
cv::Mat drawnFrom(const kit::WebDocument& doc, double top, double height) {
  kit::GraphicsContext canvas({375, height}, true, 1);
  canvas.setFillColor(kit::Color::whiteColor());
  canvas.fillRect({0, 0, 375, height});
  // The white fill comes before this shift because it is given in canvas coordinates. After it,
  // page row `top` lands on pixel row 0, and the rectangle handed to draw is in page coordinates.
  canvas.translate(0, -top);
  doc.draw(canvas, {0, top, 375, height});
  return kit::uprightBGRA(*canvas.makeImage());
}

// Whether the pixel is within a few levels of the colour (given as red, green, blue).
bool near(const cv::Mat& m, int x, int y, int r, int g, int b, int tolerance = 12) {
  // The pixel's bytes are in blue, green, red, alpha order, hence p[2] for red and p[0] for blue,
  // and at() takes the row before the column. The caller must keep x and y inside the picture,
  // since release builds of OpenCV don't check them.
  const auto p = m.at<cv::Vec4b>(y, x);
  return std::abs(p[2] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[0] - b) <= tolerance;
}

TEST(WebDrawing, ALinearGradientIsPaintedFromItsFirstColourToItsLast) {
  struct Case {
    const char* name;
    const char* background;
    // The colours at the box's left and right (in its middle row), and at its top and bottom (in
    // its middle column).
    int left[3], right[3], top[3], bottom[3];
  };
  // In the second case the gradient replaces the green declared before it, so any green left would
  // fail the samples. In the third, 180deg runs downwards and white is reached at 50%, so row 50
  // of the 100 is already white at both sides while row 1 is still almost black.
  const Case cases[] = {
      {"to the right",
       "background: linear-gradient(to right, #ff0000, #0000ff)",
       {255, 0, 0},
       {0, 0, 255},
       {128, 0, 128},
       {128, 0, 128}},
      {"upwards, after a colour it stands for",
       "background: #00ff00; background: linear-gradient(to top, red, blue)",
       {128, 0, 128},
       {128, 0, 128},
       {0, 0, 255},
       {255, 0, 0}},
      {"at an angle, as the picture",
       "background-image: linear-gradient(180deg, rgb(0, 0, 0), #ffffff 50%)",
       {255, 255, 255},
       {255, 255, 255},
       {0, 0, 0},
       {255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = laidOut(std::string("<body style=\"margin:0\"><div style=\"width:200px;height:100px;") + c.background +
                       "\"></div></body>");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 120);
    // Samples are taken a pixel inside the 200 × 100 box. One pixel in, a ramp across 200 points
    // has moved by about 2 levels of 255, well within the tolerance of 16.
    EXPECT_TRUE(near(m, 1, 50, c.left[0], c.left[1], c.left[2], 16));
    EXPECT_TRUE(near(m, 198, 50, c.right[0], c.right[1], c.right[2], 16));
    EXPECT_TRUE(near(m, 100, 1, c.top[0], c.top[1], c.top[2], 16));
    EXPECT_TRUE(near(m, 100, 98, c.bottom[0], c.bottom[1], c.bottom[2], 16));
    // A tolerance of 0 asks for exact white, so even a faint spill of the gradient past row 100
    // fails.
    EXPECT_TRUE(near(m, 100, 110, 255, 255, 255, 0)) << "nothing below the box";
    EXPECT_TRUE(doc->imageURLs().empty()) << "a gradient is no picture to fetch";
  }
}

TEST(WebDrawing, RadialAndRepeatingGradientsArePaintedAsTheySay) {
  // One pixel of the 200 × 100 box and the colour expected there; the same gradient appears in
  // several rows to probe it at different places.
  struct Case {
    const char* background;
    int x, y;
    int rgb[3];
  };
  // Worked positions: in the 100 × 20 ellipse, (140,50) is 40/100 = 40% out and red, while
  // (100,65) is 15/20 = 75% out and blue. The repeating stripes have a period of 20, so 175 falls
  // at 15 (blue) and 165 at 5 (red). For the repeating circles, (3,4), (9,12) and (15,20) lie 5,
  // 15 and 25 from the corner, and 25 wraps round to 5, red again.
  const Case cases[] = {
      {"radial-gradient(#000000, #ffffff)", 100, 50, {0, 0, 0}},
      {"radial-gradient(#000000, #ffffff)", 1, 1, {255, 255, 255}},
      {"radial-gradient(circle at left top, #ff0000 0, #ff0000 50px, #0000ff 50px)", 10, 10, {255, 0, 0}},
      {"radial-gradient(circle at left top, #ff0000 0, #ff0000 50px, #0000ff 50px)", 100, 50, {0, 0, 255}},
      {"radial-gradient(ellipse 100px 20px at 100px 50px, #ff0000 50%, #0000ff 50%)", 140, 50, {255, 0, 0}},
      {"radial-gradient(ellipse 100px 20px at 100px 50px, #ff0000 50%, #0000ff 50%)", 100, 65, {0, 0, 255}},
      {"repeating-linear-gradient(to right, #ff0000 0, #ff0000 10px, #0000ff 10px, #0000ff 20px)", 5, 50, {255, 0, 0}},
      {"repeating-linear-gradient(to right, #ff0000 0, #ff0000 10px, #0000ff 10px, #0000ff 20px)", 15, 50, {0, 0, 255}},
      {"repeating-linear-gradient(to right, #ff0000 0, #ff0000 10px, #0000ff 10px, #0000ff 20px)",
       175,
       50,
       {0, 0, 255}},
      {"repeating-linear-gradient(to right, #ff0000 0, #ff0000 10px, #0000ff 10px, #0000ff 20px)",
       165,
       50,
       {255, 0, 0}},
      {"repeating-radial-gradient(circle at left top, #ff0000 0, #ff0000 10px, #0000ff 10px, #0000ff 20px)",
       3,
       4,
       {255, 0, 0}},
      {"repeating-radial-gradient(circle at left top, #ff0000 0, #ff0000 10px, #0000ff 10px, #0000ff 20px)",
       9,
       12,
       {0, 0, 255}},
      {"repeating-radial-gradient(circle at left top, #ff0000 0, #ff0000 10px, #0000ff 10px, #0000ff 20px)",
       15,
       20,
       {255, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.background) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    auto doc = laidOut(std::string("<body style=\"margin:0\"><div style=\"width:200px;height:100px;background:") +
                       c.background + "\"></div></body>");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 120);
    EXPECT_TRUE(near(m, c.x, c.y, c.rgb[0], c.rgb[1], c.rgb[2], 40));
    EXPECT_TRUE(near(m, 100, 110, 255, 255, 255, 0)) << "nothing below the box";
  }
}

TEST(WebDrawing, AGradientIsTiledAtItsBackgroundSize) {
  struct Case {
    const char* style;
    // The colours at 5, 15, 25, 35 and 125 points across (red, blue or white), 10 points down.
    const char* across;
  };
  // The gradient is half red, half blue within each tile, so a 20-point tile is red for 10 points
  // and blue for 10. With 50% auto the tile is 100 wide, and a position of 25% shifts it by a
  // quarter of the 100 points left over, so it starts at 25: points 5 and 15 then show the blue
  // end of the tile before it. With auto the one tile is 200 wide and turns blue at 100, which is
  // why the sample at 125 is needed.
  const Case cases[] = {
      {"background-size:20px 20px", "rbrbr"},
      {"background-size:20px", "rbrbr"},
      {"background-size:20px 20px;background-repeat:no-repeat", "rbwww"},
      {"background-size:20px 20px;background-repeat:repeat-y", "rbwww"},
      {"background-size:50% auto", "rrrrr"},
      {"background-size:50% auto;background-position:25% 0", "bbrrr"},
      {"background-size:20px 20px;background-position:10px 0", "brbrb"},
      {"background-size:auto", "rrrrb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    auto doc = laidOut(std::string("<body style=\"margin:0\"><div style=\"width:200px;height:100px;"
                                   "background-image:linear-gradient(to right, #ff0000 50%, #0000ff 50%);") +
                       c.style + "\"></div></body>");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 120);
    const int xs[] = {5, 15, 25, 35, 125};
    for (int i = 0; i < 5; ++i) {
      const char want = c.across[i];
      // Turns the letter into a colour: r gives 255,0,0, b gives 0,0,255 and w gives 255,255,255.
      const int r = want == 'b' ? 0 : 255, b = want == 'r' ? 0 : 255, g = want == 'w' ? 255 : 0;
      EXPECT_TRUE(near(m, xs[i], 10, r, g, b, 16)) << "at " << xs[i] << " wanted " << want;
    }
  }
}

TEST(WebDrawing, AnElementsOpacityFadesItWithAllItHolds) {
  struct Case {
    const char* name;
    const char* html;
    int x, y;
    int rgb[3];
  };
  // Nested opacities multiply: a half of a half leaves a quarter of black on white, 255 × 0.75 =
  // 191. "As one picture" tells group fading from fading each box: the blue child hides its red
  // parent first, and the result is then halved to 128,128,255. Fading the two boxes separately
  // would let red through and give about 128,64,192. In the inline cases the text has the colour
  // of its background, so the sample doesn't depend on hitting a glyph.
  const Case cases[] = {
      {"opacity 0", R"(<div style="opacity:0;width:20px;height:20px;background:#000"></div>)", 10, 10, {255, 255, 255}},
      {"a half", R"(<div style="opacity:0.5;width:20px;height:20px;background:#000"></div>)", 10, 10, {128, 128, 128}},
      {"a half, as a percentage",
       R"(<div style="opacity:50%;width:20px;height:20px;background:#000"></div>)",
       10,
       10,
       {128, 128, 128}},
      {"its child",
       R"(<div style="opacity:0.5"><div style="width:20px;height:20px;background:#000"></div></div>)",
       10,
       10,
       {128, 128, 128}},
      {"its words",
       R"(<div style="opacity:0;font-size:20px;line-height:20px;color:#000">■■■■</div>)",
       10,
       10,
       {255, 255, 255}},
      {"a half of a half",
       R"(<div style="opacity:0.5"><p style="margin:0;opacity:0.5;height:20px;background:#000"></p></div>)",
       10,
       10,
       {191, 191, 191}},
      {"as one picture",
       R"(<div style="opacity:0.5;background:#ff0000"><div style="height:20px;background:#0000ff"></div></div>)",
       10,
       10,
       {128, 128, 255}},
      {"its floats",
       R"(<div style="opacity:0"><div style="float:left;width:20px;height:20px;background:#000"></div></div>)",
       10,
       10,
       {255, 255, 255}},
      {"its positioned boxes",
       R"(<div style="opacity:0.5"><div style="position:absolute;left:40px;top:0;width:20px;height:20px;background:#000"></div></div>)",
       50,
       10,
       {128, 128, 128}},
      {"a positioned box",
       R"(<div style="position:relative;opacity:0.5;width:20px;height:20px;background:#000"></div>)",
       10,
       10,
       {128, 128, 128}},
      {"an inline block",
       R"(<span style="display:inline-block;opacity:0;width:20px;height:20px;background:#000"></span>)",
       10,
       10,
       {255, 255, 255}},
      {"an inline element",
       R"(<div style="font-size:20px;line-height:20px"><span style="opacity:0;background:#000;color:#000">■■</span></div>)",
       10,
       10,
       {255, 255, 255}},
      {"an inline element, a half",
       R"(<div style="font-size:20px;line-height:20px"><span style="opacity:0.5;background:#000;color:#000">■■</span></div>)",
       10,
       10,
       {128, 128, 128}},
      {"opaque", R"(<div style="opacity:1;width:20px;height:20px;background:#000"></div>)", 10, 10, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = laidOut(std::string("<body style=\"margin:0\">") + c.html + "</body>");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 60);
    // The tolerance is tight at 3, enough for rounding of 127.5 and 191.25 but not for a wrong
    // order of blending.
    EXPECT_TRUE(near(m, c.x, c.y, c.rgb[0], c.rgb[1], c.rgb[2], 3));
  }
}

TEST(WebDrawing, TabsStopAtTheTabSizeTheStyleGives) {
  // "ab", a tab and 甲 in preformatted text: where 甲 starts, in columns or points.
  struct Case {
    const char* style;
    double columns, points;
  };
  // One of columns and points is zero in each case, as the expected place is their sum. "ab" ends
  // at column 2, which is itself a stop when the size is 2, so the tab goes on to 4; a size of 0
  // adds nothing and leaves 甲 at 2. A negative size is invalid, so the default of 8 holds.
  const Case cases[] = {
      {"", 8, 0},           {"tab-size:4", 4, 0},     {"tab-size:2", 4, 0},  {"tab-size:0", 2, 0},
      {"tab-size:3", 3, 0}, {"tab-size:40px", 0, 40}, {"tab-size:-1", 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    // The style is set on the div round the pre, so the cases also depend on tab-size being
    // inherited.
    auto doc = laidOut(std::string("<body style=\"margin:0\"><div style=\"") + c.style +
                       "\"><pre style=\"margin:0\">abcdefgh\nab\t甲</pre></div></body>");
    ASSERT_NE(doc, nullptr);
    // The eight letters on the first line measure the font: an eighth of their width is one
    // column, which keeps the test free of any fixed glyph width.
    auto eight = doc->rectOfText("abcdefgh"), at = doc->rectOfText("甲");
    ASSERT_TRUE(eight && at);
    EXPECT_NEAR(at->x(), c.columns * eight->width() / 8 + c.points, 1.5);
  }
}

TEST(WebDrawing, TabsOfPreformattedTextStopAtEveryEighthColumn) {
  // The lines cover text short of a stop, text ending exactly on one (8 goes on to 16), text just
  // past one (9 goes to 16), and a tab at the start of a line. The last line has a second tab
  // after a bold element, so columns must be counted from the line's start and not from the start
  // of each text run.
  auto doc = laidOut(
      "<body style=\"margin:0\"><pre style=\"margin:0\">ab\t甲\nabcdefgh\t乙\nabcdefghi\t丙\n\t丁 "
      "<b>x</b>\t戊</pre></body>");
  ASSERT_NE(doc, nullptr);
  auto eight = doc->rectOfText("abcdefgh");
  ASSERT_TRUE(eight);
  const double column = eight->width() / 8;
  for (const auto& [text, columns] : {std::pair{"甲", 8}, {"乙", 16}, {"丙", 16}, {"丁", 8}, {"戊", 16}}) {
    auto r = doc->rectOfText(text);
    ASSERT_TRUE(r) << text;
    EXPECT_NEAR(r->x(), columns * column, 1.5) << text;
  }
}

TEST(WebDrawing, CountersNumberTheBoxesBeforeAndAfterElementsInThePagesOrder) {
  auto doc = laidOut(R"(<html><head><style>
body { counter-reset: chapter; margin: 0 }
h2 { counter-increment: chapter; counter-reset: section; margin: 0 }
h2::before { content: "第" counter(chapter) "章" }
h3 { counter-increment: section; margin: 0 }
h3::before { content: counter(chapter) "." counter(section, upper-roman) }
ol { counter-reset: item; list-style: none; margin: 0 }
li { counter-increment: item }
li::after { content: "[" counters(item, "-") "]" }
.none { display: none }
</style></head><body>
<h2>甲</h2><h3>a</h3><h3 class="none">b</h3><h3>c</h3><h2>乙</h2><h3>d</h3>
<ol><li>x<ol><li>y</li><li>z</li></ol></li><li>w</li></ol></body></html>)");
  ASSERT_NE(doc, nullptr);
  for (const char* text : {"第1章", "1.I", "1.II", "第2章", "2.I", "[1]", "[1-1]", "[1-2]", "[2]"})
    EXPECT_TRUE(doc->rectOfText(text)) << text;
  // The hidden h3 stands between a and c. Had it counted, c would be 1.III instead of 1.II.
  EXPECT_FALSE(doc->rectOfText("1.III")) << "an element not displayed counts nothing";
  EXPECT_LT(doc->rectOfText("第1章")->y(), doc->rectOfText("1.I")->y());
  EXPECT_LT(doc->rectOfText("[1-2]")->y(), doc->rectOfText("[2]")->y());
}

TEST(WebDrawing, OldAttributesOfRulesAndPicturesDrawThemAsABrowserDoes) {
  // The noshade rule sets its top and bottom margins alone; `margin:0` would also clear the side
  // margins that keep it in the middle.
  auto doc = laidOut(R"(<body style="margin:0;font-size:10px;line-height:10px"><div style="height:10px">〇</div>
<hr size="6" style="margin:0"><div style="height:10px">一</div>
<hr size="1" style="margin:0"><div style="height:10px">二</div>
<hr noshade size="10" width="50%" style="margin-top:0;margin-bottom:0"><div style="height:10px">三</div>
<div style="color:#ff0000;height:30px"><img src="p.png" border="3" width="20" height="10"></div></body>)");
  ASSERT_NE(doc, nullptr);
  // A size is the rule's height with its borders; a size of 1 leaves its lower border out.
  auto zero = doc->rectOfText("〇"), one = doc->rectOfText("一"), two = doc->rectOfText("二"),
       three = doc->rectOfText("三");
  ASSERT_TRUE(zero && one && two && three);
  // Differences between words on lines of the same height cancel the offset of the text within its
  // line, leaving the 10-point div plus the rule's height.
  EXPECT_EQ(one->y(), zero->y() + 10 + 6);
  EXPECT_EQ(two->y(), one->y() + 10 + 1);
  EXPECT_EQ(three->y(), two->y() + 10 + 10);
  // One without shade is a grey bar half the page wide, in its middle.
  const cv::Mat m = drawn(*doc, 100);
  // The middle row of the bar: the word's line starts at 10 + 6 + 10 + 1 = 27, its div adds 10,
  // and half of the bar's 10 points makes 42. Half of 375 centred runs from about 94 to 281, so
  // 100 and 187 are inside it and 80 and 290 outside.
  const int bar = int(two->y() - zero->y()) + 10 + 5;
  EXPECT_TRUE(near(m, 187, bar, 128, 128, 128, 20));
  EXPECT_TRUE(near(m, 100, bar, 128, 128, 128, 20));
  EXPECT_TRUE(near(m, 80, bar, 255, 255, 255, 0)) << "left of the middle half";
  EXPECT_TRUE(near(m, 290, bar, 255, 255, 255, 0)) << "right of it";
  // A picture's border of 3 points in its text's colour round its 20 × 10.
  int red = 0;
  for (int y = int(three->y() - zero->y()) + 10; y < 100; ++y)
    for (int x = 0; x < 40; ++x) red += near(m, x, y, 255, 0, 0, 60);
  // The border box is 26 × 16 and the content 20 × 10, so the border covers 416 - 200 = 216
  // pixels. Four fifths of that, 172, must be reddish, which leaves room for softened edges.
  EXPECT_GE(red, (26 * 16 - 20 * 10) * 8 / 10);
}

TEST(WebDrawing, ARuleStandsOnTheSideItsAlignmentSays) {
  struct Case {
    const char* align;
    bool left, middle, right;  // whether the rule is drawn at 20, 187 and 355 points across
  };
  // The rule is 30% of 375, about 112 points wide, so it covers 0 to 112, 131 to 244 or 262 to
  // 375, and each sample falls in one of these. Upper case must work as lower case does, and
  // `middle` leaves the rule centred.
  const Case cases[] = {
      {"left", true, false, false}, {"right", false, false, true},  {"center", false, true, false},
      {"LEFT", true, false, false}, {"middle", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    // The side margins are left unset in the style, as an author's margin there would override the
    // placing that the align attribute gives.
    auto doc = laidOut(std::string(R"(<body style="margin:0"><hr noshade size="10" width="30%" align=")") + c.align +
                       R"(" style="margin-top:0;margin-bottom:0"></body>)");
    ASSERT_NE(doc, nullptr);
    const cv::Mat m = drawn(*doc, 20);
    EXPECT_EQ(near(m, 20, 5, 128, 128, 128, 20), c.left);
    EXPECT_EQ(near(m, 187, 5, 128, 128, 128, 20), c.middle);
    EXPECT_EQ(near(m, 355, 5, 128, 128, 128, 20), c.right);
  }
}

TEST(WebDrawing, AScreenOfInlineElementsNestedDeepCostsWhatItHolds) {
  // Bold runs 150 deep round the whole page, and thousands of short ones inside them, of Chinese
  // and Latin words (whose faces stand a little higher or lower on a line): each run round a screen
  // holds the rest of the page. Among them a run with a background, one with a border and a tall
  // block, which are still painted.
  std::string html = "<body style=\"margin:0;font-size:16px;line-height:20px\">";
  for (int i = 0; i < 150; ++i) html += "<b>词 ";
  // Each pass adds two more bold elements inside the 150 still open, so the page has over 6,000 of
  // them. The odd elements go in halfway, far from both ends, so that they are tested on a screen
  // that starts inside the deep nesting.
  for (int i = 0; i < 3000; ++i) {
    html += "<b>一 <b>two </b>三 </b>";
    if (i == 1500)
      html +=
          "<i style=\"background:#ff0000\">红</i> <i style=\"border:3px solid #0000ff\">蓝</i> <span "
          "style=\"display:inline-block;width:40px;height:900px;background:#00ff00\">绿</span> ";
  }
  for (int i = 0; i < 150; ++i) html += "</b>";
  auto doc = laidOut(html + "</body>");
  ASSERT_NE(doc, nullptr);
  // Makes sure the page is longer than 12 screens of 667 points; on a short page the count of
  // elements drawn would prove nothing.
  ASSERT_GT(doc->height(), 12 * 667);
  auto red = doc->rectOfText("红"), blue = doc->rectOfText("蓝"), green = doc->rectOfText("绿");
  ASSERT_TRUE(red && blue && green);
  // The pixels of the colour in the region (page coordinates, at one pixel a point) of the screen
  // drawn from `top`.
  auto count = [](const cv::Mat& m, double top, kit::Rect r, int red, int green, int blue) {
    int n = 0;
    // Rows are shifted from page to screen by `top` and both axes are clamped to the picture, so a
    // region partly off the screen counts just its visible part and one wholly off it counts 0.
    for (int y = std::max(0, int(r.y() - top)); y < std::min(m.rows, int(r.y() + r.height() - top)); ++y)
      for (int x = std::max(0, int(r.x())); x < std::min(m.cols, int(r.x() + r.width())); ++x)
        n += near(m, x, y, red, green, blue, 40);
    return n;
  };
  // Puts the red run 300 points below the top of the screen, with its neighbours near it.
  const double middle = red->y() - 300;
  for (const double top : {0.0, middle, doc->height() - 667}) {
    SCOPED_TRACE(top);
    // The counter runs on across draws, so the cost of one screen is the difference between
    // readings taken round it on the same thread.
    const uint64_t before = kit::elementsDrawnOnThread();
    const cv::Mat m = drawnFrom(*doc, top, 667);
    // The limit lies below the page's 6,000 or so elements, so a draw that went through them all
    // would fail on any of the three screens.
    EXPECT_LT(kit::elementsDrawnOnThread() - before, 4000u) << "the screen holds some hundreds of elements";
    EXPECT_GT(count(m, top, {0, top, 375, 667}, 0, 0, 0), 1000) << "the screen's words are drawn";
  }
  const cv::Mat m = drawnFrom(*doc, middle, 667);
  // A quarter of the rectangle is enough, since the glyph itself covers part of the background.
  EXPECT_GT(count(m, middle, *red, 255, 0, 0), red->width() * red->height() / 4) << "an inline element's background";
  // The word's rectangle doesn't take in the border, so it is widened by 4 points on each side to
  // cover the 3-point line. The number asked for equals one full horizontal edge, 3 rows of the
  // word's width.
  EXPECT_GT(count(m, middle, {blue->x() - 4, blue->y() - 4, blue->width() + 8, blue->height() + 8}, 0, 0, 255),
            blue->width() * 3)
      << "and another's border";
  // A box that starts a screen above and reaches into it.
  const double below = green->y() + 700;
  // The block is 900 tall and this screen starts about 700 into it, so some 200 points remain at
  // the top. The 40 × 150 region lies within them and must be nine tenths green, which fails if
  // boxes are skipped because they start above the screen.
  EXPECT_GT(count(drawnFrom(*doc, below, 667), below, {green->x(), below, 40, 150}, 0, 255, 0), 40 * 150 * 9 / 10);
}

}  // namespace
