// The group purchases page: lists made when their tab is first asked for, header and swipe in
// step, the screens a tapped order or button opens, "说明", and going back after a payment.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "deal/VZVoucherController.h"
#include "evaluation/VZEditEvaluateController.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Button.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/deals/VZOrderConfirmController.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZOrderRoutes.h"

namespace {

using nlohmann::json;

// Drives the group purchases page against a loopback service that gives every order_status the
// same four canned orders. SetUp signs a user in and registers that answer, and open() pushes the
// page and waits until its first list holds the four rows, so each test starts from a loaded page.
// The tests then call the page's own handlers and read the navigation stack, the recorded requests
// or the tip text. Where a handler opens a screen, they advance the test clock before looking at
// the top of the stack.
constexpr const char* kPath = "api/get_order_list";

// Wraps the content in the success envelope, code "1"; the error test below sends code "0" with a
// message instead.
std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

json orderJson(const std::string& id, json extra) {
  json o = {{"order_id", id},
            {"order_title", "法式渐变美甲套餐"},
            {"order_price", "99.90"},
            {"total_items_num", 2},
            {"valid_period_begin", "2026-01-01 04:00:00+0000"},
            {"valid_period_end", "2099-03-31 04:00:00+0000"},
            {"store_info", {{"store_name", "花漾美甲"}, {"store_logo", "logo7"}}}};
  // Keys in extra overwrite the defaults above and new ones are added, so a caller names only what
  // sets its order apart.
  o.update(extra);
  return o;
}

class CouponsList : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    // The base goes first: the service used below belongs to it.
    LoopbackScreenTest::SetUp();
    // A fixed network status keeps the result independent of the machine the test runs on.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    // Rows are later picked by position: 0 is G1 (mix_status 0), 1 and 2 are payable orders that
    // differ only in red_price, and 3 is G4, not yet evaluated.
    service.onJson(kPath, answer(json::array({orderJson("G1", {{"mix_status", 0}}),
                                              orderJson("G2", {{"mix_status", 2}, {"red_price", "0.00"}}),
                                              orderJson("G3", {{"mix_status", 2}, {"red_price", "5.00"}}),
                                              orderJson("G4", {{"mix_status", 3}, {"evaluation", 0}})})));
  }
  // Pushed over a first screen (or the given stack), as the Me page does.
  void open(bool fromPay = false, std::vector<std::shared_ptr<kit::ViewController>> below = {}) {
    // With nothing given, a plain controller goes underneath, so that going back has a screen to
    // return to.
    if (below.empty()) {
      auto first = kit::make<kit::ViewController>();
      first->init();
      below.push_back(first);
    }
    show(below.front());
    for (size_t i = 1; i < below.size(); ++i) nav->pushViewController(below[i], false);
    page = std::dynamic_pointer_cast<VZMyCouponsListVC>(VZRoutes::myCouponsList());
    // Set before the push, so the page already knows where it came from when it appears.
    page->setFromPay(fromPay);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    // ASSERT_TRUE needs a function returning void, and a failure here leaves open() only, not the
    // test that called it.
    ASSERT_TRUE(waitFor(kPath, 1));
    // A request seen by the service does not mean its reply has been read, and row() needs all
    // four items in place.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->listAt(0) && page->listAt(0)->voucherArray().size() == 4; }));
  }
  template <class T>
  std::shared_ptr<T> top() const {
    // Null when the top screen is of another type, so callers assert the result before using it.
    return std::dynamic_pointer_cast<T>(nav->topViewController());
  }
  std::shared_ptr<VZCouponsItem> row(size_t i) const { return page->listAt(0)->voucherArray().at(i); }
  static void settle() {
    // The condition is never met, so this runs the loop for the full 0.3 seconds.
    lqtest::runUntil([] { return false; }, 0.3);
  }

  std::shared_ptr<VZMyCouponsListVC> page;
};

TEST_F(CouponsList, ListsAreMadeWhenTheirTabIsFirstAskedForAndTheHeaderFollowsTheSwipe) {
  open();
  EXPECT_EQ(page->title(), "我的团购");
  EXPECT_EQ(page->headerView()->selectIndex(), 0);
  EXPECT_EQ(requestsTo(kPath).at(0).field("order_status"), "-1");
  // Starts at 2: tab 0 is already loaded and tab 1 is left out of the claim.
  for (int64_t tab = 2; tab < VZMyCouponsListVC::kTabCount; ++tab) EXPECT_FALSE(page->listAt(tab)) << tab;

  page->didSelectedItemIndex(3);  // a tap on "已完成"
  window->layoutIfNeeded();
  EXPECT_EQ(page->swipeView()->currentItemIndex(), 3) << "at once";
  ASSERT_TRUE(page->listAt(3));
  // The cell state is not the tab index: tab 3 has state 2 and tab 1 has state 0.
  EXPECT_EQ(page->listAt(3)->cellState(), 2);
  // Every recorded request is searched, because the first tab's "-1" is among them.
  ASSERT_TRUE(lqtest::runUntil([&] {
    for (const auto& r : requestsTo(kPath))
      if (r.field("order_status") == "5") return true;
    return false;
  }));

  page->swipeView()->scrollToItemAtIndex(1, 0);
  // The scroll above is made in code, so the end of the swipe is reported by hand; the header is
  // expected to follow from it.
  page->swipeViewDidEndDecelerating(*page->swipeView());
  EXPECT_EQ(page->headerView()->selectIndex(), 1);
  EXPECT_EQ(page->listAt(1)->cellState(), 0);
}

TEST_F(CouponsList, AnAnnouncementReloadsEveryListThatExistsOnScreenOrNot) {
  open();
  page->didSelectedItemIndex(3);
  ASSERT_TRUE(page->listAt(3));
  auto asked = [&](const char* status) {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& r : requestsTo(kPath)) n += r.field("order_status") == status;
    return n;
  };
  // Tab 3's first load must be counted before the announcement, or it could pass for a reload.
  ASSERT_TRUE(lqtest::runUntil([&] { return asked("5") == 1; }));
  const size_t all = asked("-1");
  kit::NotificationCenter::defaultCenter().post("kRefundCounpusSuccessName");
  // Tab 3 is on screen and tab 0 is not, so both counts going up by exactly one shows that each
  // list reloaded once.
  EXPECT_TRUE(lqtest::runUntil([&] { return asked("-1") == all + 1 && asked("5") == 2; }));
}

TEST_F(CouponsList, ATappedOrderOpensItsBoughtVoucherPageInTheRowsState) {
  open();
  page->listAt(0)->didSelectRowAtIndexPath(*page->listAt(0)->tableView(), {0, 0});
  lqtest::clock().advance(1);
  auto voucher = top<VZVoucherController>();
  ASSERT_TRUE(voucher);
  EXPECT_EQ(voucher->voucherState(), 4) << "a cancelled order";
  // Compares pointers: the voucher page gets the row's own item object, not an equal copy.
  EXPECT_EQ(voucher->item(), row(0));
  EXPECT_TRUE(voucher->rePay());
}

TEST_F(CouponsList, APayButtonConfirmsTheOrderWithARedPacketOnlyAboveZero) {
  open();
  const struct {
    // Row 1 does carry a red_price, "0.00", yet must give no red packet; row 2 hands on "5.00" as
    // text.
    size_t row;
    const char* red;  // "" for none
  } rows[] = {{1, ""}, {2, "5.00"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    // The second argument is the state that picks the screen: 1 confirms the order, 2 opens the
    // evaluation and 4 opens nothing.
    page->onVouchersPayClick(row(r.row), 1);
    lqtest::clock().advance(1);
    auto confirm = top<VZOrderConfirmController>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->orderID(), row(r.row)->order_id);
    EXPECT_TRUE(confirm->rePay());
    if (*r.red) {
      ASSERT_TRUE(confirm->userRed());
      EXPECT_EQ(confirm->userRed()->red_value, r.red);
    } else {
      EXPECT_FALSE(confirm->userRed());
    }
    // Back to the list, so that the next round cannot mistake this confirmation page for its own.
    nav->popToViewController(page, false);
  }

  page->onVouchersPayClick(row(3), 2);
  lqtest::clock().advance(1);
  auto evaluate = top<VZEditEvaluateController>();
  ASSERT_TRUE(evaluate);
  EXPECT_EQ(evaluate->type(), 2);
  EXPECT_EQ(evaluate->order_id(), "G4");
  nav->popToViewController(page, false);

  page->onVouchersPayClick(row(0), 4);
  EXPECT_EQ(nav->topViewController(), page) << "other states open nothing";
}

TEST_F(CouponsList, TheExplanationButtonShowsOnlyWhileThePageIsOnScreen) {
  open();
  ASSERT_TRUE(page->rightBtn());
  EXPECT_FALSE(page->rightBtn()->isHidden());
  page->rightBtn()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), page->explainVC());
  EXPECT_TRUE(page->rightBtn()->isHidden());
  // Holding the page keeps it alive after the pop, so the pointer comparison at the end can only
  // match the same object.
  const auto explain = page->explainVC();
  nav->popViewControllerAnimated(false);
  lqtest::clock().advance(1);
  EXPECT_FALSE(page->rightBtn()->isHidden());
  page->VoucherInstruction();
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), explain) << "the same rules page";
}

TEST_F(CouponsList, BackFromAPaymentReturnsToTheDealPageAndRefusesSwipeBack) {
  auto deal = VZRoutes::voucher(std::optional<int64_t>(7));
  auto order = kit::make<kit::ViewController>();
  order->init();
  auto first = kit::make<kit::ViewController>();
  first->init();
  // The stack is first, deal, order, page: going back has to skip the order screen and stop at the
  // deal.
  open(true, {first, deal, order});
  const auto& pop = nav->interactivePopGestureRecognizer();
  ASSERT_TRUE(pop);
  // A swipe would uncover the order screen directly below, so the page refuses to let it begin.
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(*pop));
  page->goBack();
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), deal);
}

TEST_F(CouponsList, BackFromTheMePagePopsOneScreen) {
  open(false);
  const auto below = nav->viewControllers().front();
  page->goBack();
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->topViewController(), below);
}

TEST_F(CouponsList, ListErrorsShowOnlyWhileThePageIsOnTop) {
  open();
  // Replaced only after open(), whose own load has to succeed.
  service.onJson(kPath, json{{"code", "0"}, {"msg", "系统繁忙"}}.dump());
  page->listAt(0)->loadData();
  ASSERT_TRUE(waitFor(kPath, 2));
  ASSERT_TRUE(lqtest::runUntil([&] { return !lqtest::hudText(*window, kTipViewTag).empty(); }));
  // Lets the first tip run out; the empty text expected at the end depends on it.
  lqtest::clock().advance(2);

  auto other = kit::make<kit::ViewController>();
  other->init();
  nav->pushViewController(other, false);
  const size_t before = service.requestCount(std::string("/") + kPath);
  page->listAt(0)->loadData();
  ASSERT_TRUE(waitFor(kPath, before + 1));
  // waitFor covers only the request's arrival, so the failed reply gets another 0.6 seconds in
  // which a tip could appear.
  settle();
  settle();
  EXPECT_EQ(lqtest::hudText(*window, kTipViewTag), "");
}

TEST_F(CouponsList, DrawnOnEachListKind) {
  open();
  // Indexed by tab and used in the picture's file name, so it needs an entry for each of the
  // kTabCount tabs.
  const char* const kinds[] = {"all", "unconsumed", "unpaid", "completed", "refund"};
  for (int64_t tab = 0; tab < VZMyCouponsListVC::kTabCount; ++tab) {
    SCOPED_TRACE(tab);
    page->didSelectedItemIndex(tab);
    settle();
    lqtest::clock().advance(1);
    window->layoutIfNeeded();
    kit::Renderer::writePNG(*window, 2, std::string("/tmp/lacquer-coupons-list-") + kinds[tab] + ".png");
    // "G1" is expected on every tab because the service ignores which status was asked for.
    EXPECT_TRUE(
        lqtest::showsReadably(*window, {"我的团购", "全部", "未消费", "未付款", "已完成", "退款单", "订单号：G1"}));
  }
}

}  // namespace
