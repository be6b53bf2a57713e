// The group-deal screens as a person sees them, filled from the loopback service and drawn at
// 375 × 667: a bought voucher paid and cancelled, the deal list with its tabs and shop sections,
// and deal cards in a one-column feed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "deal/VZGetGrouponController.h"
#include "deal/VZVoucherController.h"
#include "kit/graphics/Renderer.h"
#include "kit/system/Reachability.h"
#include "lq/views/WaterfallGridView.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/couponContentItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/feed/VZFeedView.h"

namespace {

using nlohmann::json;

// The same envelope as the service gives: the code "1" as a string, an empty message and the
// content.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// The shop follows from the id by integer division: deals 11, 12 and 13 all belong to shop 1, deal
// 20 to shop 2. Ids have to keep to this pattern for the shop's name to match.
json deal(int64_t id, const std::string& name, int64_t stock, int64_t buyers) {
  return {{"id", id},
          {"coupons_name", name},
          {"real_price", 99},
          {"market_price", 198},
          {"coupons_stock", stock},
          {"buy_instance_amount", buyers},
          {"store_info",
           {{"store_id", id / 10},
            {"store_name", "甲漆坊" + std::to_string(id / 10) + "号店"},
            {"store_latitude", 39.91},
            {"store_longitude", 116.41}}}};
}

class DrawnDealScreens : public lqtest::LoopbackScreenTest {
 protected:
  // The base fixture comes up first. The cities live in a shared model that outlasts a test, so
  // both are set here, to the same value, rather than taken from whatever ran before.
  void SetUp() override {
    lqtest::LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUser_selected_city("北京市");
    gdm->setLast_location_city("北京市");
  }
  // Undoes the forced network status, which is shared and would otherwise carry over into later
  // tests.
  void TearDown() override {
    kit::Reachability::shared().resetForTests();
    lqtest::LoopbackScreenTest::TearDown();
  }
  void settleAndDraw(const std::string& name) {
    // Loading and timed changes can set each other off, so the two take turns: ten rounds give up
    // to 0.5 s of waiting for answers and move the test clock by 5 s in all.
    for (int i = 0; i < 10; ++i) {
      lqtest::runUntil([] { return false; }, 0.05);
      lqtest::clock().advance(0.5);
    }
    window->layoutIfNeeded();
    // The file is a by-product. If it cannot be written, rendering in memory is tried instead, and
    // the step fails only when both do.
    ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-deal-" + name + ".png") ||
                kit::Renderer::render(*window, 2));
  }
  // A bought order of four vouchers in a voucher state, its detail with the codes' states.
  void openOrder(int64_t state, const std::vector<int>& codes) {
    // Codes count up from 80231456, so four statuses end at 80231459. Without statuses the array
    // stays empty rather than null.
    json items = json::array();
    for (size_t i = 0; i < codes.size(); ++i)
      items.push_back({{"consume_secret", 80231456 + i}, {"item_status", codes[i]}});
    service.onJson("api/get_one_order", answer({{"pay_price", "396.00"},
                                                {"items_list", items},
                                                {"store_info", {{"store_id", 1}, {"store_name", "甲漆坊旗舰店"}}}}));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    page = kit::make<VZVoucherController>();
    page->initWithShowBackButton(true);
    // The type, the order and the state are all set before the push, so the page has them when it
    // loads.
    page->setType(1);
    page->setItem(VZCouponsItem::orderRecord({{"order_id", "LQ20261210001"},
                                              {"order_title", "甲漆坊旗舰店双人套餐"},
                                              {"order_price", "396"},
                                              {"payed_price", "396"},
                                              {"pay_price", "396"},
                                              {"total_items_num", 4},
                                              {"create_time", "2026-12-15 02:30:00+00:00"},
                                              {"valid_period_begin", "2026-12-15 02:30:00+00:00"},
                                              {"valid_period_end", "2099-03-15 02:30:00+00:00"}}));
    page->setVoucherState(state);
    nav->pushViewController(page, false);
    // The order's detail has arrived once myCoupons is set; until then there are no codes to draw.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->myCoupons() != nullptr; }));
  }
  std::shared_ptr<VZVoucherController> page;
};

TEST_F(DrawnDealScreens, BoughtVoucherPaidWithItsCodes) {
  // Mixed statuses put three different labels on one screen: two codes still unused, one used and
  // one refunded. The four together match the order's quantity of 4.
  openOrder(0, {1, 1, 2, 8});
  settleAndDraw("voucher-paid");
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"甲漆坊旗舰店双人套餐", "396.00", "数量：4", "支持随时退款", "支持过期退款", "订单编号：LQ20261210001",
                "实付：396.00元", "团购券", "消费密码：80231456", "未消费", "已消费", "已退款"}));
}

TEST_F(DrawnDealScreens, BoughtVoucherCancelled) {
  // With no codes in the answer the expected texts are those of the order itself, and the amount
  // is labelled as the total, not as paid.
  openOrder(4, {});
  settleAndDraw("voucher-cancelled");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"甲漆坊旗舰店双人套餐", "总价：396.00元", "订单编号：LQ20261210001"}));
}

TEST_F(DrawnDealScreens, DealListWithItsTabsAndShopSections) {
  json shops = json::array();
  // Shop 2 gets three deals and the others two, so the sections differ in length. The second deal
  // of each shop has no stock, and the buyers are 12 times the shop's number, which makes "12人抢购"
  // belong to shop 1.
  for (int s = 1; s <= 3; ++s) {
    json list = json::array();
    for (int k = 0; k < (s == 2 ? 3 : 2); ++k)
      list.push_back(deal(s * 10 + k, k == 0 ? "法式渐变双人套餐" : "日式手绘单人体验", k == 1 ? 0 : 20, 12 * s));
    shops.push_back({{"store_id", s},
                     {"store_name", "甲漆坊" + std::to_string(s) + "号店"},
                     {"store_latitude", 39.91},
                     {"store_longitude", 116.41},
                     {"coupons_list", list}});
  }
  // Has to be in place before the controller is shown, since the list loads from it.
  service.onJson("mapi/get_coupons_list", answer({{"content_type", 1}, {"store_list", shops}}));
  auto list = kit::make<VZGetGrouponController>();
  list->initWithShowBackButton(true, true, true);
  show(list);
  // Waits for the parsed deals and not merely for the request, so that the sections have content
  // when they are drawn.
  ASSERT_TRUE(lqtest::runUntil([&] { return !list->groupItem()->coupons.empty(); }));
  settleAndDraw("list");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"全城", "推荐", "销量", "距离", "价格", "甲漆坊1号店", "法式渐变双人套餐",
                                              "99.00", "198.00", "12人抢购", "全部团购"}));
}

// The cards with and without the shop's name: the search results show it, a shop's deal tab not.
TEST_F(DrawnDealScreens, DealCardsInAFeed) {
  // The same three deals are drawn twice, and the name setting is the one thing that differs
  // between the passes.
  for (const bool named : {true, false}) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    auto feed = kit::make<VZFeedView>();
    // Starts under the 64 of the bar and fills the rest of the screen: 667 - 64 = 603.
    feed->initWithFrame({0, 64, 375, 603}, false, false);
    feed->setViewType(3);
    feed->setIsShowName(named);
    // Both orientations are set to one column, so each card takes the full width whichever count
    // the grid uses.
    feed->collectionView()->setNumColsPortrait(1);
    feed->collectionView()->setNumColsLandscape(1);
    root->view()->addSubview(feed);
    VZFeedView::Items items;
    // The three differ in stock and buyers: 20 with 36, none left with 500, and 5 with 3. All
    // belong to shop 1, so a single name is enough to check below.
    items.push_back(VZCouponsItem::listDeal(deal(11, "法式渐变双人套餐", 20, 36)));
    items.push_back(VZCouponsItem::listDeal(deal(12, "日式手绘单人体验", 0, 500)));
    items.push_back(VZCouponsItem::listDeal(deal(13, "猫眼光疗", 5, 3)));
    // Hands the items straight to the feed as if a load had just ended, so this test needs no
    // answer from the service.
    feed->didLoadDataFinish(items, false);
    settleAndDraw(named ? "cards-named" : "cards");
    EXPECT_TRUE(lqtest::showsReadably(*window, {"法式渐变双人套餐", "99.00", "198.00", "36人购买"})) << named;
    if (named) {
      EXPECT_TRUE(lqtest::showsReadably(*window, {"甲漆坊1号店"}));
    }
    // Takes the feed off its screen before the next pass builds a new root and feed.
    feed->removeFromSuperview();
  }
}

}  // namespace
