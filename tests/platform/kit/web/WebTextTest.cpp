#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/web/PageMarkup.h"
#include "kit/web/WebDocument.h"

namespace {

std::unique_ptr<kit::WebDocument> laidOut(const std::string& body, double width = 375) {
  auto doc =
      kit::WebDocument::parse("<html><body style=\"margin:0\">" + body + "</body></html>", "http://t.test/", nullptr);
  if (doc) doc->layout(width);
  return doc;
}

// The width the page gives a text of its own element.
double widthOf(const std::string& style, const std::string& text) {
  auto doc = laidOut("<span style=\"display:inline-block;" + style + "\">" + text + "</span>");
  auto r = doc ? doc->rectOfText(text) : std::nullopt;
  return r ? r->width() : -1;
}

TEST(WebText, GenericFamiliesTakeTheirKindOfFace) {
  struct Case {
    const char* family;
    bool fixedPitch;
  };
  for (const Case& c :
       {Case{"monospace", true}, Case{"'Courier New', Menlo, monospace", true}, Case{"sans-serif", false},
        Case{"Georgia, \"Times New Roman\", serif", false}, Case{"NoSuchFace", false}}) {
    const std::string style = std::string("font-size:20px;font-family:") + c.family;
    const double narrow = widthOf(style, "iiiiiiii"), wide = widthOf(style, "MMMMMMMM");
    ASSERT_GT(narrow, 0) << c.family;
    if (c.fixedPitch)
      EXPECT_DOUBLE_EQ(narrow, wide) << c.family << ": every letter as wide as the next";
    else
      EXPECT_LT(narrow * 2, wide) << c.family;
  }
  EXPECT_NE(widthOf("font-family:serif", "Hamburgefonstiv"), widthOf("font-family:sans-serif", "Hamburgefonstiv"))
      << "serif and sans-serif are different faces";
  EXPECT_GT(widthOf("font-family:monospace", "代码"), 0) << "Chinese in a Latin face's list still draws";
}

TEST(WebText, AChinesePagesGenericFamiliesAreItsCJKFaces) {
  // As a browser takes the generic families for the page's language: on a page with Chinese, Latin
  // words in sans-serif and serif are drawn with the CJK face's Latin letters; monospace and the
  // families a page names stay as they are.
  struct Case {
    const char* family;
    const char* onChinesePage;
    const char* onLatinPage;
  };
  auto width = [](const std::string& page, const std::string& family) {
    auto doc = laidOut(page + "<span style=\"display:inline-block;font-size:20px;font-family:" + family +
                       "\">Hamburgefonstiv</span>");
    auto r = doc ? doc->rectOfText("Hamburgefonstiv") : std::nullopt;
    return r ? r->width() : -1;
  };
  for (const Case& c : {Case{"sans-serif", "'Noto Sans CJK SC'", "'DejaVu Sans'"},
                        Case{"serif", "'Noto Serif CJK SC'", "'DejaVu Serif'"},
                        Case{"monospace", "'DejaVu Sans Mono'", "'DejaVu Sans Mono'"},
                        Case{"'DejaVu Serif', serif", "'DejaVu Serif'", "'DejaVu Serif'"}}) {
    const double chinese = width("<p>美甲</p>", c.family), latin = width("<p>Nail art</p>", c.family);
    ASSERT_GT(chinese, 0) << c.family;
    EXPECT_DOUBLE_EQ(chinese, width("<p>美甲</p>", c.onChinesePage)) << c.family;
    EXPECT_DOUBLE_EQ(latin, width("<p>Nail art</p>", c.onLatinPage)) << c.family;
  }
  EXPECT_LT(width("<p>美甲</p>", "sans-serif"), width("<p>Nail art</p>", "sans-serif"))
      << "the CJK face's Latin letters are narrower";
}

TEST(WebText, TextOfTheMonospaceFamilyAloneTakesThirteenPixelsForSixteen) {
  // As in a browser: code at the default size is 13 pixels; a size set in pixels above it, or a
  // family list of its own, keeps the size; leaving the family inside gives the size back. A size
  // keyword, set there or above, takes the monospace family's own size for it ("large" is 16).
  struct Case {
    const char* body;
    const char* as;  // the style that draws "mmmm" as wide
  };
  const Case cases[] = {
      {"<code>mmmm</code>", "font-family:'DejaVu Sans Mono';font-size:13px"},
      {"<pre><code>mmmm</code></pre>", "font-family:'DejaVu Sans Mono';font-size:13px"},
      {"<p style=\"font-size:2em\"><tt>mmmm</tt></p>", "font-family:'DejaVu Sans Mono';font-size:26px"},
      {"<div style=\"font-size:20px\"><code>mmmm</code></div>", "font-family:'DejaVu Sans Mono';font-size:20px"},
      {"<code style=\"font-family:Menlo, monospace\">mmmm</code>", "font-family:'DejaVu Sans Mono';font-size:16px"},
      {"<pre><span style=\"font-family:sans-serif\">mmmm</span></pre>", "font-family:sans-serif;font-size:16px"},
      {"<pre><span style=\"font-size:large\">mmmm</span></pre>", "font-family:'DejaVu Sans Mono';font-size:16px"},
      {"<pre style=\"font-size:x-large\">mmmm</pre>", "font-family:'DejaVu Sans Mono';font-size:20px"},
      {"<pre><span style=\"font-size:small\">mmmm</span></pre>", "font-family:'DejaVu Sans Mono';font-size:12px"},
      {"<div style=\"font-size:large\"><code>mmmm</code></div>", "font-family:'DejaVu Sans Mono';font-size:16px"},
      {"<div style=\"font-size:large\"><code><b "
       "style=\"font-family:sans-serif;font-weight:normal\">mmmm</b></code></div>",
       "font-family:sans-serif;font-size:18px"},
  };
  // Its blanks too: "a b" is three letters wide.
  auto spaced = laidOut("<pre>a b</pre>");
  auto b = spaced ? spaced->rectOfText("b") : std::nullopt;
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->x(), 2 * widthOf("font-family:'DejaVu Sans Mono';font-size:13px", "m"), 1);
  for (const auto& c : cases) {
    auto doc = laidOut(c.body);
    auto r = doc ? doc->rectOfText("mmmm") : std::nullopt;
    ASSERT_TRUE(r) << c.body;
    EXPECT_NEAR(r->width(), widthOf(c.as, "mmmm"), 1) << c.body;
  }
  // Its lines and margins follow its size.
  auto doc = laidOut("<pre style=\"line-height:1.5\">a\nb</pre><p style=\"margin:0\">after</p>");
  ASSERT_NE(doc, nullptr);
  auto after = doc->rectOfText("after");
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->y(), 13 + 2 * 19.5 + 13, 2);
}

TEST(WebText, LatinPunctuationInChineseTextTakesTheLatinFace) {
  struct Case {
    const char* mark;
    bool fullWidth;
  };
  const double base = widthOf("font-size:20px", "一一");
  ASSERT_NEAR(base, 40, 1);
  for (const Case& c : {Case{"’", false}, Case{"·", false}, Case{"“", false}, Case{"'", false}, Case{"。", true},
                        Case{"，", true}, Case{"（", true}}) {
    const double mark = widthOf("font-size:20px", std::string("一") + c.mark + "一") - base;
    if (c.fullWidth)
      EXPECT_NEAR(mark, 20, 1) << c.mark;
    else
      EXPECT_LT(mark, 15) << c.mark << " is drawn narrow, not full-width";
  }
}

TEST(WebText, ClosingMarksNeverStartALineAndOpeningMarksNeverEndOne) {
  // Four characters of 20 points fit a line of 80: where the line breaks shows in where "五" lands.
  struct Case {
    const char* text;
    double fiveAt;
  };
  for (const Case& c : {Case{"一二三四五六", 0}, Case{"一二三四。五六", 40}, Case{"一二三四，五六", 40},
                        Case{"一二三四）五六", 40}, Case{"一二三（四五", 40}, Case{"一二三「四五", 40}}) {
    auto doc = laidOut(std::string("<div style=\"width:80px;font-size:20px\">") + c.text + "</div>");
    ASSERT_NE(doc, nullptr);
    auto one = doc->rectOfText("一"), five = doc->rectOfText("五");
    ASSERT_TRUE(one && five) << c.text;
    EXPECT_GT(five->y(), one->y()) << c.text << ": 五 is on the second line";
    EXPECT_NEAR(five->x(), c.fiveAt, 1) << c.text;
  }
  // Latin text breaks at its blanks and after a hyphen inside a word, never before one.
  struct Latin {
    const char* text;
    const char* second;  // the text starting the second line
  };
  for (const Latin& c : {Latin{"nails polish", "polish"}, Latin{"nail-polish", "polish"}, Latin{"nails -5", "-5"},
                         Latin{"nailpolish-5", ""}}) {
    auto doc = laidOut(std::string("<div style=\"width:60px;font-size:20px\">") + c.text + "</div>");
    ASSERT_NE(doc, nullptr);
    if (!*c.second) {
      EXPECT_TRUE(doc->rectOfText(c.text)) << c.text << " stays one word";
      continue;
    }
    auto second = doc->rectOfText(c.second);
    ASSERT_TRUE(second) << c.text;
    EXPECT_GT(second->y(), 0) << c.text;
    EXPECT_DOUBLE_EQ(second->x(), 0) << c.text;
  }
}

TEST(WebText, LatinWordsInChineseTextBreakAsLatinTextDoes) {
  // A run of Latin letters in Chinese text breaks only where Latin text would: not after the
  // slashes of a list or an address, which stay one word wider than their box (three lines of
  // 20 points with the Chinese before and after them); after a hyphen between letters it may.
  struct Case {
    const char* word;
    bool whole;  // whether the word stays on one line
  };
  for (const Case& c : {Case{"Tandy/Herc/CGA/EGA", true}, Case{"http://t.test/a/b", true}, Case{"x86/amd64", true},
                        Case{"well-known-nail", false}}) {
    auto doc = laidOut(std::string("<div style=\"width:60px;font-size:20px;line-height:20px\">显卡<span>") + c.word +
                       "</span>声音</div>");
    ASSERT_NE(doc, nullptr);
    if (c.whole) {
      auto word = doc->rectOfText(c.word);
      ASSERT_TRUE(word) << c.word << " is one word";
      EXPECT_GT(word->width(), 60) << c.word;
      EXPECT_LT(doc->height(), 4 * 20) << c.word;
    } else {
      EXPECT_GE(doc->height(), 4 * 20) << c.word << " breaks";
    }
  }
}

TEST(WebText, NormalLinesAreAsHighAsTheTextsFaceNeeds) {
  // Latin pages take the Latin face's height (about 1.16 em); pages with Chinese the CJK face's,
  // except in monospace, whose first face is a Latin one there too. The height of the last line
  // (from its word "art" down).
  struct Case {
    const char* text;
    const char* family;
    double low, high;
  };
  const char* chineseAbove = "<span style=\"font-family:sans-serif\">美甲</span><br>Nail art";
  for (const Case& c : {Case{"Nail art", "sans-serif", 1.1, 1.25}, Case{"美甲 Nail art", "sans-serif", 1.35, 1.55},
                        Case{"美甲 Nail art", "serif", 1.35, 1.55}, Case{"Nail art", "monospace", 1.1, 1.25},
                        Case{chineseAbove, "monospace", 1.1, 1.25}, Case{chineseAbove, "'DejaVu Sans Mono'", 1.1, 1.25},
                        Case{chineseAbove, "sans-serif", 1.35, 1.55}}) {
    auto doc = laidOut(std::string("<div style=\"font-size:20px;font-family:") + c.family + "\">" + c.text + "</div>");
    ASSERT_NE(doc, nullptr);
    auto last = doc->rectOfText("art");
    ASSERT_TRUE(last) << c.text;
    EXPECT_GE(doc->height() - last->y(), 20 * c.low) << c.text << " in " << c.family;
    EXPECT_LE(doc->height() - last->y(), 20 * c.high) << c.text << " in " << c.family;
  }
}

TEST(WebText, BlanksCollapseInTextAndKeepTheirWidthInPreformattedText) {
  auto xOf = [](const std::string& body, const std::string& text) {
    auto doc = laidOut(body);
    auto r = doc ? doc->rectOfText(text) : std::nullopt;
    return r ? r->x() : -1.0;
  };
  const double one = xOf("<pre>a b</pre>", "b") / 2;  // one character of the monospace face
  ASSERT_GT(one, 0);
  EXPECT_NEAR(xOf("<pre>a    b</pre>", "b"), 5 * one, 1) << "four kept spaces";
  EXPECT_NEAR(xOf("<pre>a \t b</pre>", "b"), 9 * one, 1) << "a tab reaches the next of the stops every 8 columns";
  EXPECT_NEAR(xOf("<pre>a\n  b</pre>", "b"), 2 * one, 1) << "a kept line end starts a new line";
  EXPECT_DOUBLE_EQ(xOf("<p style=\"margin:0\">a  \n   b</p>", "b"), xOf("<p style=\"margin:0\">a b</p>", "b"))
      << "blanks in text are one space";
  EXPECT_DOUBLE_EQ(xOf("<p style=\"margin:0\">一  二</p>", "二"), xOf("<p style=\"margin:0\">一 二</p>", "二"));
}

TEST(WebText, PreformattedTextLosesOnlyTheLineEndItOpensWith) {
  struct Case {
    const char* body;
    int lines;  // above the word
  };
  const Case cases[] = {
      {"<pre>x</pre>", 0},          {"<pre>\nx</pre>", 0},          {"<pre>\n\nx</pre>", 1},
      {"<pre>\n\n\nx</pre>", 2},    {"<pre>\r\n\r\nx</pre>", 1},    {"<listing>\n\nx</listing>", 1},
      {"<pre><b>\nx</b></pre>", 1}, {"<pre>\n<b>\nx</b></pre>", 1},
  };
  auto top = [](const std::string& body) {
    const auto at = body.find('>') + 1;
    auto doc = laidOut(body.substr(0, at - 1) + " style=\"margin:0;line-height:20px\">" + body.substr(at));
    auto r = doc ? doc->rectOfText("x") : std::nullopt;
    return r ? r->y() : -1.0;
  };
  const double first = top("<pre>x</pre>");
  ASSERT_GE(first, 0);
  // Built from the parser's tree and read from the markup written back alike.
  for (const bool direct : {true, false}) {
    kit::setDirectPageTrees(direct);
    for (const auto& c : cases)
      EXPECT_DOUBLE_EQ(top(c.body), first + 20 * c.lines) << c.body << (direct ? " from the tree" : " from the markup");
    kit::setDirectPageTrees(true);
  }
}

TEST(WebText, ALineBreaksBetweenElementsOnlyWhereTheTextAllows) {
  // The last word of a line does not fit: the element after it starts the next line alone only
  // where a line may break between them.
  struct Case {
    const char* body;
    const char* element;  // the text of the element after the word
    bool alone;           // at the start of the next line
  };
  const Case cases[] = {
      {"aaa bbbbb<a href='#x'>¶</a>", "¶", false},         // a heading's anchor stays with its word
      {"aaa <i>bbbbb</i><a href='#x'>¶</a>", "¶", false},  // after an element too
      {"aaa bbbbb <a href='#x'>¶</a>", "¶", true},         // a blank between
      {"aaa bbb-<a href='#x'>ccccc</a>", "ccccc", true},   // after a hyphen
      {"一二三四五<a href='#x'>六</a>", "六", true},       // between Chinese characters
  };
  for (const auto& c : cases) {
    auto doc = laidOut(std::string("<div style=\"width:115px;font-size:20px;line-height:20px\">") + c.body + "</div>");
    auto r = doc ? doc->rectOfText(c.element) : std::nullopt;
    ASSERT_TRUE(r) << c.body;
    EXPECT_GT(r->y(), 10) << c.body << ": on the second line";
    EXPECT_EQ(r->x() == 0, c.alone) << c.body;
  }
}

}  // namespace
