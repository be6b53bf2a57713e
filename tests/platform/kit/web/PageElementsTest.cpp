#include <gtest/gtest.h>

#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"
#include "kit/web/PageElements.h"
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

cv::Mat drawn(const std::string& html, bool indexed, double* height) {
  kit::setIndexedStyleSheets(indexed);
  auto doc = kit::WebDocument::parse(html, "http://t.test/ch01.html", nullptr);
  kit::setIndexedStyleSheets(true);
  if (!doc) return {};
  *height = doc->layout(375);
  kit::GraphicsContext canvas({375, *height}, true, 1);
  doc->draw(canvas, {0, 0, 375, *height});
  return kit::uprightBGRA(*canvas.makeImage());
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
    EXPECT_GT(indexedHeight, 100);
    EXPECT_EQ(indexedHeight, everyHeight);
    ASSERT_EQ(indexed.size(), every.size());
    cv::Mat differs;
    cv::compare(indexed, every, differs, cv::CMP_NE);
    EXPECT_EQ(cv::countNonZero(differs.reshape(1)), 0) << "the pages are drawn alike";
  }
}

}  // namespace
