// The refund detail of a booking order against the loopback service, and the small refund blocks.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/ImageCV.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "order/refunds/VZMyRefundDetailVC.h"
#include "order/refunds/VZNailInfoView.h"
#include "order/refunds/drawbackType.h"
#include "service/orders/VZSubscribeOrderInfo.h"
#include "shop/VZStoreDetailController.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "ui/lists/VZCustomCellView.h"
#include "ui/shop/VZShopInfoView.h"

namespace ordertest {
namespace {

using nlohmann::json;

std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A refunded booking as the booking list gives it.
json refundedBooking(const json& changes = json::object()) {
  // The amounts all differ (88.00, 128.00 and 79.50), so a value shown in the wrong place can't
  // pass for the right one.
  json o = {{"id", 702},
            {"consume_secret", "38250461"},
            {"goods_title", "法式渐变美甲"},
            {"goods_price", "88.00"},
            {"goods_original_price", "128.00"},
            {"goods_image_list_with_meta", json::array({{{"imageid", "img77"}, {"width", 300}, {"height", 300}}})},
            {"store_id", 12},
            {"store_name", "指尖艺术美甲店"},
            {"store_phone_first", "02160001234"},
            {"order_info", {{"order_id", "B20261218031"}, {"status", 5}, {"total_pay", "79.50"}}}};
  // update() replaces whole top-level keys and doesn't merge nested objects. A case that changes
  // order_info therefore has to repeat total_pay if it wants to keep it, and loses order_id.
  o.update(changes);
  return o;
}

class RefundDetail : public lqtest::LoopbackScreenTest {
 protected:
  // Opens the page over a root screen, as an opener would, and waits for the booking's answer.
  void open(const json& booking = refundedBooking(), bool answered = true) {
    // The successful answer holds just the two ids. The shop, goods and prices that the page shows
    // must therefore come from the booking it was handed.
    if (answered)
      service.onJson("mapi/get_subscribe_info", answer({{"id", 702}, {"order_id", "B20261218031"}}));
    else
      service.onJson("mapi/get_subscribe_info", json{{"code", "0"}, {"msg", "预约不存在"}}.dump());
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZMyRefundDetailVC>();
    page->initWithShowBackButton(true);
    order = VZSubscribeOrderInfo::fromJSON(booking);
    ASSERT_TRUE(order);
    // The order is handed over before the push, because the page's request carries this booking's
    // id.
    page->setUserOrderItem(order);
    nav->pushViewController(page, false);
    ASSERT_TRUE(waitFor("mapi/get_subscribe_info", 1));
    // waitFor() sees the request; this short run gives its answer time to reach the page before
    // the layout and the checks.
    lqtest::runUntil([] { return false; }, 0.1);
    window->layoutIfNeeded();
  }
  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZMyRefundDetailVC> page;
  std::shared_ptr<VZSubscribeOrderInfo> order;
};

TEST_F(RefundDetail, ShowsTheCodeShopGoodsAndAmountOfTheHandedOrder) {
  open();
  // The numeric id 702 goes out as the text of its digits.
  EXPECT_EQ(requestsTo("mapi/get_subscribe_info").back().field("subscribe_id"), "702");
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-refund-detail.png");
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"退款详情", "消费密码：38250461", "指尖艺术美甲店", "退款中", "店铺电话", "进入店铺", "法式渐变美甲",
                "￥88.00", "退款信息", "退款金额", "￥79.50", "注：以上费用将在3-10个工作日内退回到原支付账户中"}));
  EXPECT_EQ(page->title(), "退款详情");

  // Top to bottom, each block below the one before.
  const auto code = page->codeLabel()->frame();
  const auto shop = page->shopInfoView()->frame();
  const auto goods = page->nailInfoView()->frame();
  const auto amount = page->refundMoneyView()->frame();
  EXPECT_EQ(code.origin.y, 74);
  // Positions are compared with the end of the block above and not with fixed numbers, so the test
  // holds when a block's height changes. Only the gaps are fixed: 5 below the code, none between
  // shop and goods, 10 above the refund heading, 5 below it and 10 above the note.
  EXPECT_EQ(shop.origin.y, code.maxY() + 5);
  EXPECT_EQ(goods.origin.y, shop.maxY());
  EXPECT_EQ(page->refundInfoLabel()->frame().origin.y, goods.maxY() + 10);
  EXPECT_EQ(amount.origin.y, page->refundInfoLabel()->frame().maxY() + 5);
  EXPECT_EQ(page->noteLabel()->frame().origin.y, amount.maxY() + 10);
  EXPECT_GT(page->noteLabel()->frame().size.height, 20) << "the note takes the lines it needs";

  EXPECT_EQ(page->nailInfoView()->imageId(), "img77");
  EXPECT_EQ(page->nailInfoView()->originalPrice(), "￥128.00");
  // The refunded amount is what was paid, total_pay in order_info, not the goods price of 88.00.
  EXPECT_EQ(page->refundMoneyView()->contentLabel()->text(), "￥79.50");
}

TEST_F(RefundDetail, StateTextCodeWidthAndImageIdFollowTheOrder) {
  struct Case {
    json changes;
    const char* state;
    const char* code;
    const char* imageId;
  };
  // Status 5 reads "退款中" and 6 "退款完成"; 2, or no order_info at all, gives an empty state. Without a
  // code only the prefix remains, and an empty image list gives an empty image id. The forty-digit
  // code is there for the width check.
  const Case cases[] = {
      {json::object(), "退款中", "消费密码：38250461", "img77"},
      {{{"order_info", {{"status", 6}, {"total_pay", "79.50"}}}}, "退款完成", "消费密码：38250461", "img77"},
      {{{"order_info", {{"status", 2}}}, {"goods_image_list_with_meta", json::array()}}, "", "消费密码：38250461", ""},
      {{{"consume_secret", "3825046138250461382504613825046138250461"}},
       "退款中",
       "消费密码：3825046138250461382504613825046138250461",
       "img77"},
      {{{"consume_secret", nullptr}, {"order_info", nullptr}}, "", "消费密码：", "img77"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.changes.dump());
    open(refundedBooking(c.changes));
    EXPECT_EQ(VZMyRefundDetailVC::refundStateText(*order), c.state);
    EXPECT_EQ(page->shopInfoView()->statusLabel()->text(), c.state);
    EXPECT_EQ(page->nailInfoView()->imageId(), c.imageId);
    const auto& label = page->codeLabel();
    EXPECT_EQ(label->text(), c.code);
    // As wide as the code measures, so a long code is never cut short.
    const double measured =
        VZStringUtil::getSizeWith(c.code, vzfont::appFont(13), {std::numeric_limits<double>::max(), 20}).width;
    EXPECT_DOUBLE_EQ(label->frame().size.width, measured);
    EXPECT_TRUE(lqtest::showsReadably(*page->view(), {c.code}));
    // Each pass opens a page of its own, so the finished one is hidden before the next begins.
    window->setHidden(true);
  }
}

TEST_F(RefundDetail, AFailedRequestLeavesThePageEmptyAndSilent) {
  open(refundedBooking(), false);
  // The handed order already holds all the texts, yet nothing is built from it: the blocks and the
  // title wait for a successful answer.
  EXPECT_FALSE(page->codeLabel());
  EXPECT_EQ(page->title(), "");
  // The service did send a message, "预约不存在", but the page doesn't put it in a tip.
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "");
  EXPECT_TRUE(lqtest::seenTexts(*page->view()).empty());
}

TEST_F(RefundDetail, TheGoodsOpenTheirSnapshotAndTheShopButtonItsPage) {
  open();
  page->nailInfoView()->backButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto shot = std::dynamic_pointer_cast<VZOrderGoodsDetailShotVC>(nav->topViewController());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->orderID(), "B20261218031");
  // Goes back to the refund page first, so that the store page below is opened from there and not
  // from on top of the snapshot.
  nav->popViewControllerAnimated(false);
  lqtest::runUntil([] { return false; }, 0.05);

  page->shopInfoView()->onlineServiceAction();  // "进入店铺"
  auto store = std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController());
  ASSERT_TRUE(store);
  // The booking has the store id as the number 12; the store page is given it as text.
  EXPECT_EQ(store->store_id(), "12");
}

TEST(RefundBlocks, TheWayRowAndFinishedBadgeBuildThemselves) {
  auto way = kit::make<drawbackType>();
  way->initWithFrame({0, 0, 345, 100});
  // The row was asked to be 100 high and sets its own height of 45, so the height passed in
  // doesn't matter.
  EXPECT_EQ(way->frame().size.height, 45);
  EXPECT_EQ(way->backType()->text(), "原路返回");
  // 80 + 255 is 335, which leaves 10 to the right edge of the 345 wide row.
  EXPECT_EQ(way->backType()->frame(), (kit::Rect{80, 5, 255, 20}));
  EXPECT_EQ(way->backdetail()->text(), "(3-10个工作日完成，暂不收取手续费)");
  EXPECT_TRUE(way->layer()->masksToBounds());
  EXPECT_TRUE(lqtest::showsReadably(*way, {"退款方式:", "原路返回", "(3-10个工作日完成，暂不收取手续费)"}));

  auto row = kit::make<refoundView>();
  row->initWithFrame({0, 0, 345, 50});
  // Centred in the height of 50: 14 above, 22 for the arrow, 14 below. Its right edge at 328 is 17
  // short of the row's.
  EXPECT_EQ(row->arrowView()->frame(), (kit::Rect{315, 14, 13, 22}));
  EXPECT_TRUE(std::dynamic_pointer_cast<kit::ImageView>(row->arrowView())->image());
  EXPECT_TRUE(lqtest::showsReadably(*row, {"申请退款"}));

  // The badge glows white from its centre to its corners; the picture sits in the middle.
  auto badge = kit::make<finishView>();
  badge->initWithFrame({0, 0, 200, 60});
  // The picture is centred both ways: (200 - 112) / 2 is 44 and (60 - 26) / 2 is 17.
  EXPECT_EQ(badge->badgeView()->frame(), (kit::Rect{44, 17, 112, 26}));
  EXPECT_TRUE(std::dynamic_pointer_cast<kit::ImageView>(badge->badgeView())->image());
  auto picture = kit::Renderer::render(*badge, 1);
  ASSERT_TRUE(picture);
  // At scale 1 a point is one pixel. The pixel is taken one step in from the corner, well away
  // from the picture in the middle.
  const auto corner = kit::matOf(*picture).at<cv::Vec4b>(1, 1);
  // 0.8 of 255 is 204. The colour channel must still be near 255, so it is read without the alpha
  // multiplied in; otherwise it too would be about 204.
  EXPECT_NEAR(corner[3], 204, 3);  // white at alpha 0.8
  EXPECT_GE(corner[2], 250);
}

}  // namespace
}  // namespace ordertest
