/*
 * Loads HTML from a loopback service into the web container and taps the laid-out page through the
 * window, so layout, hit testing and the container's link handling run together. openServed() must
 * end before a tap, because tap points depend on the finished layout. The results are read from
 * the container's presented screen and the page's request.
 */
#include <gtest/gtest.h>

#include "WebPageFixture.h"
#include "kit/views/Input.h"
#include "kit/web/WebDocument.h"
#include "kit/web/WebLoader.h"
#include "lq/WebPageLoader.h"
#include "support/LoopbackService.h"
#include "tryon/camera/VZCameraMainViewController.h"

namespace {

// The container showing a page the loopback service serves, drawn by the web view's engine.
class DrawnWebPage : public webtest::WebPage {
 protected:
  lqtest::LoopbackService service;
  kit::ScopedWebLoader loader{std::make_shared<lq::WebPageLoader>()};

  void openServed(const std::string& path, const std::string& html) {
    service.on(path, {200, html, "text/html; charset=utf-8"});
    // baseUrl() already ends in a slash, so the leading one of the path is dropped: "/act.html" is
    // requested as "act.html".
    open(service.baseUrl() + path.substr(1));
    ASSERT_TRUE(lqtest::runUntil([&] { return page().document() && !page().isLoading(); }));
    settle();
  }
  // A tap at a point of the page, through the window.
  void tapPage(kit::Point p) { kit::input::tap(page().scrollView()->convertPoint(p, nullptr), window); }
};

constexpr const char* kActivity = R"(<html><head><title>春季新品</title></head><body style="margin:0">
<div style="height:150px;background:#f3c6d3"></div>
<a href="js-trynail://open" style="display:block;height:44px;background:#e0457b;color:#fff">试戴美甲</a>
<div style="height:1200px">活动规则</div></body></html>)";

TEST_F(DrawnWebPage, TryOnLinkTappedInThePagePresentsTheTryOnCamera) {
  openServed("/act.html", kActivity);
  EXPECT_EQ(web->titleLabel()->text(), "春季新品") << "the container shows the page's title";
  EXPECT_DOUBLE_EQ(page().scrollView()->contentSize().height, 150 + 44 + 1200);
  // The link covers y from 150 to 194, below the 150-point banner, so y = 170 hits it.
  tapPage({100, 170});
  settle();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(web->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZCameraMainViewController>(presented->topViewController()));
  EXPECT_EQ(page().request()->url, service.baseUrl() + "act.html") << "the bridge link loads nothing";
}

TEST_F(DrawnWebPage, TapsBesideLinksDoNothing) {
  openServed("/act.html", kActivity);
  // y = 60 lies in the banner and y = 400 in the text block that starts at 194.
  tapPage({100, 60});
  tapPage({100, 400});
  settle();
  EXPECT_FALSE(web->presentedViewController());
  EXPECT_FALSE(page().isLoading());
}

}  // namespace
