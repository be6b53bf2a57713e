#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/web/WebDocument.h"

namespace {

std::unique_ptr<kit::WebDocument> laidOut(const std::string& html, double width = 375) {
  auto doc = kit::WebDocument::parse(html, "http://t.test/", nullptr);
  if (doc) doc->layout(width);
  return doc;
}

// A page's column floated the whole width, then a float pulled back over it by its negative margin
// (as a manual's table of contents stands left of its text).
TEST(WebBoxSizes, AFloatPulledBackByANegativeMarginStandsBesideTheFloatBeforeIt) {
  struct Case {
    const char* name;
    const char* between;  // what stands between the two floats
    const char* second;   // the second float's style
    double x;             // where the second float's text starts
  };
  const Case cases[] = {
      {"the whole width back, after a line end", "\n", "width:230px;margin-left:-100%", 0},
      {"the whole width back, after blanks", "  \n\t ", "width:230px;margin-left:-100%", 0},
      {"its own width back", "\n", "width:100px;margin-left:-100px", 275},
      {"nothing between", "", "width:230px;margin-left:-100%", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc =
        laidOut(std::string("<body style=\"margin:0;font-size:10px;line-height:10px\">\n<div>\n"
                            "<div style=\"float:left;width:100%\"><div style=\"margin-left:230px\">正文</div></div>") +
                c.between + "<div style=\"float:left;" + c.second +
                "\">目录</div>\n<div style=\"clear:both\">结尾</div></div></body>");
    ASSERT_NE(doc, nullptr);
    auto text = doc->rectOfText("正文"), contents = doc->rectOfText("目录"), end = doc->rectOfText("结尾");
    ASSERT_TRUE(text && contents && end);
    EXPECT_EQ(contents->x(), c.x);
    EXPECT_EQ(contents->y(), text->y()) << "beside the first, at its top";
    EXPECT_EQ(end->y(), text->y() + 10) << "the page goes on below both";
  }
}

// Twenty-eight characters of ten points in a column 145 points wide, in a box with a min-width.
TEST(WebBoxSizes, ABoxNarrowerThanItsMinWidthLaysItsTextOutAtThatWidth) {
  struct Case {
    const char* box;
    double width;  // of the box
    int lines;
  };
  const Case cases[] = {
      {"min-width:300px", 300, 1},
      {"min-width:100px", 145, 2},
      {"width:100px;min-width:300px", 300, 1},
      {"min-width:300px;max-width:200px", 300, 1},
      {"min-width:300px;box-sizing:border-box;padding:0 10px", 300, 1},
      {"min-width:300px;margin-left:20px", 300, 1},
      {"float:left;min-width:300px", 300, 1},
      {"display:inline-block;min-width:300px", 300, 1},
  };
  const std::string text = "起一二三四五六七八九十一二三四五六七八九十一二三四五六终";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto doc =
        laidOut(std::string("<body style=\"margin:0;font-size:10px;line-height:10px\"><div style=\"margin-left:230px\">"
                            "<div style=\"") +
                c.box + "\">" + text + "</div></div></body>");
    ASSERT_NE(doc, nullptr);
    auto box = doc->rectOfText(text), first = doc->rectOfText("起"), last = doc->rectOfText("终");
    ASSERT_TRUE(box && first && last);
    EXPECT_EQ(box->width(), c.width);
    EXPECT_EQ(box->height(), 10 * c.lines);
    EXPECT_EQ(last->y() == first->y(), c.lines == 1);
  }
}

}  // namespace
