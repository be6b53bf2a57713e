/*
 * Checks that the shortcuts in page building do not change what is drawn. Three switches are
 * involved: the index over style sheet selectors, the sharing of styles between elements, and
 * building elements straight from the parser's tree. Each comparison parses the same page with a
 * switch on and off, lays both documents out, and requires equal heights and identical pictures.
 * The switches are set just around the parse and put back to true afterwards, so a test does not
 * alter the ones that follow. A document has to be laid out before it is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"
#include "kit/web/PageElements.h"
#include "kit/web/PageMarkup.h"
#include "kit/web/WebDocument.h"

namespace {

// A manual's page as documentation sites make them: a site-wide sheet of ids, classes (in other
// cases than the page's, several on one element), element names, the universal selector, bare
// pseudo-classes, combinators, ::before and ::after, !important against later rules, shorthands
// with their longhands, @media, attribute selectors, links with and without an address, the
// engine's own list items and style attributes.
const char* const kManual = R"html(<!DOCTYPE html><html><head><title>手册</title><style>
* { box-sizing: content-box }
body { font: 15px/1.4 serif; margin: 6px }
#Header { background: #223344; color: #fff; padding: 4px 8px }
#header h1 { font-size: 20px; margin: 0 }
.NAV a, .nav li { color: #ffcc00 !important; text-decoration: none }
.nav li { display: inline; margin-right: 12px }
div.Section > p:first-child { font-weight: bold; margin-top: 0 }
.section p + p { text-indent: 2em }
.section h2 ~ p { color: #335577 }
.note.warning { border: 2px solid #cc3300; border-left-width: 8px; padding: 6px }
.note { border: 1px dashed #999; background: #ffffee; margin: 10px 0 }
.warning::before { content: "注意："; color: #cc3300; font-weight: bold }
p.tip::after { content: " ✓"; color: #008800 }
:last-child { margin-bottom: 2px }
ul li { list-style-type: square; padding: 2px }
li.Done { text-decoration: line-through; color: #888 }
a[href] { color: #0055aa }
a[href^="http"] { font-style: italic }
td, th { border: 1px solid #aaa; padding: 3px 6px }
table.grid tr:nth-child(2n) td { background: #eef }
pre.code { font-family: monospace; background: #f4f4f4; margin: 8px 0; padding: 4px }
.code span.kw { color: #aa0088; font-weight: bold }
code { color: #883300 }
p { color: #111; margin: 8px 0 }
p { color: #222 }
.Lead { font-size: 18px; color: #000 !important }
@media screen and (max-width: 400px) { .wide { display: none } .narrow { color: #660066 } }
@media print { p { color: #f00 } }
.unused-on-this-page { color: #f0f }
</style></head><body>
<div id="header"><h1>第一章 入门</h1><ul class="nav"><li><a href="#a">目录</a></li><li><a href="ch02.html">下一章</a></li></ul></div>
<div class="section SECTION" id="Intro"><p>本章介绍 Debian 系统的基本用法。</p>
<p class="lead">A paragraph with <a>an anchor without an address</a>, <a href="https://example.org/">an outside link</a> and <code>code</code>.</p>
<h2>安装</h2><p>第二段，紧随标题。</p><p class="tip">Every word counts.</p>
<div class="note warning"><p>不要以 root 身份运行。</p></div><div class="NOTE"><p>Ordinary note.</p></div>
<ul><li>一</li><li class="done">二</li><li>三 <a href="x.html">链接</a></li></ul>
<table class="grid"><tr><th>名称</th><th>值</th></tr><tr><td>a</td><td>1</td></tr><tr><td>b</td><td>2</td></tr></table>
<pre class="code"><span class="kw">if</span> x: print(x)</pre>
<p class="wide">宽屏才有</p><p class="narrow" style="margin-left: 20px; color: #006600">窄屏</p></div>
</body></html>)html";

// Draws onto a canvas that is 375 wide whatever width the document was laid out at, so a wider
// layout is compared only in its left part. The caller must have laid the document out, since the
// height passed in comes from that.
cv::Mat drawnAt(const kit::WebDocument& doc, double height) {
  kit::GraphicsContext canvas({375, height}, true, 1);
  doc.draw(canvas, {0, 0, 375, height});
  return kit::uprightBGRA(*canvas.makeImage());
}

// Parses, lays out and draws a page under the given switches. If parsing fails, the result is an
// empty picture and the height is left as it was, so callers test for an empty picture first.
cv::Mat drawn(const std::string& html, bool indexed, double* height, bool shared = true) {
  kit::setIndexedStyleSheets(indexed);
  kit::setSharedStyles(shared);
  auto doc = kit::WebDocument::parse(html, "http://t.test/ch01.html", nullptr);
  // Restored before the check for a failed parse, so that the early return cannot leave a switch
  // off. Layout and drawing therefore run with both on in each variant.
  kit::setIndexedStyleSheets(true);
  kit::setSharedStyles(true);
  if (!doc) return {};
  *height = doc->layout(375);
  return drawnAt(*doc, *height);
}

// Returns 0 only for identical pictures, and -1 for different sizes, which cv::compare would not
// accept. The count is of channel values, so one pixel that differs in three channels adds 3; the
// callers only compare it with 0.
int differingPixels(const cv::Mat& a, const cv::Mat& b) {
  if (a.size() != b.size()) return -1;
  cv::Mat differs;
  cv::compare(a, b, differs, cv::CMP_NE);
  // countNonZero takes a single channel, so the channels are laid side by side first.
  return cv::countNonZero(differs.reshape(1));
}

TEST(PageElements, TestingOnlyTheIndexedSelectorsStylesPagesAsTestingEveryOne) {
  const std::string pages[] = {
      kManual,
      // The same sheet on a page that carries none of its ids and classes.
      std::string(kManual).replace(std::string(kManual).find("<body>"), std::string::npos,
                                   "<body><p>只有段落。</p><ul><li>一</li></ul><a href=\"x\">链接</a></body></html>"),
  };
  for (const auto& page : pages) {
    double indexedHeight = 0, everyHeight = 0;
    const cv::Mat indexed = drawn(page, true, &indexedHeight), every = drawn(page, false, &everyHeight);
    ASSERT_FALSE(indexed.empty());
    ASSERT_FALSE(every.empty());
    // Keeps two pages that both came out blank from passing as equal.
    EXPECT_GT(indexedHeight, 100);
    EXPECT_EQ(indexedHeight, everyHeight);
    // An assertion that stops the test, because cv::compare throws on pictures of different sizes.
    ASSERT_EQ(indexed.size(), every.size());
    cv::Mat differs;
    cv::compare(indexed, every, differs, cv::CMP_NE);
    EXPECT_EQ(cv::countNonZero(differs.reshape(1)), 0) << "the pages are drawn alike";
  }
}

// Elements that look alike to the sharing of styles and are styled apart: each case is a sheet
// and the elements it styles, on one page. Elements share only the styles worked out from the same
// declarations under parents of the same styles (or under the same parent).
struct CascadeCase {
  const char* name;
  const char* css;
  const char* body;
};
// In the first case, for example, the three paragraphs have the same element name and class, yet
// the parent decides: the id rule makes the first green, the rule with two classes makes the
// second blue, and the third keeps the plain red. A style shared on the strength of the element
// alone would paint two of them wrongly. The other cases set up the same trap through style
// attributes, inherited values, relative lengths, position among siblings and presentational
// attributes.
const CascadeCase kCascadeCases[] = {
    {"specificity under parents of other ids", "p.n { color: #c00 } #g p.n { color: #0a0 } .b p.n { color: #00c }",
     "<div id=\"g\"><p class=\"n\">绿 green</p></div><div class=\"b\"><p class=\"n\">蓝 blue</p></div>"
     "<div><p class=\"n\">红 red</p></div>"},
    {"later rule against !important", ".i { color: #0a0 !important } p.i { color: #c00 } p { color: #00c }",
     "<p class=\"i\">important</p><p>plain</p><p class=\"i\" style=\"color: #c00\">style attribute</p>"},
    {"the style attribute on one of twins", ".t { margin-left: 10px; color: #333 }",
     "<p class=\"t\">one</p><p class=\"t\" style=\"margin-left: 60px; border: 2px solid #c00\">two</p>"
     "<p class=\"t\">three</p>"},
    {"inherit from parents of other styles",
     ".r { color: #c00; font-size: 22px; line-height: 1.8; text-align: right } .k { color: #00c; font-size: 12px }"
     " span { color: inherit; border: 1px solid; border-color: inherit; font-size: inherit; margin-left: 2em }"
     " p { font-size: inherit; margin: 0 0 0 2em }",
     "<div class=\"r\">r <span>大 inherit</span><p>大字 inherit</p></div>"
     "<div class=\"k\">k <span>小 inherit</span><p>小字 inherit</p></div>"},
    {"relative lengths under other font sizes", ".big { font-size: 26px } em { padding: 0 1em; background: #ffd }",
     "<p class=\"big\">x <em>大 em</em></p><p>x <em>小 em</em></p>"},
    {"structural pseudo-classes and combinators",
     "p { margin: 2px } p:first-child { color: #c00 } p + p { text-indent: 3em } p:nth-child(3n) { color: #0a0 }",
     "<div><p>1</p><p>2</p><p>3</p><p>4</p><p>5</p><p>6</p></div>"},
    {"attributes the element kinds read as style", "div, p, td { background: #eef }",
     "<div align=\"center\">center</div><div>left</div><p align=\"right\">right</p><p>left</p>"
     "<font color=\"#c00\" size=\"5\">font</font> <font>font</font>"
     "<table><tr><td width=\"200\" bgcolor=\"#fcc\">wide</td><td>narrow</td></tr></table>"},
    {"children of the engine's own list items",
     "li.a { color: #c00; font-size: 20px } li.b { color: #0a0 } b { border-bottom: 2px solid }",
     "<ul><li class=\"a\"><b>甲 bold</b></li><li class=\"b\"><b>乙 bold</b></li><li><b>丙</b></li></ul>"},
    {"cells and what they hold", "td { padding: 4px } .h td { font-size: 20px } span { color: #00c }",
     "<table><tr class=\"h\"><td><span>head</span></td><td><span>head</span></td></tr>"
     "<tr><td><span>cell</span></td><td><span>cell</span></td></tr></table>"},
    // The engine puts in the rows and tables such cells lack, for each of them.
    {"cells of the sheet without rows or tables",
     ".c { display: table-cell; padding: 6px 30px; border: 1px solid #00c } .r { display: table-row }",
     "<div><b class=\"c\">一</b><u>间</u><b class=\"c\">二</b></div><div><i class=\"r\"><b class=\"c\">三</b></i>"
     "<u>间</u><i class=\"r\"><b class=\"c\">四</b></i></div>"},
    {"floats, positions and displays",
     ".f { float: right; width: 60px } .p { position: absolute; left: 200px } .h { display: none } "
     ".ib { display: inline-block; width: 90px; border: 1px solid }",
     "<p><span class=\"f\">float</span><span class=\"f\">float</span>text <span class=\"ib\">box</span>"
     "<span class=\"ib\">box</span><span class=\"h\">hidden</span></p><p><span class=\"p\">abs</span>x</p>"},
};

std::string cascadePage(const CascadeCase& c) {
  // Starting from a std::string is what lets the chain of + take the table's plain character
  // pointers.
  return std::string("<!DOCTYPE html><html><head><style>") + c.css + "</style></head><body>" + c.body +
         "</body></html>";
}

TEST(PageElements, SharedStylesDrawPagesAsEachElementStyledAlone) {
  std::vector<std::pair<std::string, std::string>> pages;
  for (const auto& c : kCascadeCases) pages.emplace_back(c.name, cascadePage(c));
  pages.emplace_back("the manual", kManual);
  // A span in an italic parent, and one in a paragraph after paragraphs of other styles: the
  // paragraphs' classes count up to the italic parent's (its kind's classes are counted apart).
  std::string before;
  // Page i has i paragraphs ahead of the one under test, with margins of 0 to i - 1 px. The tested
  // paragraph's 9 px matches none of them, so each adds another distinct style before it.
  for (int i = 0; i < 6; ++i) {
    pages.emplace_back("like elements under parents of other kinds " + std::to_string(i),
                       "<em><span>x</span></em>" + before + "<p style='margin:9px'><span>y</span></p>");
    before += "<p style='margin:" + std::to_string(i) + "px'>a</p>";
  }
  for (const auto& [name, page] : pages) {
    double sharedHeight = 0, aloneHeight = 0;
    // Three drawings are made per page: shared on a fresh thread, unshared on this one as the
    // reference, then shared again on this one.
    cv::Mat shared, alone;
    // As the thread's first page too, whatever the pages before it were.
    std::thread first([&, page = page] { shared = drawn(page, true, &sharedHeight, true); });
    // The thread writes the picture and the height through references, so both may be read only
    // after the join.
    first.join();
    alone = drawn(page, true, &aloneHeight, false);
    // Comparing two empty pictures would report no difference, so a page that failed to parse has
    // to be caught here.
    ASSERT_FALSE(shared.empty()) << name;
    EXPECT_EQ(sharedHeight, aloneHeight) << name;
    EXPECT_EQ(differingPixels(shared, alone), 0) << name << ": the page is drawn alike";
    // This thread has already drawn the earlier pages, so a style wrongly carried over from one of
    // them would show up here and not in the fresh thread's picture.
    shared = drawn(page, true, &sharedHeight, true);
    EXPECT_EQ(differingPixels(shared, alone), 0) << name << ": after other pages";
  }
}

TEST(PageElements, SharedStylesKeepWhatTheParentsGiveApart) {
  // The case is found by its name, so renaming it in the table has to be followed here; the
  // assertion below stops the test before the end iterator is used.
  const auto inherit = std::find_if(std::begin(kCascadeCases), std::end(kCascadeCases), [](const CascadeCase& c) {
    return std::string(c.name) == "inherit from parents of other styles";
  });
  ASSERT_NE(inherit, std::end(kCascadeCases));
  const std::string page = cascadePage(*inherit);
  auto doc = kit::WebDocument::parse(page, "http://t.test/", nullptr);
  ASSERT_TRUE(doc);
  doc->layout(375);
  const auto big = doc->rectOfText("大字 inherit"), small = doc->rectOfText("小字 inherit");
  // Both texts must have been found before their rectangles are read.
  ASSERT_TRUE(big && small);
  // The paragraphs inherit 22 px and 12 px. Had they shared one style, the heights would be equal.
  EXPECT_GT(big->height(), small->height() + 6);
  // The left margin of 2em is 44 px in one and 24 px in the other, 20 apart. The larger paragraph
  // also inherits right alignment, which can only move its text further right, so this is a lower
  // bound.
  EXPECT_GE(big->x(), small->x() + 20) << "2em of the larger text";
}

// Laid out past the sheet's @media and back, the page's styles are worked out again from the
// selectors each element kept.
TEST(PageElements, SharedStylesFollowTheMediaAcrossLayouts) {
  // Replacing zero characters inserts the rule just before the end of the sheet, where it comes
  // after the rules already there.
  const std::string page =
      std::string(kManual).replace(std::string(kManual).find("</style>"), 0,
                                   "@media (min-width: 600px) { .section p { color: #c00; margin-top: 30px } }");
  // Indexed by the shared flag: 0 holds the results without sharing, 1 those with it.
  std::vector<std::vector<cv::Mat>> pictures(2);
  std::vector<std::vector<double>> heights(2);
  for (const bool shared : {true, false}) {
    kit::setSharedStyles(shared);
    auto doc = kit::WebDocument::parse(page, "http://t.test/ch01.html", nullptr);
    kit::setSharedStyles(true);
    ASSERT_TRUE(doc);
    // Crosses the 600 px limit upwards and then back, with the same document, so both applying and
    // withdrawing the rules are covered. The sheet's own limit of 400 px is crossed as well, which
    // shows and hides the wide paragraph.
    for (const double width : {375.0, 700.0, 375.0}) {
      heights[shared].push_back(doc->layout(width));
      pictures[shared].push_back(drawnAt(*doc, heights[shared].back()));
    }
  }
  // The manual without the inserted rule, as the measure for the same width.
  auto plain = kit::WebDocument::parse(kManual, "http://t.test/ch01.html", nullptr);
  ASSERT_TRUE(plain);
  // The inserted rule widens the gap between the section's paragraphs from 8 to 30 px, and several
  // such gaps add up to more than 100. Without this check, a rule that was ignored in both
  // variants would still give equal pictures.
  EXPECT_GT(heights[1][1], plain->layout(700) + 100) << "the media's rules apply past 600 points";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(heights[0][i], heights[1][i]) << i;
    EXPECT_EQ(differingPixels(pictures[0][i], pictures[1][i]), 0) << i;
  }
}

// Used to build pages with long runs of unclosed or nested elements; a count of zero or less gives
// an empty string.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Runs of blanks alone and between words, in boxes narrow enough that lines break at them, under
// each white-space handling (underlined, so that blanks are drawn).
std::string blankRuns() {
  // One box per handling, all with the same content, so that a difference can be laid to the
  // handling. The content has blanks at the start, at the end, inside an element of their own, and
  // as tabs and line ends between words.
  std::string html;
  for (const char* handling : {"normal", "nowrap", "pre", "pre-wrap", "pre-line"})
    html += std::string("<div style='width:90px;text-decoration:underline;white-space:") + handling +
            "'>\n  <span>一</span>  \t <b>two</b>\n\n  three \t four\n  <i> </i>  五\t\tsix   seven  \n</div>";
  return html;
}

// The page's elements built from the parser's tree are those the engine reads from the markup
// written back: where they would differ (elements past the depth, an anchor left out between two
// elements the reader parts), the markup is read.
TEST(PageTree, BuiltFromTheParsersTreeDrawsPagesAsTheirMarkupRead) {
  struct Case {
    const char* name;
    std::string html;
    bool direct;  // built from the tree
  };
  // The flag is an expectation in itself and not a measure of success: the pictures have to agree
  // in each row, and false only says that the markup is read for that page.
  const Case cases[] = {
      {"a manual's page", kManual, true},
      {"anchors round blocks",
       "<div><a id='s1'/><h2>标题</h2><p>段落 text</p></div><ul><li>一<a id=x><ul><li>二</ul></a></ul>", true},
      {"texts apart in the tree run together", "<p>一<!--c-->二 three<!-- -->  four<a id=y><div>块</div></a>五</p>",
       true},
      {"line ends opening preformatted text", "<pre>\n\n  code\n</pre><pre>\n\n\nx</pre>y<listing>\n\ny</listing>",
       true},
      {"tables, escapes, scripts, sheets and lengths in ex",
       "<style>.x{color:#c00} .unused{color:#0c0}</style><table border=1> <tr> <td class=x style='padding:1ex "
       "2ex'>&lt;a&gt; "
       "&amp; &nbsp;b</td>\n<td>二</td> </tr> </table><script>var a = '<b>';</script><title>题 &amp; 目</title>",
       true},
      {"inline pictures",
       "<p>a<svg width=20 height=10 style='vertical-align:middle'><rect width=1 height=1/></svg>b</p>", true},
      {"forms", "<form><select><option>1<option>2</select><input value=x><button>按</button></form>后", true},
      {"text alone", "纯文本 only, no tags at all", true},
      {"Chinese only in an attribute", "<p title='说明'>Latin words only</p>", true},
      {"broken markup", "<table><tr><td>一<td><b>二</table></i></div><p <a href=>三<img src=", true},
      {"formatting reopened in every block", repeated("<div><b id=a></div>x", 60), true},
      {"a heading in a heading once the anchor between is left out", "<h1>一<a id=x><h2>二</h2>三</a>四</h1>尾", false},
      {"formulas", "<p>x<math><mi>y</mi><mo>=</mo></math></p>", false},
      {"a table in a paragraph", "<p>a<table><tr><td>b</table>c", false},
      {"stray end tags after formatting", repeated("<b></u>", 1000) + "<p>后面</p>", false},
      {"self-closed divs", repeated("<div/>", 1000) + "<p>后面</p>", false},
      {"tables nested past the limit", repeated("<table><tr><td>1<td>", 12), true},
      {"runs of blanks where blanks collapse and where they are kept", blankRuns(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Pins the route taken. If a page expected to be built from the tree fell back to its markup,
    // the comparison below would set the markup against itself and pass without testing anything.
    EXPECT_EQ(kit::pageMarkup(c.html, 400, 1000000, true).direct, c.direct);
    // Indexed by the switch: 0 is read from the markup, 1 may be built from the tree.
    std::unique_ptr<kit::WebDocument> docs[2];
    for (const bool direct : {false, true}) {
      kit::setDirectPageTrees(direct);
      docs[direct] = kit::WebDocument::parse(c.html, "http://t.test/p.html", nullptr);
      // Put back inside the loop, so the setting does not outlast a single parse.
      kit::setDirectPageTrees(true);
    }
    ASSERT_EQ(bool(docs[0]), bool(docs[1]));
    // Both routes refusing a page counts as agreement, and there is nothing left to lay out or
    // draw.
    if (!docs[0]) continue;
    EXPECT_EQ(docs[1]->title(), docs[0]->title());
    const double height = docs[0]->layout(375);
    // This call also lays the second document out, which the drawing below relies on, so it cannot
    // be dropped along with the check.
    EXPECT_EQ(docs[1]->layout(375), height);
    // Pages with a thousand repeated elements can get very tall, so the canvas stops at 3000. What
    // lies below that is compared only through the total height.
    EXPECT_EQ(differingPixels(drawnAt(*docs[1], std::min(height, 3000.0)), drawnAt(*docs[0], std::min(height, 3000.0))),
              0);
  }
}

}  // namespace
