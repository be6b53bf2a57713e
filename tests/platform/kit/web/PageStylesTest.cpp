/*
 * Checks what is done to style sheets before the engine sees them: decoding their bytes, dropping
 * rules the page cannot match, answering media queries and rewriting ex lengths. Filtering depends
 * on a kit::PageNames, filled by hand in some tests and by kit::pageMarkup in the one that reads a
 * whole page. Media queries are tested both directly and through kit::styleSheetForPage, which
 * applies the same answers to @media blocks and @import rules. The expected sheets are compared
 * character for character, so blanks that survive filtering count too.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/web/PageMarkup.h"
#include "kit/web/PageStyles.h"

namespace {

TEST(PageStyles, LeavesOutOnlySelectorsThatNeedANameThePageLacks) {
  kit::PageNames names;
  // Capitals and doubled blanks are deliberate: the class attribute has to be split into "note"
  // and "wide", and names must match selectors in any case.
  names.add("DIV", " Note  wide ", "Top");
  names.add("p", "", "");
  struct Case {
    const char* name;
    const char* css;
    const char* kept;
  };
  const Case cases[] = {
      {"names the page has, in any case", "div.note>P{a:1}#top .WIDE{b:2}", "div.note>P{a:1}#top .WIDE{b:2}"},
      {"a missing element name, class or id", "span{a:1}.gone{b:2}#gone p{c:3}p{d:4}", "p{d:4}"},
      {"a list keeps the selectors that may match", "span, p.note ,div:hover,.x{a:1}", " p.note ,div:hover{a:1}"},
      {"what brackets hold is not read", "p:not(.gone),div[class~=gone],a[href]{a:1}",
       "p:not(.gone),div[class~=gone]{a:1}"},
      {"escapes and namespaces keep the selector", ".a\\:b{a:1}svg|rect{b:2}*{c:3}", ".a\\:b{a:1}svg|rect{b:2}*{c:3}"},
      {"commas and braces in strings", "p[title=\"a,b{\"],q{content:\"}\"}div{x:1}",
       "p[title=\"a,b{\"]{content:\"}\"}div{x:1}"},
      {"comments go", "/* p{} */span/* x */{a:1}/* y */p{b:2}", "p{b:2}"},
      {"at-rules kept, @media read inside",
       "@charset \"utf-8\";@import url(a.css);@media (max-width:600px){span{a:1}p{b:2}}",
       "@charset \"utf-8\";@import url(a.css);@media (max-width: 600px){p{b:2}}"},
      {"an @media left empty goes", "@media screen{span{a:1}}p{b:2}", "p{b:2}"},
      {"other blocks are kept whole", "@font-face{font-family:x}@keyframes k{0%{a:1}}",
       "@font-face{font-family:x}@keyframes k{0%{a:1}}"},
      {"unclosed text is kept", "p{a:1", "p{a:1"},
      {"pseudo-elements and classes are no names", "p::before,div:first-child{a:1}", "p::before,div:first-child{a:1}"},
  };
  // A selector goes when one name it needs is missing from the page; whether a single element
  // carries all its names is not asked. So p.note stays although the only p has no class, because
  // both names occur somewhere, while "#gone p" goes for its id. In a list, just the failing
  // selectors are removed, and the rest keep their blanks, as in " p.note ,div:hover".
  for (const auto& c : cases) EXPECT_EQ(kit::styleSheetForPage(c.css, names), c.kept) << c.name;
}

TEST(PageStyles, StyleElementsOfAPageKeepWhatItsElementsCanMatch) {
  auto m = kit::pageMarkup(
      "<style>.late{color:red}.none{color:blue}</style><p class=late>x</p><svg><style>.none{}</style><g "
      "class=inner></g></svg>",
      400, 1000);
  // The style element stands before the paragraph with class "late", so the names of the whole
  // page have to be known before its sheets are filtered. The rule for "none" is gone, as no
  // element has that class.
  EXPECT_NE(m.html.find("<style>.late{color:red}</style>"), std::string::npos) << m.html;
  // Names inside a picture are the picture's: its own sheet stays with it.
  EXPECT_FALSE(m.names.classes.count("inner"));
  // Stops the test if no picture was found, since the next line reads the first one.
  ASSERT_EQ(m.svgs.size(), 1u);
  EXPECT_NE(m.svgs[0].find(".none{}"), std::string::npos);
}

// The order is byte-order mark, the answer's charset, an @charset rule, the linking page's
// encoding, then UTF-8.
TEST(PageStyles, StyleSheetsAreDecodedInCSSsOrderOfEncodings) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string charset;       // of the answer
    std::string pageEncoding;  // of the linking page
    std::string text;
  };
  const std::string gbk = "\xC4\xE3";  // 你
  const Case cases[] = {
      {"UTF-8 by default", "p{content:\"你\"}", "", "", "p{content:\"你\"}"},
      {"an @charset rule", "@charset \"gbk\";" + gbk, "", "UTF-8", "@charset \"gbk\";你"},
      {"the answer's charset over the rule", "@charset \"big5\";" + gbk, "gbk", "", "@charset \"big5\";你"},
      {"a byte-order mark over everything", "\xEF\xBB\xBF@charset \"gbk\";你", "gbk", "GB18030", "@charset \"gbk\";你"},
      {"the page's encoding without a rule", gbk, "", "GB18030", "你"},
      {"the rule must open the sheet", " @charset \"gbk\";" + gbk, "", "",
       " @charset \"gbk\";\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a rule cannot name UTF-16", "@charset \"utf-16\";é", "", "GB18030", "@charset \"utf-16\";é"},
      {"an unknown rule falls to the page's", "@charset \"x-none\";" + gbk, "", "GB18030", "@charset \"x-none\";你"},
  };
  // Two cases look alike but end differently. An @charset naming UTF-16 makes the sheet UTF-8,
  // even where the page is GB18030, while an unknown label is passed over in favour of the page's
  // encoding. A blank before the rule makes it no rule at all, so the bytes C4 E3 are read as
  // UTF-8 and give two replacement characters.
  for (const auto& c : cases) EXPECT_EQ(kit::styleSheetText(c.bytes, c.charset, c.pageEncoding), c.text) << c.name;
  // The encoding is reported by the name of the decoder used, not by the label found: "gbk" gives
  // "GB18030". The table above passes such names as the linking page's encoding.
  EXPECT_EQ(kit::pageTextEncoding("<meta charset=gbk>", ""), "GB18030");
  EXPECT_EQ(kit::pageTextEncoding("\xFF\xFEx", "gbk"), "UTF-16LE");
  EXPECT_EQ(kit::pageTextEncoding("x", ""), "UTF-8");
}

TEST(PageStyles, MediaQueriesAreAnsweredAsThePhoneAnswersThemAndUnknownFeaturesNeverMatch) {
  struct Case {
    const char* queries;
    const char* engine;  // "" always, "not all" never, else what the engine answers at each layout
  };
  const Case cases[] = {
      {"(prefers-color-scheme: dark)", "not all"},
      {"(prefers-color-scheme: light)", ""},
      {"screen and (prefers-reduced-motion: reduce)", "not all"},
      {"(prefers-reduced-motion: no-preference)", ""},
      {"(hover: hover), (pointer: fine)", "not all"},
      {"only screen and (pointer: coarse) and (color)", ""},
      {"print", "not all"},
      {"print and (min-width: 0)", "not all"},
      {"not print", ""},
      {"(-webkit-min-device-pixel-ratio: 2), (min-resolution: 192dpi)", ""},
      {"(min-resolution: 3dppx)", "not all"},
      {"(some-future-feature)", "not all"},
      {"not (some-future-feature: 1)", "not all"},
      {"(max-width: 600px), (prefers-color-scheme: dark)", "(max-width: 600px)"},
      {"(prefers-color-scheme: dark) or (max-width: 300px)", "(max-width: 300px)"},
      {"screen and (min-width: 40em)", "(min-width: 640px)"},
      {"not screen and (max-width: 600px)", "(min-width: 601px)"},
      {"(width >= 600px)", "(min-width: 600px)"},
      {"(400px < width <= 700px)", "(min-width: 401px) and (max-width: 700px)"},
      {"(orientation: landscape)", "(orientation: landscape)"},
      {"", ""},
  };
  // The 2 is the screen's scale, so 192dpi, which is 2dppx, matches and 3dppx does not. Lengths
  // come out in pixels, 40em as 40 × 16 = 640. Strict bounds move by one whole pixel: "400px <
  // width" becomes a min-width of 401px, and the negation of a max-width of 600px a min-width of
  // 601px. An unknown feature fails even under "not", so negating it does not make a query match.
  for (const auto& c : cases) EXPECT_EQ(kit::mediaQueriesForEngine(c.queries, 2), c.engine) << c.queries;
  kit::PageNames names;
  names.add("p", "", "");
  // The inner light-scheme query holds on the phone and adds nothing, so its rule stands under the
  // outer width query alone; the dark one fails and takes its rule with it. In the second import,
  // "screen" is dropped as already true and the width condition remains for the engine.
  EXPECT_EQ(kit::styleSheetForPage("@import url(d.css) (prefers-color-scheme: dark);@import 'w.css' screen and "
                                   "(max-width: 500px);@media (max-width: 600px){@media (prefers-color-scheme: light)"
                                   "{p{a:1}}@media (prefers-color-scheme: dark){p{b:2}}}p{c:3}",
                                   names),
            "@import 'w.css' (max-width: 500px);@media (max-width: 600px){p{a:1}}p{c:3}")
      << "blocks in blocks stand in one of both their queries; imports that never apply go";
}

TEST(PageStyles, LengthsInExAreWrittenInEm) {
  struct Case {
    const char* css;
    const char* written;  // at half an em to the x-height
  };
  const Case cases[] = {
      {"p{padding:0.7ex 1.4ex}", "p{padding:0.35em 0.7em}"},
      {"p{margin:-2ex;width:.5ex}", "p{margin:-1em;width:0.25em}"},
      {"p{margin:2EX}", "p{margin:1em}"},
      {"p{width:calc(100% - 3ex)}", "p{width:calc(100% - 1.5em)}"},
      {"h1,.col-2ex,#a1ex{width:2px}", "h1,.col-2ex,#a1ex{width:2px}"},
      {"p{content:'3ex';width:2exa}", "p{content:'3ex';width:2exa}"},
      {"p{background:url(a/2ex.png)}/* 4ex */", "p{background:url(a/2ex.png)}/* 4ex */"},
  };
  // Each number is multiplied by the given x-height: 0.7ex at 0.5 becomes 0.35em. Only a number
  // directly followed by the whole unit counts, in either case and inside calc() too. Class names
  // and ids such as .col-2ex, strings, url() contents, comments and longer words such as 2exa must
  // pass through unchanged.
  for (const auto& c : cases) EXPECT_EQ(kit::exLengthsAsEm(c.css, 0.5), c.written) << c.css;
  // The face's own x-height, as a browser takes it.
  EXPECT_GT(kit::textXHeightPerEm(), 0.45);
  // A range instead of one number, since the exact ratio belongs to the font face. It takes in the
  // 0.5 used in the table above.
  EXPECT_LT(kit::textXHeightPerEm(), 0.62);
}

}  // namespace
