#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Limits.h"
#include "kit/web/PageMarkup.h"
#include "kit/web/WebDocument.h"

namespace {

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The page parsed within the budget and laid out, or nullptr with the error.
std::unique_ptr<kit::WebDocument> parsed(const std::string& html, const kit::WebPageBudget& budget,
                                         kit::Error* error = nullptr) {
  kit::WebPageOptions options;
  options.budget = budget;
  kit::Error ignored;
  auto doc = kit::WebDocument::parse(html, "http://t.test/", error ? error : &ignored, "", nullptr, options);
  if (doc) doc->layout(375);
  return doc;
}

TEST(WebBudget, APageIsCutAtTheStartTagWhoseAttributesPassTheBudgetAndSaysSo) {
  auto attributes = [](int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return list;
  };
  kit::WebPageBudget budget;
  budget.elementAttributes = 10;
  budget.attributes = 25;
  struct Case {
    const char* name;
    std::string html;
    bool cut;
  };
  const Case cases[] = {
      {"one element's attributes", "<p>前面</p><p" + attributes(11) + ">中间</p><p>后面</p>", true},
      {"the page's attributes", "<p>前面</p>" + repeated("<p" + attributes(9) + ">中间</p>", 3) + "<p>后面</p>", true},
      {"an inline picture's element", "<p>前面</p><svg><rect" + attributes(11) + "/></svg><p>后面</p>", true},
      {"within the budget", "<p>前面</p><p" + attributes(10) + ">中间</p>" + "<p" + attributes(10) + ">后面</p>",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = parsed(c.html, budget);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->truncated(), c.cut);
    EXPECT_TRUE(doc->rectOfText("前面"));
    EXPECT_EQ(doc->rectOfText("后面").has_value(), !c.cut) << "the rest of the page is left out";
    EXPECT_EQ(doc->rectOfText(std::string(kit::kPageCutNotice)).has_value(), c.cut) << "and the page says so";
  }
}

TEST(WebBudget, StyleSheetsAndScriptsCountAsOneNodeAndAPageCutAtItsNodesSaysSo) {
  kit::WebPageBudget budget;
  budget.nodes = 60;
  // A sheet and a script of a few hundred words each, then the page's text.
  auto doc = parsed("<style>" + repeated("p { color : #000000 } ", 100) + "</style><script>" +
                        repeated("var a = 1 ; ", 100) + "</script><p>后面</p>",
                    budget);
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->truncated());
  EXPECT_TRUE(doc->rectOfText("后面")) << "the text after the sheet and the script is shown";

  doc = parsed("<p>" + repeated("词 ", 100) + "</p><p>后面</p>", budget);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->truncated());
  EXPECT_FALSE(doc->rectOfText("后面"));
  auto notice = doc->rectOfText(std::string(kit::kPageCutNotice));
  ASSERT_TRUE(notice) << "a page cut at its budget says so at its end";
  EXPECT_GT(notice->width(), 100);
  EXPECT_GE(doc->height(), notice->y() + notice->height());
}

TEST(WebBudget, SiblingSelectorsTestEachSiblingOnceAndAPagePastItsMatchingBudgetIsRefused) {
  // A 60-part chain of general sibling selectors over 2,000 siblings: tried afresh for each
  // sibling at each part, its matching grows as two to the power of the parts.
  std::string chain = "div";
  for (int i = 1; i < 60; ++i) chain += " ~ div";
  const std::string html = "<body style=\"margin:0\"><style>div { height: 10px } " + chain +
                           " { height: 20px }</style>" + repeated("<div></div>", 2000) + "</body>";
  auto doc = parsed(html, {});
  ASSERT_NE(doc, nullptr);
  EXPECT_DOUBLE_EQ(doc->height(), 59 * 10 + (2000 - 59) * 20) << "each div after the 59th matches the chain";

  // A 60-part chain of descendant selectors tried on boxes nested 50 deep never matches, after
  // trying each way of taking its parts from a box's ancestors.
  std::string descendants = "div";
  for (int i = 1; i < 60; ++i) descendants += " div";
  const std::string deep = repeated("<div>", 50) + "词";
  kit::WebPageBudget small;
  small.matchingSteps = 100000;
  kit::Error error;
  EXPECT_EQ(parsed("<style>" + descendants + " { color: #ff0000 }</style>" + deep, small, &error), nullptr);
  EXPECT_EQ(error.code, kit::url_error::kCannotParseResponse);
  EXPECT_FALSE(error.localizedDescription.empty());
  // The same boxes with a plain selector are well within that budget.
  EXPECT_NE(parsed("<style>div div { color: #ff0000 }</style>" + deep, small), nullptr);
}

TEST(WebBudget, ATablesGridStaysWithinItsColumnsAndThePagesCells) {
  auto row = [](int cells, const std::string& text, const std::string& first = "") {
    std::string html = "<tr><td" + first + ">" + text + "</td>";
    for (int i = 1; i < cells; ++i) html += "<td>格</td>";
    return html + "</tr>";
  };
  struct Case {
    const char* name;
    size_t cells;  // of the page's tables
    std::string tables;
    std::vector<std::string> shown, left;
  };
  const Case cases[] = {
      {"a cell past the columns",
       kit::limits::kPageTableCells,
       "<table><tr><td colspan=1000>甲</td><td>乙</td></tr></table>",
       {"甲"},
       {"乙"}},
      // 15 cells, then the 15 left take three rows of five, the first spanning all five.
      {"rows past the page's cells",
       30,
       "<table>" + row(5, "一") + row(5, "二") + row(5, "三") + "</table><table>" + row(5, "四", " rowspan=5") +
           row(4, "五") + row(4, "六") + row(4, "七") + row(4, "八") + "</table>",
       {"一", "四", "五", "六"},
       {"七", "八"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::WebPageBudget budget;
    budget.tableCells = c.cells;
    auto doc = parsed("<p>前面</p>" + c.tables + "<p>后面</p>", budget);
    ASSERT_NE(doc, nullptr);
    for (const auto& text : c.shown) EXPECT_TRUE(doc->rectOfText(text)) << text;
    for (const auto& text : c.left) EXPECT_FALSE(doc->rectOfText(text)) << text << " is left out";
    EXPECT_TRUE(doc->rectOfText("后面")) << "and the page goes on after the table";
  }
}

TEST(WebBudget, ATableCellCostsTheBudgetAsTwoElements) {
  // 100 cells of a word each: 900 of the budget, where as many divs cost 500.
  std::string cells = "<table>";
  for (int row = 0; row < 10; ++row) {
    cells += "<tr>";
    for (int column = 0; column < 10; ++column) cells += "<td>c" + std::to_string(row * 10 + column) + "</td>";
    cells += "</tr>";
  }
  kit::WebPageBudget budget;
  budget.nodes = 600;
  auto doc = parsed(cells + "</table>", budget);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->truncated());
  EXPECT_TRUE(doc->rectOfText("c40"));
  EXPECT_FALSE(doc->rectOfText("c80"));
  EXPECT_TRUE(doc->rectOfText(std::string(kit::kPageCutNotice)));
}

TEST(WebBudget, CJKTextCostsTheBudgetACharacterEach) {
  // The engine makes one word of each character of Chinese text, where a line may break: a page of
  // 9 MB of it took a gigabyte, counted as a few words.
  kit::WebPageBudget budget;
  budget.nodes = 100;
  auto doc = parsed("<p>开头</p><p>" + repeated("字", 150) + "</p><p>后面</p>", budget);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->truncated());
  EXPECT_TRUE(doc->rectOfText("开头"));
  EXPECT_FALSE(doc->rectOfText("后面"));
  EXPECT_TRUE(doc->rectOfText(std::string(kit::kPageCutNotice)));
}

TEST(WebBudget, TheMatchesElementsKeepCostTheMatchingBudget) {
  // 100 rules tried on each of 100 paragraphs: 10,000 tests either way, and 10,000 matches kept
  // where each rule matches each paragraph.
  auto page = [](const std::string& selector) {
    std::string rules;
    for (int i = 0; i < 100; ++i) rules += selector + " { margin-top: " + std::to_string(i) + "px }";
    return "<style>" + rules + "</style>" + repeated("<p>段</p>", 100);
  };
  kit::WebPageBudget budget;
  budget.matchingSteps = 100 * 100 * kit::limits::kPageKeptMatchSteps / 2;
  kit::Error error;
  EXPECT_EQ(parsed(page("p"), budget, &error), nullptr);
  EXPECT_EQ(error.code, kit::url_error::kCannotParseResponse);
  EXPECT_NE(parsed(page("p[title=\"x\"]"), budget), nullptr) << "the same tests, matching nothing";
}

}  // namespace
