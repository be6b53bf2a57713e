// The group-deal page against the development service: a deal with its shop and notes, a bought
// order with its codes, and an unpaid order cancelled and read back after a restart.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "deal/VZVoucherController.h"
#include "deal/myCouponsView.h"
#include "foundation/values/VZMoney.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "pay/VZPayService.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/consumeItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/TestWindow.h"
#include "ui/deal/VZPurchaseNotes.h"
#include "ui/deal/VZTopBuyView.h"
#include "ui/deal/VZVoucherTopNameView.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/shop/VZShopInfoView.h"

namespace {

using devtest::DevServiceTest;
using nlohmann::json;

// Keeps the navigation controller and its window as members, so the screens put up by open()
// outlive that call and TearDown can hide them. The tests reach the service in two ways: through a
// page put up by open(), and through order(), which reads an order without any screen.
class DevServiceDeals : public DevServiceTest {
 protected:
  void SetUp() override {
    DevServiceTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  void TearDown() override {
    // The window is still null when a test ends before it has called open(). Hiding comes before
    // the base teardown, so the page is off screen by the time the base takes down its part.
    if (window) window->setHidden(true);
    DevServiceTest::TearDown();
  }
  // Puts the screen above an empty root controller, so a page that pops itself has something to
  // return to; the cancel test recognises the pop by the changed top controller. The result is
  // null if the route gave some other kind of screen.
  std::shared_ptr<VZVoucherController> open(const std::shared_ptr<kit::ViewController>& screen) {
    auto root = kit::make<kit::ViewController>();
    root->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    window = lqtest::keyWindow(nav);
    nav->pushViewController(screen, false);
    window->layoutIfNeeded();
    return std::dynamic_pointer_cast<VZVoucherController>(screen);
  }
  // Turns the asynchronous request into a plain call by running the loop until either callback has
  // come. A refused order therefore returns null at once instead of waiting out the limit, and
  // callers must check for null.
  std::shared_ptr<myCouponsItem> order(const std::string& id) {
    auto pay = kit::make<VZPayService>();
    pay->init();
    std::shared_ptr<myCouponsItem> out;
    bool done = false;
    pay->getUserOrderInfo(
        {{"order_id", id}},
        [&](const std::string&, const std::shared_ptr<myCouponsItem>& o) {
          out = o;
          done = true;
        },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return out;
  }
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
};

TEST_F(DevServiceDeals, TheDealPageShowsADealWithItsShopAndNotes) {
  auto page = open(VZRoutes::voucher(1));
  // The page starts without its deal, so nothing may be read from item() until the detail view
  // exists.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->detailView() != nullptr; }, 10));
  EXPECT_EQ(page->item()->coupons_id, 1);
  EXPECT_TRUE(page->item()->store_info);
  EXPECT_FALSE(page->topNameView()->voucher_name()->text().empty());
  // The label is compared with the price of the item the page holds, not with a fixed amount. A
  // missing price becomes -1, which avoids reading an empty optional.
  EXPECT_EQ(page->buyView()->priceLabel()->text(), vzmoney::yuanText(page->item()->real_price.value_or(-1)));
  EXPECT_FALSE(page->purchaseView()->ValidDateLabel()->text().empty());
  EXPECT_TRUE(page->applyShopView());
}

TEST_F(DevServiceDeals, AnUnpaidOrderIsCancelledAndStaysCancelledAfterARestart) {
  login();
  auto paid = order("LQ20261210001");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->items_list.size(), 4u);
  ASSERT_TRUE(paid->store_info);

  // Stands in for the list row from which the bought-voucher page is opened; its amounts are yuan
  // strings, as in a service record.
  auto row = VZCouponsItem::orderRecord({{"order_id", "LQ20261210002"},
                                         {"order_title", "平台美甲体验券"},
                                         {"order_price", "9.90"},
                                         {"paying_price", "9.90"},
                                         {"total_items_num", 1}});
  auto page = open(VZRoutes::boughtVoucher(row, 1, true));
  ASSERT_TRUE(lqtest::runUntil([&] { return page->myCoupons() != nullptr; }, 10));
  ASSERT_TRUE(page->rightBtn());
  EXPECT_EQ(page->rightBtn()->titleForState(kit::ControlStateNormal), "取消订单");
  // Amounts are held in fen, so 9.90 yuan reads as 990.
  EXPECT_EQ(page->myCoupons()->paying_price, 990);
  page->cancelOrderalert();
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  // Index 1 is the button that goes through with the cancelling; the pop awaited next depends on
  // it.
  alert->clickButtonAtIndex(1);
  ASSERT_TRUE(lqtest::runUntil([&] { return nav->topViewController() != page; }, 10)) << "done pops the page";

  // Reading the order after a restart shows that the cancelling was stored and not just held in
  // the running service.
  ASSERT_TRUE(restart()) << server.error();
  auto cancelled = order("LQ20261210002");
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->paying_price, 0) << "nothing is due on a cancelled order";
  // Cancelling it again is refused without changing it.
  auto pay = kit::make<VZPayService>();
  pay->init();
  json content;
  bool done = false;
  pay->cancelOrder(
      {{"order_id", "LQ20261210002"}},
      [&](const std::string&, const json& c) {
        content = c;
        done = true;
      },
      [&](const std::optional<kit::Error>&, const json&) { done = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  // Content stays null when the failure callback comes, so this holds both for a failed request
  // and for a success that answers something other than done.
  EXPECT_NE(content, "done");
}

}  // namespace
