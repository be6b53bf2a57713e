// The group-deal page and the applicable shops as a person sees them at 375 × 667, filled from the
// loopback service.
#include "DealPageFixture.h"

#include <nlohmann/json.hpp>

#include "deal/VZApplyStoresController.h"
#include "kit/controls/Button.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/web/WebView.h"
#include "support/ScreenCheck.h"
#include "ui/deal/VZPurchaseNotes.h"
#include "ui/deal/VZVoucherDetail.h"

namespace dealtest {
namespace {

class DealPageDrawn : public DealPageTest {
 protected:
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    // The order matters: settle() lets the service's answers arrive, the clock then moves 1 s so
    // that timed changes finish, and layout runs last on the final content. The picture is drawn
    // at scale 2 for looking at; the returned result comes from the text check.
    settle();
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-deal-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(DealPageDrawn, TheDealFromItsCoverToItsDetailPage) {
  openDeal();
  auto web = page->detailView()->detailWeb();
  // The page reports a height of 400. After the 0.4 s delay the block is 435 high, 35 more than
  // the web content.
  ASSERT_TRUE(web->finishLoadForTests("详情", 400));
  lqtest::clock().advance(0.4);
  ASSERT_EQ(page->detailView()->frame().size.height, 435);
  EXPECT_TRUE(drawn("top", {"已售 128", "35.00", "￥99.00", "立即抢购", "法式渐变美甲套餐", "支持随时退款",
                            "支持过期退款", "支持店铺红包", "每人限购2份", "评价", "46条"}));
  // The share button on the light bar: its icon is ink darker than the bar, not white on white.
  {
    auto share = page->rightBtn();
    ASSERT_TRUE(share);
    // Converting to nullptr gives window coordinates. With the render at scale 1 one point is one
    // pixel, so the rectangle can index the image directly.
    const kit::Rect r = share->convertRect(share->bounds(), nullptr);
    const cv::Mat m = kit::uprightBGRA(*kit::Renderer::render(*window, 1, true));
    int ink = 0;
    // Both ranges are clamped to the image, so a button reaching past an edge cannot lead to a
    // read outside the matrix.
    for (int y = std::max(0, int(r.y())); y < std::min(m.rows, int(r.maxY())); ++y)
      for (int x = std::max(0, int(r.x())); x < std::min(m.cols, int(r.maxX())); ++x) {
        const cv::Vec4b p = m.at<cv::Vec4b>(y, x);
        // The channels come as blue, green, red, hence the order of the luminance weights. The
        // comparison adds 1 or 0: a white pixel scores 255 and is not counted, a mid grey of 128
        // is.
        ink += 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2] < 190;
      }
    EXPECT_GT(ink, 30) << "the share icon shows on the bar";
  }
  // Leaves the notes 124 below the top of the scroll view, clear of the 64 of the navigation bar
  // and the 60 of the floating buy bar.
  page->baseScro()->setContentOffset({0, page->purchaseView()->frame().origin.y - 64 - 60});
  EXPECT_TRUE(drawn("notes", {"购买须知", "有效期:", "2016-01-01至2016-03-31", "适用时间:",
                              "10:00-22:00(周末，法定节假日通用)", "使用规则:", "商家信息", "甲漆坊天河店"}));
  EXPECT_TRUE(page->floating()) << "the buy bar floats under the navigation bar";
  const auto size = page->baseScro()->contentSize();
  // The largest offset that still fills the view, which brings the end of the content to the
  // bottom edge.
  page->baseScro()->setContentOffset({0, size.height - page->baseScro()->frame().size.height});
  EXPECT_TRUE(drawn("detail", {"团购券详情"}));
}

TEST_F(DealPageDrawn, TheApplicableShops) {
  json shops = json::array();
  for (int i = 1; i <= 5; ++i)
    shops.push_back({{"store_id", i},
                     {"store_name", "甲漆坊" + std::to_string(i) + "号店"},
                     {"store_address", "上海市徐汇区漕溪北路" + std::to_string(i) + "号"},
                     {"store_area", "上海-徐汇区"},
                     {"store_latitude", 31.19 + i * 0.01},
                     {"store_longitude", 121.43}});
  // The answer is registered before the push, so it is ready whenever the list asks for its shops.
  service.onJson("mapi/get_platform_coupons_store", answer(shops));
  auto list = kit::make<VZApplyStoresController>();
  list->initWithShowBackButton(true, true, true);
  list->setItem(VZCouponsItem::listDeal({{"id", 31}}));
  root = kit::make<kit::ViewController>();
  root->init();
  show(root);
  nav->pushViewController(list, false);
  // Waits for all five shops, since drawing earlier could capture a list that is still empty.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->storeArray().size() == 5; }));
  EXPECT_TRUE(drawn("shops", {"适用店铺", "甲漆坊1号店", "甲漆坊4号店"}));
}

}  // namespace
}  // namespace dealtest
