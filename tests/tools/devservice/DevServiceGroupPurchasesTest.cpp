// The sample account's group purchases against the development service: each tab of the
// group-purchases page lists the orders of its kind with their row states, and a refund of one
// unused code, applied for on the refund page, turns up in the refund tab and in the order's codes.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DevServiceFixture.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/coupons/VZMyVouchersController.h"
#include "order/refunds/VZDrawbackController.h"
#include "pay/VZPayService.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/HUDText.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/order/drawbackReason.h"
#include "ui/routes/VZOrderRoutes.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

class DevServiceGroupPurchases : public DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    // The service dates its orders by the wall clock; the rows compare validity with the app's.
    lqtest::clock().setDate(static_cast<double>(std::time(nullptr)));
    login();
    page = std::dynamic_pointer_cast<VZMyCouponsListVC>(VZRoutes::myCouponsList());
    ASSERT_TRUE(page);
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(page);
    window = lqtest::keyWindow(nav);
    window->layoutIfNeeded();
  }
  void TearDown() override {
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }

  // The rows of a tab once its list has loaded, each order id with what its row's button shows:
  // its title, or "image" for a picture.
  std::map<std::string, std::string> rowsOf(int64_t tab) {
    page->didSelectedItemIndex(tab);
    page->swipeViewDidEndDecelerating(*page->swipeView());
    window->layoutIfNeeded();
    auto list = page->listAt(tab);
    EXPECT_TRUE(list) << tab;
    if (!list) return {};
    list->loadData();
    EXPECT_TRUE(lqtest::runUntil([&] { return !list->voucherArray().empty(); }, 10)) << tab;
    std::map<std::string, std::string> rows;
    for (int64_t i = 0; i < static_cast<int64_t>(list->voucherArray().size()); ++i) {
      auto cell = std::dynamic_pointer_cast<VZMyVoucherCell>(list->cellForRowAtIndexPath(*list->tableView(), {0, i}));
      if (!cell) continue;
      const auto& button = cell->state_button();
      const std::string title = button->titleForState(kit::ControlStateNormal).value_or("");
      rows[cell->item()->order_id.value_or("")] = !title.empty()                                   ? title
                                                  : button->imageForState(kit::ControlStateNormal) ? "image"
                                                                                                   : "";
    }
    return rows;
  }

  std::shared_ptr<myCouponsItem> oneOrder(const std::string& id) {
    auto pay = kit::make<VZPayService>();
    pay->init();
    std::shared_ptr<myCouponsItem> found;
    bool done = false;
    pay->getUserOrderInfo(
        {{"order_id", id}},
        [&](const std::string&, const std::shared_ptr<myCouponsItem>& o) { found = o, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return found;
  }

  std::shared_ptr<VZMyCouponsListVC> page;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(DevServiceGroupPurchases, EachTabListsItsOrdersWithTheirStates) {
  using Rows = std::map<std::string, std::string>;
  const struct {
    int64_t tab;
    Rows rows;
  } tabs[] = {
      {0,
       {{"LQ20261210001", "已付款"},
        {"LQ20261210002", "image"},
        {"LQ20261210003", "image"},
        {"LQ20261210004", "image"},
        {"LQ20261210005", "退款中"},
        {"LQ20261210006", "已退款"},
        {"LQ20261210007", "已取消"},
        {"LQ20261210008", "已结束"}}},
      {1, {{"LQ20261210001", "已付款"}}},
      // The unpaid tab holds the orders still to pay; one whose validity ended is in the all tab only.
      {2, {{"LQ20261210002", "image"}}},
      {3, {{"LQ20261210003", "image"}, {"LQ20261210004", "image"}}},
      // The paid order has a refunded code besides its unused ones.
      {4, {{"LQ20261210001", "已退款"}, {"LQ20261210005", "退款中"}, {"LQ20261210006", "已退款"}}},
  };
  for (const auto& t : tabs) EXPECT_EQ(rowsOf(t.tab), t.rows) << "tab " << t.tab;
  EXPECT_EQ(send("api/get_order_list", {{"order_status", "9"}}).failures, 1) << "no such list kind";

  // The completed orders tell the evaluated one apart; each row carries what was paid, its
  // validity and its shop.
  for (const auto& row : page->listAt(3)->voucherArray()) {
    EXPECT_EQ(row->evaluation, row->order_id == "LQ20261210004" ? 1 : 0) << *row->order_id;
    EXPECT_GT(row->payed_price.value_or(0), 0) << *row->order_id;
    EXPECT_TRUE(row->valid_period_begin && row->valid_period_end) << *row->order_id;
    ASSERT_TRUE(row->store_info) << *row->order_id;
    EXPECT_TRUE(row->store_info->store_name) << *row->order_id;
  }
}

TEST_F(DevServiceGroupPurchases, ARefundOfOneCodeShowsInTheRefundTabAndTheOrdersCodes) {
  auto order = oneOrder("LQ20261210001");
  ASSERT_TRUE(order);
  ASSERT_EQ(order->items_list.size(), 4u);
  EXPECT_EQ(order->total_items_num, 4);

  auto refund = std::dynamic_pointer_cast<VZDrawbackController>(VZRoutes::drawback(order));
  ASSERT_TRUE(refund);
  nav->pushViewController(refund, false);
  window->layoutIfNeeded();
  EXPECT_EQ(refund->refundableCount(), 2);
  refund->backReason()->rows().at(0)->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  refund->confirmButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto alert = std::dynamic_pointer_cast<kit::AlertView>(kit::Alert::top());
  ASSERT_TRUE(alert);
  alert->clickButtonAtIndex(1);
  ASSERT_TRUE(lqtest::runUntil([&] { return lqtest::hudText(*window, kTipViewTag) == "退款申请已提交"; }, 10));
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() == page; }, 5));

  EXPECT_EQ(rowsOf(4).at("LQ20261210001"), "退款中");
  EXPECT_EQ(rowsOf(1).at("LQ20261210001"), "已付款") << "one code is still unused";
  auto after = oneOrder("LQ20261210001");
  ASSERT_TRUE(after);
  std::vector<int64_t> states;
  for (const auto& code : after->items_list) states.push_back(code->item_status.value_or(-1));
  EXPECT_EQ(states, (std::vector<int64_t>{4, 1, 2, 8}));

  // The same code again, or a code of another order, refunds nothing.
  for (const char* items : {"coupons_LQ20261210001_9001", "coupons_LQ20261210001_9031", ""}) {
    auto o = send("api/add_to_refund", {{"order_id", "LQ20261210001"}, {"items_list", items}, {"reason", "其他原因"}});
    EXPECT_EQ(o.failures, 1) << items << " " << o.response.dump();
  }
  after = oneOrder("LQ20261210001");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->items_list.at(1)->item_status, 1);
}

}  // namespace
