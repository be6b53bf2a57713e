/*
 * Checks how raw HTML becomes the markup, tree, names and pictures the engine gets, and how page
 * bytes become text. Most tests hand kit::pageMarkup a page, a depth limit and a budget counted in
 * elements, words and blanks, then compare the written-back body with exact markup, or read that
 * markup a second time to measure it. The inline picture tests read the same page twice, with
 * kit::setQuickInlineSVG off and then on, and everything() turns each result into one string so
 * that the two can be compared whole. That switch keeps its value between calls, so it has to be
 * set before each reading. The last test calls kit::pageText alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>

#include "kit/web/PageMarkup.h"

namespace {

// Builds the long inputs, up to 400,000 copies here, so the full size is reserved once instead of
// growing step by step. n must not be negative: the cast to size_t would turn it into a huge
// reservation, although the loop itself would add nothing.
std::string repeated(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The body of the written-back page.
std::string body(const kit::PageMarkup& m) {
  // Takes the first opening tag and the last closing one, so a closing tag quoted inside the body
  // does not end it early. The opening tag has to be exactly "<body>", whose six characters are
  // the 6 skipped below; a body tag with attributes is not found.
  auto from = m.html.find("<body>"), to = m.html.rfind("</body>");
  // Without both tags the whole markup comes back, so a failed comparison shows what was written
  // and substr is not called with npos.
  if (from == std::string::npos || to == std::string::npos) return m.html;
  return m.html.substr(from + 6, to - from - 6);
}

// Each case gives HTML and the body expected after the parser's repairs. In the first, </b>
// arrives while <i> is open: the i is closed inside the b and opened again after it, so "3" stays
// italic but is no longer bold. Text standing directly in a table moves in front of it, and the
// tbody the source left out appears in the result.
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
      // Long runs of text, as the parser reads them, with references and line ends in them.
      {"long text with references", "<p>  a long run of words &amp; then &lt;more&gt; words\r\n and more text  </p>",
       "<p>  a long run of words &amp; then &lt;more&gt; words\n and more text  </p>"},
      {"long text whose characters are the parser's own",
       "<p>a run of words with \xEE\x80\x80"
       "0\xEE\x80\x81 inside</p>",
       "<p>a run of words with \xEE\x80\x80"
       "0\xEE\x80\x81 inside</p>"},
      {"long text in a table goes before it", "<table>a run of text in a table<tr><td>x</td></tr></table>",
       "a run of text in a table<table><tbody><tr><td>x</td></tr></tbody></table>"},
      {"a preformatted block's first line end", "<pre>\nfirst line of the block\n second</pre>",
       "<pre>first line of the block\n second</pre>"},
  };
  for (const auto& c : cases) {
    // A limit of 400 levels and a budget of 1000 are far above what these short pages need. Any
    // difference in the body therefore comes from parsing and writing, which the two flags below
    // confirm.
    auto m = kit::pageMarkup(c.html, 400, 1000);
    EXPECT_EQ(body(m), c.body) << c.name;
    EXPECT_FALSE(m.flattened) << c.name;
    EXPECT_FALSE(m.truncated) << c.name;
  }
}

// Two limits are checked here: the table is about depth, the calls after it about the budget.
// Flattening moves content up to the deepest level kept, in its order, while cutting ends the page
// and adds a notice.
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
    // With a limit of 5, html and body take two levels and three remain. The nested <i> case has
    // five of them, so the parser's depth is 2 + 5 = 7; the third <i> is the last one kept, and
    // the texts 4, 5 and 6 join its own 3 as "3456". The first case is exactly 5 deep and must
    // come through unflattened.
    auto m = kit::pageMarkup(c.html, 5, 1000);
    // The depth reported is that of the parser's tree before flattening, which is why it may
    // exceed the limit of 5 passed in.
    EXPECT_EQ(m.depth, c.depth) << c.name;
    EXPECT_EQ(body(m), c.body) << c.name;
    EXPECT_EQ(m.flattened, c.flattened) << c.name;
  }
  // html, head, body, p and the text's eleven words and blanks; a cut page ends with the notice.
  const std::string notice = "</lq-cut>";
  // Four elements and eleven words and blanks make 15, so the first paragraph uses up the budget
  // exactly and the second finds no room.
  auto cut = kit::pageMarkup("<p>one two three four five six</p><p>seven</p>", 400, 15);
  EXPECT_TRUE(cut.truncated);
  const std::string cutBody = body(cut);
  // The notice is an element of its own after the kept content, so everything before its opening
  // tag is what survived the cut.
  EXPECT_EQ(cutBody.substr(0, cutBody.find("<lq-cut")), "<p>one two three four five six</p>")
      << "the page is cut before the budget is passed";
  EXPECT_TRUE(cutBody.ends_with(std::string(kit::kPageCutNotice) + notice)) << cutBody;
  // Nine less the four elements leaves five for text: "one", a blank, "two", a blank and "three".
  // The cut falls inside the paragraph, which must still be closed properly.
  auto words = kit::pageMarkup("<p>one two three four five six</p>", 400, 9);
  EXPECT_TRUE(words.truncated);
  const std::string wordsBody = body(words);
  EXPECT_EQ(wordsBody.substr(0, wordsBody.find("<lq-cut")), "<p>one two three</p>")
      << "a text is cut at the word the budget ends with";
  EXPECT_TRUE(wordsBody.ends_with(std::string(kit::kPageCutNotice) + notice));
}

// Repeats short fragments that open elements without really closing them, so that the nesting
// grows with the length of the input. A stray </u>, for instance, does not close a <b>, and
// 100,000 repeats would nest as many elements.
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
    // The paragraph added at the end marks the text after the nesting. The budget of 2,000,000 is
    // generous, so that the depth limit is what these pages run into.
    auto m = kit::pageMarkup(c.html + "<p>后面</p>", 400, 2000000);
    // Depth is measured on the tree the parser built, so this bound of 816 shows that the nesting
    // was held back before or during parsing. Flattening the finished tree would not be enough:
    // 100,000 self-closed divs would report 100,002 levels with html and body.
    EXPECT_LE(m.depth, 2 * 400 + 16) << c.name << ": the parser was fed a page too deep for its work";
    // The written-back page reads as the same bounded tree.
    auto again = kit::pageMarkup(m.html, 400, 2000000);
    // Reading the output again measures the markup that was written, which has to keep to the
    // limit itself, give or take one level. Without this, a flattened page could nest again when
    // the next parser reads it.
    EXPECT_LE(again.depth, 400 + 1) << c.name;
    EXPECT_NE(m.html.find("后面"), std::string::npos) << c.name << ": the text after the nesting is kept";
  }
}

// The parser's memory past its blocks comes from malloc; the tree is whole and given back alike.
TEST(PageMarkup, APageWhoseTreeOutgrowsTheParsersBlocksIsReadWhole) {
  // The 400,000 <br> elements are siblings, so the tree is large but shallow and the depth limit
  // plays no part. The budget is well above their number, so a missing element would mean that the
  // tree was not read whole.
  auto m = kit::pageMarkup("<p>" + repeated("<br>", 400000) + "end</p>", 400, 2000000);
  EXPECT_EQ(body(m), "<p>" + repeated("<br>", 400000) + "end</p>");
}

TEST(PageMarkup, InlineSVGBecomesAPictureWithItsOwnMarkup) {
  auto m = kit::pageMarkup(
      R"(<p>a<svg width="20" height="10" viewBox="0 0 2 1" class="d"><rect x="0" width="1" height="1" fill="red"/><text>Tx &amp; y</text><clipPath id="c"/></svg>b</p>)",
      400, 1000);
  // An assertion that stops the test, since svgs[0] is read below and would be out of range in an
  // empty list.
  ASSERT_EQ(m.svgs.size(), 1u);
  // The picture's place in the page is taken by an img whose src ends in the picture's index in
  // svgs, here 0. Class, width and height go along so that page styles and layout still apply to
  // it; the viewBox stays with the picture.
  EXPECT_EQ(body(m), R"(<p>a<img src="inline-svg:0" class="d" width="20" height="10">b</p>)");
  // The picture has to stand alone as an SVG document, so the namespace declarations that HTML
  // lets a page leave out are added. Self-closed elements are written with end tags, and the
  // capital P of clipPath must survive, since SVG names are case-sensitive.
  EXPECT_EQ(
      m.svgs[0],
      R"(<svg width="20" height="10" viewBox="0 0 2 1" class="d" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)"
      R"(<rect x="0" width="1" height="1" fill="red"></rect><text>Tx &amp; y</text><clipPath id="c"></clipPath></svg>)");
}

// Everything the page's markup gives the engine, as one text.
std::string everything(const kit::PageMarkup& m) {
  // Joining every part into one string lets a single comparison cover them all, and a failure
  // prints both readings in full. A field added to PageMarkup has to be added here too, or a
  // difference in it goes unnoticed.
  std::string all = m.html + "|direct " + std::to_string(m.direct) + "|depth " + std::to_string(m.depth) +
                    "|flattened " + std::to_string(m.flattened) + "|truncated " + std::to_string(m.truncated);
  for (const auto& svg : m.svgs) all += "|svg " + svg;
  for (const auto& node : m.tree) {
    all += "|" + std::to_string(int(node.kind)) + " " + node.value;
    for (const auto& [name, value] : node.attributes) all += " " + name + "=" + value;
  }
  // The names pass through an ordered set first, so two readings that found the same names in a
  // different order still give the same text.
  for (const auto* names : {&m.names.tags, &m.names.classes, &m.names.ids})
    for (const auto& name : std::set<std::string>(names->begin(), names->end())) all += "|name " + name;
  return all;
}

// Inline pictures read before the HTML parser give the engine what the parser's reading gives it,
// whatever the markup (where this reading would differ, the parser reads them).
TEST(PageMarkup, InlineSVGReadBeforeTheParserIsWhatTheParserReads) {
  // Mixes the ways an attribute may be written: double quotes, single quotes, no quotes, a blank
  // before the closing bracket and a self-closed element. The cases below place it in different
  // surroundings.
  const std::string diagram =
      R"(<svg class="d" viewBox="0 0 9 9"><path d="M1,2L3,4" style='fill:none'/><text x=3 y="4" text-anchor=middle>)"
      R"(SELECT</text><circle cx="6" r='3' ></circle></svg>)";
  struct Case {
    const char* name;
    std::string html;
  };
  const Case cases[] = {
      {"a diagram in a paragraph", "<p>a" + diagram + "b</p>" + diagram},
      {"names and attributes in any case",
       R"(<svg><LinearGradient GradientUnits="x" id=g></LinearGradient><clippath clipPathUnits=u/><RECT VIEWBOX="1" )"
       R"(preserveaspectratio="none" viewBox="2"/><feGaussianBlur stddeviation=2 /></svg>)"},
      {"namespaced attributes", R"(<svg xmlns:xlink="http://www.w3.org/1999/xlink"><use xlink:href="#a" xml:space=)"
                                R"("preserve" foo:bar="1"/><a href="x.html"><text>t</text></a></svg>)"},
      {"duplicate and empty attributes", R"(<svg><rect x="1" X="2" x='3' hidden width></rect></svg>)"},
      {"references and escapes",
       R"(<svg><text a="&quot;&amp;&lt;&gt;&apos; 'q' <>">1 &lt; 2 &amp;&amp; "3" &gt; 'x' &apos;</text></svg>)"},
      {"other references", "<svg><text>a&nbsp;b &copy c & d &#x41;&#65;</text></svg>"},
      {"line ends, tabs and controls",
       "<svg>\r\n<text\r\nx=\"1\r\n2\r3\">a\tb\r\nc\rd\x0C"
       "e\x01</text></svg>"},
      {"non-Latin text", "<svg><text>选择 é \xEF\xB7\x90 \xC2\x85 \xF0\x9F\x98\x80</text></svg>"},
      {"text read as HTML", "<svg><title>a <b>b</b></title><desc>d</desc><title>t</title></svg>"},
      {"foreign objects", "<svg><foreignObject><p>x</p></foreignObject></svg>"},
      {"tags ending the picture", "<svg><g><p>para</p></g></svg><svg><font color=red>f</font></svg><svg><br></svg>"},
      {"style and script", "<svg><style>a>b{fill:red}</style><script>if (a<b) x()</script></svg>"},
      {"comments and sections", "<svg><!-- c --><g><![CDATA[x<y]]></g><?pi?></svg>"},
      {"nested and misnested", "<svg><svg><g></svg></g></svg><svg><g></svg><svg><g><h></g></h></svg>"},
      {"end tags in another case or with blanks",
       "<svg><G></g ></SVG >after<svg><g></g ></svg>b<svg><text></TEXT></svg>c<svg><g></g></svg >d"},
      {"a picture never ended", "<svg><g>"},
      {"an end tag with attributes", "<svg><g></g x=1></svg>"},
      {"a lone less-than", "<svg><text>a < b</text></svg>"},
      {"in a comment, a script and an attribute",
       "<!-- " + diagram + " --><script>var s='" + diagram + "';</script><p title='" + diagram + "'>x</p>"},
      {"in a select, a table and a template", "<select>" + diagram + "</select><table><tr>" + diagram +
                                                  "<td>c</td></tr></table><template>" + diagram + "</template>"},
      {"in mathematics", "<math>" + diagram + "</math>"},
      {"self-closed", "<svg/><svg width=2/>x"},
      {"before a frameset", "<svg><text>t</text></svg><frameset></frameset>"},
      {"deep in the page",
       repeated("<div>", 40) + diagram + "<svg>" + repeated("<g>", 30) + repeated("</g>", 30) + "</svg>"},
  };
  // Each case is compared six times: with and without the tree, and under three pairs of limits.
  // The limit of 20 makes deep pages flatten, and the budget of 12 cuts pages short, so both
  // readings must also count levels and budget alike.
  for (const auto& c : cases)
    for (const bool tree : {false, true})
      for (const auto& [limit, budget] : {std::pair<int, size_t>{400, 100000}, {20, 100000}, {400, 12}}) {
        // The parser's reading comes first as the reference. The switch outlives the call, so each
        // pass sets it before both readings and leaves it on at the end.
        kit::setQuickInlineSVG(false);
        const auto parser = kit::pageMarkup(c.html, limit, budget, tree);
        kit::setQuickInlineSVG(true);
        const auto quick = kit::pageMarkup(c.html, limit, budget, tree);
        EXPECT_EQ(everything(quick), everything(parser))
            << c.name << (tree ? " (tree)" : "") << " limit " << limit << " budget " << budget;
      }
}

// The same on pages made of pieces of pictures and of what can end them or stand round them.
TEST(PageMarkup, InlineSVGReadBeforeTheParserIsWhatTheParserReadsOnMixedPages) {
  const char* pieces[] = {"<svg>",
                          "</svg>",
                          "<svg viewbox='0 0 1 1' width=3>",
                          "<g>",
                          "</g>",
                          "<G X=1 x=2>",
                          "</G>",
                          "<text x=\"1\">",
                          "</text>",
                          "<path d=\"M1\"/>",
                          "<title>",
                          "</title>",
                          "&amp;",
                          "&nbsp;",
                          "&",
                          "<",
                          ">",
                          "\"",
                          "'",
                          "a b",
                          " ",
                          "\r\n",
                          "<!--",
                          "-->",
                          "<![CDATA[",
                          "]]>",
                          "<p>",
                          "<b>",
                          "</b>",
                          "<select>",
                          "<table>",
                          "<td>",
                          "<math>",
                          "<template>",
                          "</template>",
                          "<script>",
                          "</script>",
                          "<style>",
                          "<foreignObject>",
                          "<frameset>",
                          "<a href=x>",
                          "</a>"};
  // A fixed seed gives the same 300 pages on each run, so a failure can be repeated. Changing the
  // seed, the pieces or their order changes the pages tested.
  uint32_t seed = 12345;
  auto next = [&seed] {
    // The product wraps at 32 bits, which is well defined for unsigned numbers. The upper half is
    // returned because the low bits of such a generator repeat quickly: the lowest one simply
    // alternates.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 300; ++round) {
    std::string html;
    // The number of pieces is drawn once per page, before the pieces themselves, and lies between
    // 2 and 25. The first draw is 54236, so the first page has 2 + 54236 % 24 = 22 pieces.
    for (size_t k = 0, n = 2 + next() % 24; k < n; ++k) html += pieces[next() % std::size(pieces)];
    for (const bool tree : {false, true}) {
      kit::setQuickInlineSVG(false);
      const auto parser = kit::pageMarkup(html, 400, 100000, tree);
      kit::setQuickInlineSVG(true);
      const auto quick = kit::pageMarkup(html, 400, 100000, tree);
      // These pages have no names, so the message carries the page itself, which is what is needed
      // to turn a failure into a named case above.
      EXPECT_EQ(everything(quick), everything(parser)) << html << (tree ? " (tree)" : "");
    }
  }
}

// The order checked is byte-order mark, the answer's charset, a meta element, then UTF-8. A mark
// is removed from the text, while a meta element stays as written even when another encoding was
// used.
TEST(PageText, DecodesInTheStandardsOrderOfEncodings) {
  struct Case {
    const char* name;
    // A std::string, because some cases hold NUL bytes and are built with an explicit length; a
    // plain literal would end at the first NUL.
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
      {"a single-byte page's NUL and undefined byte are replaced", std::string("a\0\x81\xE9", 4), "windows-1252",
       "a\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9"},
      {"KOI8-R", "\xD0\xD2\xC9", "koi8-r", "при"},
      {"ISO-8859-5", "\xDF\xE0\xD8", "iso-8859-5", "при"},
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
  // Bytes that cannot be decoded become U+FFFD and reading goes on after them: the two bytes C0 AF
  // give two such characters, and the "b" behind them is kept.
  for (const auto& c : cases) EXPECT_EQ(kit::pageText(c.bytes, c.charset), c.text) << c.name;
}

}  // namespace
