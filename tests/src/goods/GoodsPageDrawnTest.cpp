// The goods page as a person sees it at 375 × 667 for each booking kind, filled from the loopback
// service: the top of the page, then its rows scrolled up to the end; the sheet of the shop's red
// packets over it.
#include "GoodsPageFixture.h"
#include "goods/VZGoodsDetailTopView.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/StatusBar.h"
#include "support/ScreenCheck.h"
#include "ui/VZRoutes.h"
#include "ui/promo/VZGoodsDetailStoreRedView.h"

namespace goodstest {
namespace {

class GoodsPageDrawn : public GoodsPageBase {
 protected:
  ::testing::AssertionResult drawn(const std::string& name, const std::vector<std::string>& expected) {
    settle();
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-goods-" + name + ".png");
    return lqtest::showsReadably(*window, expected);
  }
};

TEST_F(GoodsPageDrawn, EachBookingKindFromTheTopBlockToTheShopsRows) {
  struct Row {
    int64_t isSubscribe;
    std::vector<std::string> rows;  // what the rows at the end show besides the common ones
  } kinds[] = {
      {0, {}},
      {1, {"广州市天河路1号"}},
      {2, {"服务商圈：", "商圈1"}},
      {3, {"广州市天河路1号", "服务商圈："}},
  };
  for (const auto& kind : kinds) {
    json goods = goodsAnswer(kind.isSubscribe);
    goods["store_info"]["extinfo"]["store_business_district"] = districts(kind.isSubscribe == 2 ? 11 : 3);
    serve(goods);
    service.onJson("mapi/check_store_red_packets_status", answer("1"));
    open();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(lqtest::runUntil([&] { return page->goodsDetailTopView()->hasStoreRed(); }, 5));
    const std::string name = "kind" + std::to_string(kind.isSubscribe);
    EXPECT_TRUE(drawn(name + "-top",
                      {"法式渐变", "￥88.00", "耗时：60分钟", "保持：14天", "已预约：36人", "联系客服", "立即预约"}));
    auto& table = *page->contentTableView();
    table.setContentOffset({0, 375 + 115});
    std::vector<std::string> middle = {"店铺红包：", "￥10",  "款式描述",       "温柔的法式渐变，适合通勤",
                                       "标签：",     "法式",  "用户评价（12）", "查看全部",
                                       "小美",       "很好看"};
    EXPECT_TRUE(drawn(name + "-middle", middle));
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.bounds().size.height)});
    std::vector<std::string> end = {"甲漆坊天河店", "形象 4.5", "守时 5", "服务 3.5", "继续拖动，查看本店其他款式"};
    end.insert(end.end(), kind.rows.begin(), kind.rows.end());
    EXPECT_TRUE(drawn(name + "-end", end));
    window->setHidden(true);
  }
}

// The status bar reads as the page's own bar does: white glyphs over the picture's dark shade, dark
// ones once the frosted bar has faded in, and the dark ones again for the page pushed over it.
TEST_F(GoodsPageDrawn, TheStatusBarGlyphsAreWhiteOverThePictureAndDarkOverTheBar) {
  serve();
  open();
  ASSERT_TRUE(loaded());
  // The screen's pixels near the colour in the signal dots at the status bar's left.
  const auto glyphs = [&](const kit::Color& ink) {
    window->layoutIfNeeded();
    const cv::Mat m = kit::uprightBGRA(*kit::Renderer::renderScreen(2));
    int n = 0;
    for (int y = 15; y < 25; ++y)
      for (int x = 12; x < 76; ++x) {
        const cv::Vec4b p = m.at<cv::Vec4b>(y, x);
        n += std::abs(p[0] - ink.blue * 255) + std::abs(p[1] - ink.green * 255) + std::abs(p[2] - ink.red * 255) < 90;
      }
    return n;
  };
  const kit::Color white = kit::Color::whiteColor(), black = kit::Color::blackColor();
  EXPECT_EQ(kit::StatusBar::foregroundColor(), white);
  EXPECT_GT(glyphs(white), 40) << "white glyphs over the picture";
  page->contentTableView()->setContentOffset({0, 300});
  EXPECT_EQ(kit::StatusBar::foregroundColor(), black);
  EXPECT_GT(glyphs(black), 40) << "dark glyphs over the frosted bar";
  page->contentTableView()->setContentOffset({0, 0});
  EXPECT_EQ(kit::StatusBar::foregroundColor(), white);
  auto over = kit::make<kit::ViewController>();
  over->init();
  nav->pushViewController(over, false);
  settle();
  EXPECT_EQ(kit::StatusBar::foregroundColor(), black) << "the page over it gets the dark glyphs back";
  nav->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(kit::StatusBar::foregroundColor(), white) << "back on the picture";
}

TEST_F(GoodsPageDrawn, TheShopsRedPacketSheetOverThePage) {
  serve();
  service.onJson("mapi/check_store_red_packets_status", answer("1"));
  service.onJson(
      "mapi/get_red_packets_list",
      answer(json::array(
          {{{"red_id", "r1"},
            {"red_value", "10"},
            {"show_red", 1},
            {"extra", {{"red_min_order_val", "100"}, {"red_remain_num", "3"}}}},
           {{"red_id", "r2"}, {"red_value", "20"}, {"show_red", 0}, {"extra", {{"red_remain_num", "3"}}}}})));
  open();
  ASSERT_TRUE(loaded());
  ASSERT_TRUE(lqtest::runUntil([&] { return page->goodsDetailTopView()->hasStoreRed(); }, 5));
  page->clickStoreRed();
  lqtest::clock().advance(VZGoodsDetailStoreRedView::kAnimationDuration);
  ASSERT_EQ(VZRoutes::mainWindow(), window);
  EXPECT_TRUE(drawn("red-packet-sheet", {"店铺红包", "10元", "(满100元可用)", "领取", "20元", "无限制", "已领取"}));
  for (const auto& v : window->subviews())
    if (std::dynamic_pointer_cast<VZGoodsDetailStoreRedView>(v)) v->removeFromSuperview();
}

}  // namespace
}  // namespace goodstest
