/*
 * Measures a 320 by 300 web view with a tall page, a short page and no page. The delegate takes
 * one reading inside the did-finish callback and the test takes another afterwards with a
 * different proposed size, so the answer has to be ready by the callback and stay the same.
 */
#include <gtest/gtest.h>

#include <optional>

#include "kit/lists/ScrollView.h"
#include "kit/web/WebView.h"

namespace {

// Reads the fitting size when the page has finished, as the details pages do.
struct FitOnFinish : kit::WebViewDelegate {
  std::optional<kit::Size> fitted;
  void webViewDidFinishLoad(kit::WebView& w) override { fitted = w.sizeThatFits({0, 0}); }
};

TEST(WebViewFitting, AnswersTheViewWidthAndTheLargerOfPageAndViewHeight) {
  struct Case {
    const char* name;
    std::optional<double> pageHeight;  // none: no page loaded
    double height;
  };
  const Case cases[] = {
      {"page taller than the view", 800, 800},
      {"page shorter than the view", 100, 300},
      {"no page", std::nullopt, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto web = kit::make<kit::WebView>();
    web->initWithFrame({0, 0, 320, 300});
    auto fit = std::make_shared<FitOnFinish>();
    web->setDelegate(fit);
    if (c.pageHeight) {
      web->loadRequest(kit::URLRequest{"https://example.com/detail"});
      ASSERT_TRUE(web->finishLoadForTests("详情", c.pageHeight));
      ASSERT_TRUE(fit->fitted);
      EXPECT_EQ(*fit->fitted, (kit::Size{320, c.height})) << "already in did-finish";
      EXPECT_EQ(web->scrollView()->contentSize().height, *c.pageHeight);
    }
    // The proposed size plays no part: for the 100 high page the answer is still 320 by 300, while
    // contentSize keeps the page's own 100.
    EXPECT_EQ(web->sizeThatFits({100, 5000}), (kit::Size{320, c.height}));
  }
}

}  // namespace
