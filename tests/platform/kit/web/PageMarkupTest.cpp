#include <gtest/gtest.h>

#include <string>

#include "kit/web/PageMarkup.h"

namespace {

std::string repeated(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The body of the written-back page.
std::string body(const kit::PageMarkup& m) {
  auto from = m.html.find("<body>"), to = m.html.rfind("</body>");
  if (from == std::string::npos || to == std::string::npos) return m.html;
  return m.html.substr(from + 6, to - from - 6);
}

TEST(PageMarkup, WritesTheParsersTreeBackWithItsRepairsMade) {
  struct Case {
    const char* name;
    std::string html;
    std::string body;
  };
  const Case cases[] = {
      {"misnested formatting", "<b>1<i>2</b>3</i>", "<b>1<i>2</i></b><i>3</i>"},
      {"stray end tags are dropped", "<div>a</span></u></div>", "<div>a</div>"},
      {"a non-void element closing itself opens", "<div/>x", "<div>x</div>"},
      {"unclosed paragraphs and items", "<p>a<p>b<ul><li>c<li>d</ul>", "<p>a</p><p>b</p><ul><li>c</li><li>d</li></ul>"},
      {"text and attributes escaped", "<a href='x?a=1&amp;b=\"2\"'>&lt;&amp;</a>",
       "<a href=\"x?a=1&amp;b=&quot;2&quot;\">&lt;&amp;</a>"},
      {"raw text kept raw", "x<script>if (a < b && c) {}</script>", "x<script>if (a < b && c) {}</script>"},
      {"void elements have no end tag", "a<br>b<img src=p.png>", "a<br>b<img src=\"p.png\">"},
      {"comments are left out", "a<!-- <div> -->b", "ab"},
      {"plain text is shown as preformatted", "<plaintext><b>x", "<pre>&lt;b&gt;x</pre>"},
      {"an anchor without an address round blocks is left out", "<h2><a id=\"x\"/>A</h2>\n<div>B</div>",
       "<h2><a id=\"x\">A</a></h2>\n<div>B</div>"},
      {"a link round blocks is kept", "<a href=x><div>B</div></a>", "<a href=\"x\"><div>B</div></a>"},
  };
  for (const auto& c : cases) {
    auto m = kit::pageMarkup(c.html, 400, 1000);
    EXPECT_EQ(body(m), c.body) << c.name;
    EXPECT_FALSE(m.flattened) << c.name;
    EXPECT_FALSE(m.truncated) << c.name;
  }
}

TEST(PageMarkup, DeepTreesAreFlattenedAndLargeOnesCutOnTheParsersOwnTree) {
  struct Case {
    const char* name;
    std::string html;
    int depth;  // the parser's deepest element
    std::string body;
    bool flattened;
  };
  // html and body are the first two levels: a limit of five keeps three levels of the body.
  const Case cases[] = {
      {"within the limit", "<div><p><b>x</b></p></div>", 5, "<div><p><b>x</b></p></div>", false},
      {"stray end tags do not close", "<b></u><b></u><b></u><b></u>x", 6, "<b><b><b>x</b></b></b>", true},
      {"self-closed divs open", "<div/><div/><div/><div/>x", 6, "<div><div><div>x</div></div></div>", true},
      {"text past the limit stays in order", "<i>1<i>2<i>3<i>4<i>5</i>6", 7, "<i>1<i>2<i>3456</i></i></i>", true},
      {"void elements past the limit stay", "<div><div><div><div>a<br>b", 7, "<div><div><div>a<br>b</div></div></div>",
       true},
      {"scripts past the limit are left out", "<div><div><div><div>a<script>c</script>b", 7,
       "<div><div><div>ab</div></div></div>", true},
  };
  for (const auto& c : cases) {
    auto m = kit::pageMarkup(c.html, 5, 1000);
    EXPECT_EQ(m.depth, c.depth) << c.name;
    EXPECT_EQ(body(m), c.body) << c.name;
    EXPECT_EQ(m.flattened, c.flattened) << c.name;
  }
  // html, head, body, p and the text's eleven words and blanks.
  auto cut = kit::pageMarkup("<p>one two three four five six</p><p>seven</p>", 400, 15);
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(body(cut), "<p>one two three four five six</p>") << "the page is cut before the budget is passed";
  auto words = kit::pageMarkup("<p>one two three four five six</p>", 400, 9);
  EXPECT_TRUE(words.truncated);
  EXPECT_EQ(body(words), "<p>one two three</p>") << "a text is cut at the word the budget ends with";
}

TEST(PageMarkup, HostilePagesStayWithinTheDepthAndKeepTheirText) {
  struct Case {
    const char* name;
    std::string html;
  };
  const Case cases[] = {
      {"stray end tags after formatting", repeated("<b></u>", 100000)},
      {"stray end tags after blocks", repeated("<div></i>", 20000)},
      {"self-closed divs", repeated("<div/>", 20000)},
      {"many self-closed divs", repeated("<div/>", 100000)},
      {"formatting reopened in every block", repeated("<div><b id=a></div>x", 2000)},
      {"blocks inside formatting closed by it", repeated("<b><div></b>", 2000)},
      {"table cells ignoring the end tags", repeated("<div><table><tr><td></div>", 1000)},
      {"unclosed spans", repeated("<span>", 2000)},
      {"svg groups", "<svg>" + repeated("<g>", 2000) + "</svg>"},
  };
  for (const auto& c : cases) {
    auto m = kit::pageMarkup(c.html + "<p>后面</p>", 400, 2000000);
    EXPECT_LE(m.depth, 2 * 400 + 16) << c.name << ": the parser was fed a page too deep for its work";
    // The written-back page reads as the same bounded tree.
    auto again = kit::pageMarkup(m.html, 400, 2000000);
    EXPECT_LE(again.depth, 400 + 1) << c.name;
    EXPECT_NE(m.html.find("后面"), std::string::npos) << c.name << ": the text after the nesting is kept";
  }
}

TEST(PageMarkup, InlineSVGBecomesAPictureWithItsOwnMarkup) {
  auto m = kit::pageMarkup(
      R"(<p>a<svg width="20" height="10" viewBox="0 0 2 1" class="d"><rect x="0" width="1" height="1" fill="red"/><text>Tx &amp; y</text><clipPath id="c"/></svg>b</p>)",
      400, 1000);
  ASSERT_EQ(m.svgs.size(), 1u);
  EXPECT_EQ(body(m), R"(<p>a<img src="inline-svg:0" class="d" width="20" height="10">b</p>)");
  EXPECT_EQ(
      m.svgs[0],
      R"(<svg width="20" height="10" viewBox="0 0 2 1" class="d" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)"
      R"(<rect x="0" width="1" height="1" fill="red"></rect><text>Tx &amp; y</text><clipPath id="c"></clipPath></svg>)");
}

TEST(PageText, DecodesInTheStandardsOrderOfEncodings) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string charset;
    std::string text;
  };
  const std::string gbk = "\xC4\xE3\xBA\xC3";  // 你好
  const Case cases[] = {
      {"UTF-8 by default", "你好", "", "你好"},
      {"the answer's charset", gbk, "GBK", "你好"},
      {"GB2312 read as GB18030", gbk + "\x81\x30\x81\x30", "gb2312", "你好\xC2\x80"},
      {"a meta charset", "<meta charset=\"gbk\">" + gbk, "", "<meta charset=\"gbk\">你好"},
      {"a meta http-equiv", "<meta http-equiv=Content-Type content='text/html; charset=big5'>\xA7\x41", "",
       "<meta http-equiv=Content-Type content='text/html; charset=big5'>你"},
      {"the answer's charset over the meta", "<meta charset=gbk>\xE9", "iso-8859-1", "<meta charset=gbk>é"},
      {"a byte-order mark over the answer's charset", "\xEF\xBB\xBF你", "gbk", "你"},
      {"UTF-16LE by its mark", std::string("\xFF\xFE\x60\x4F\x3C\x00", 6), "", "你<"},
      {"UTF-16BE by its mark", std::string("\xFE\xFF\x4F\x60", 4), "", "你"},
      {"UTF-16 by the answer", std::string("\x60\x4F", 2), "utf-16le", "你"},
      {"a meta cannot declare UTF-16", "<meta charset=utf-16>é", "", "<meta charset=utf-16>é"},
      {"Latin-1 is windows-1252", "\x93q\x94", "latin1", "\xE2\x80\x9Cq\xE2\x80\x9D"},
      {"a NUL is replaced, not an end", std::string("a\0b", 3), "",
       "a\xEF\xBF\xBD"
       "b"},
      {"bytes that do not decode are replaced",
       "a\xFF"
       "b\xC4",
       "gbk",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"},
      {"invalid UTF-8 is replaced",
       "a\xC0\xAF"
       "b",
       "",
       "a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b"},
      {"an unknown label reads UTF-8", "é", "x-no-such", "é"},
  };
  for (const auto& c : cases) EXPECT_EQ(kit::pageText(c.bytes, c.charset), c.text) << c.name;
}

}  // namespace
