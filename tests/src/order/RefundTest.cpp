// The refund application of a group-deal order: which codes and reasons are sent, the amounts in
// whole fen, the refusals before sending, and where a successful or failed request leaves the user.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Notification.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "lq/data/Model.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/deals/summitOrderView.h"
#include "order/refunds/VZDrawbackController.h"
#include "service/orders/consumeItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "ui/controls/customDelegate.h"
#include "ui/order/drawbackReason.h"
#include "ui/routes/VZOrderRoutes.h"

namespace {

using nlohmann::json;

std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// An order of `statuses.size()` codes, code i with item id 100 + i.
std::shared_ptr<myCouponsItem> order(const std::string& pay, const std::string& total, int64_t count,
                                     const std::vector<int64_t>& statuses, const std::string& id = "G9001") {
  // The codes are given apart from count, so a case can make the two disagree, such as two codes
  // with a count of 0. Each code is later sent as type, root id and item id, for example
  // coupons_77_101.
  json codes = json::array();
  for (size_t i = 0; i < statuses.size(); ++i)
    codes.push_back({{"item_type", "coupons"},
                     {"item_root_id", "77"},
                     {"item_id", 100 + int64_t(i)},
                     {"item_status", statuses[i]}});
  auto item = kit::make<myCouponsItem>();
  lq::mapInto(*item, json{{"order_id", id},
                          {"pay_price", pay},
                          {"order_price", total},
                          {"total_items_num", count},
                          {"items_list", codes}});
  return item;
}

// Runs the refund page over another screen and drives it through its own controls. The reason
// ticks, the quantity and the alert are real steps here, so a test has to take them in the order a
// user would.
class Refund : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    auto gdm = GlobalDataModel::sharedInstance();
    gdm->setUserId(std::string("501"));
    gdm->setUserSession(std::string("s"));
    // Counts the announcement of a successful refund, the one the lists reload on.
    kit::NotificationCenter::defaultCenter().addObserver(this, VZDrawbackController::kRefundSuccess,
                                                         [this](const kit::Notification&) { ++reloads; });
  }
  void TearDown() override {
    // The observer's callback holds a pointer to this fixture, so it has to go before the fixture
    // does; a later test's refund would otherwise call into a destroyed object.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    LoopbackScreenTest::TearDown();
  }

  // Opens the refund page as the voucher page does, over the group-purchases page or a plain one.
  void open(std::shared_ptr<myCouponsItem> item, bool overList = true) {
    if (overList) {
      below = VZRoutes::myCouponsList();
    } else {
      below = kit::make<kit::ViewController>();
      below->init();
    }
    // The page is made through the route, so the cast also relies on that route returning this
    // type of controller.
    page = std::dynamic_pointer_cast<VZDrawbackController>(VZRoutes::drawback(item));
    // The lower screen goes in first, as a successful refund may return to it.
    show(below);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
  }
  // Tapping a ticked reason again unticks it. at() throws on a row that doesn't exist instead of
  // reading past the end.
  void tick(size_t row) const {
    page->backReason()->rows().at(row)->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  }
  // Both buttons share one handler, which tells plus from minus by the button passed to it. A
  // times of 0 or less taps nothing, which the quantity 0 case relies on.
  void plus(int times = 1) const {
    for (int i = 0; i < times; ++i) page->topView()->orderCountChange(page->topView()->plusBtn());
  }
  void minus() const { page->topView()->orderCountChange(page->topView()->minusBtn()); }
  // Taps "确认退款" and "确定" in the alert.
  void confirm() const {
    // The alert comes up only when a reason is ticked, so a test has to tick one before it calls
    // this.
    page->confirmButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    auto alert = std::dynamic_pointer_cast<kit::AlertView>(kit::Alert::top());
    ASSERT_TRUE(alert);
    alert->clickButtonAtIndex(1);
  }
  std::string tipText() const { return lqtest::hudText(*window, kTipViewTag); }
  // Moves the test clock far enough for the tip to go, so that the next check can't read an old
  // message.
  static void clearTip() { lqtest::clock().advance(2); }
  static void settle() {
    // Runs for the full time limit. Where nothing may be sent, this gives a wrong request the time
    // to arrive and be counted.
    lqtest::runUntil([] { return false; }, 0.3);
  }

  std::shared_ptr<kit::ViewController> below;
  std::shared_ptr<VZDrawbackController> page;
  int reloads = 0;
};

TEST_F(Refund, TheFirstRefundableCodesAndTheReasonsInTheOrderTicked) {
  service.onJson("api/add_to_refund", answer("done"));
  // The first code is in state 2 and can't be refunded, which leaves 101, 102 and 103. One code
  // was paid with 120.00 / 4 = 30.00 and is priced at 160.00 / 4 = 40.00.
  open(order("120.00", "160.00", 4, {2, 1, 1, 1}));
  EXPECT_EQ(page->title(), "申请退款");
  EXPECT_EQ(page->topView()->orderCount()->text(), "1");
  // From 1, five taps would reach 6, but the count stops at the three codes in state 1, not at the
  // four in the order.
  plus(5);
  EXPECT_EQ(page->topView()->orderCount()->text(), "3") << "stops at the refundable codes";
  minus();
  EXPECT_EQ(page->topView()->orderPrice()->text(), "40.00") << "the order price of one code, without a sign";
  // After one minus the quantity is 2. The total follows the paid price, 2 x 30.00, while the unit
  // price shown follows the order price.
  EXPECT_EQ(page->topView()->orderTotal()->text(), "￥60.00");

  tick(2);  // 预约不到
  tick(0);  // 买多了/买错了
  tick(3);  // 其他原因, then untick it
  tick(3);
  // The reasons stand in the order they were ticked, not in row order, and one that was unticked
  // is gone.
  EXPECT_EQ(page->reasonArray(), (std::vector<std::string>{"预约不到", "买多了/买错了"}));

  page->confirmButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  auto alert = std::dynamic_pointer_cast<kit::AlertView>(kit::Alert::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "退款一旦提交，团购券将不能恢复");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
  alert->clickButtonAtIndex(1);
  ASSERT_TRUE(waitFor("api/add_to_refund", 1));
  const auto sent = requestsTo("api/add_to_refund").at(0);
  EXPECT_EQ(sent.field("order_id"), "G9001");
  // Quantity 2 takes the first two refundable codes and passes over item 100, which is in another
  // state.
  EXPECT_EQ(sent.field("items_list"), "coupons_77_101,coupons_77_102");
  EXPECT_EQ(sent.field("reason"), "预约不到,买多了/买错了");
  EXPECT_EQ(sent.field("coupons_price"), "60.000000");
}

TEST_F(Refund, AmountsAreWholeFenPerCodeTimesTheQuantity) {
  service.onJson("api/add_to_refund", answer("done"));
  // The price of one code is rounded to whole fen first and multiplied afterwards. 99.90 / 3 is
  // 33.30, times 2 is 66.60; 100.00 / 3 is 33.33, times 3 is 99.99 and not 100.00. For 0.01 / 3
  // the third of a fen rounds to 0, so no quantity can make it refundable.
  const struct {
    const char* pay;
    int64_t count, quantity;
    const char* unitShown;  // the total at quantity 1
    const char* sent;       // "" when refused below one fen
  } rows[] = {
      {"99.90", 3, 2, "￥33.30", "66.600000"},
      {"100.00", 3, 1, "￥33.33", "33.330000"},
      {"100.00", 3, 3, "￥33.33", "99.990000"},  // no spreading of the remainder
      {"0.02", 3, 1, "￥0.01", "0.010000"},      // 0.666 fen rounds up
      {"0.01", 3, 3, "￥0.00", ""},              // rounds to nothing
      {"50.00", 2, 0, "￥25.00", ""},            // quantity 0 passes the alert, then stops
  };
  size_t expected = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pay + std::string(" x") + std::to_string(row.quantity));
    open(order(row.pay, row.pay, row.count, std::vector<int64_t>(size_t(row.count), 1)));
    EXPECT_EQ(page->topView()->orderTotal()->text(), row.unitShown);
    // The page starts at 1. Quantity 0 takes one minus, and the plus(-1) that follows does
    // nothing; quantity 3 takes two plus taps.
    if (row.quantity == 0) minus();
    plus(int(row.quantity) - 1);
    tick(1);
    confirm();
    // Needed for the refused rows: the request count below proves something only after a wrong
    // request has had time to arrive.
    settle();
    if (*row.sent) {
      // Requests add up over the rows, so the expected total grows only with the rows that send
      // one.
      ++expected;
      ASSERT_TRUE(waitFor("api/add_to_refund", expected));
      EXPECT_EQ(requestsTo("api/add_to_refund").back().field("coupons_price"), row.sent);
    } else {
      EXPECT_EQ(tipText(), "退款金额不足一分!");
      EXPECT_EQ(service.requestCount("/api/add_to_refund"), expected);
    }
    clearTip();
  }
}

TEST_F(Refund, AnOrderWithoutRefundableCodesShowsNothingToRefundAndSendsNothing) {
  // Three ways to have nothing to refund: codes only in states 2 and 8, a count of 0 that the
  // price can't be divided by, and no codes at all. Each must show zeros.
  const struct {
    std::shared_ptr<myCouponsItem> item;
    const char* what;
  } rows[] = {{order("30.00", "30.00", 2, {2, 8}), "no code in state 1"},
              {order("30.00", "30.00", 0, {1, 1}), "no code count"},
              {order("30.00", "30.00", 2, {}), "no codes"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    open(row.item);
    EXPECT_EQ(page->topView()->orderCount()->text(), "0");
    EXPECT_EQ(page->topView()->orderTotal()->text(), "￥0.00");
    EXPECT_EQ(page->topView()->orderPrice()->text(), "0.00");
    plus();
    EXPECT_EQ(page->topView()->orderCount()->text(), "0");
    tick(0);
    // The alert still appears and is accepted; the amount is checked only after it, so the refusal
    // comes as a tip.
    confirm();
    EXPECT_EQ(tipText(), "退款金额不足一分!");
    clearTip();
  }
  settle();
  EXPECT_EQ(service.requestCount("/api/add_to_refund"), 0u);
}

TEST_F(Refund, RefusalsBeforeSending) {
  // One refundable code and an empty order id, which matters only in the last step, where the
  // request does go out.
  open(order("30.00", "30.00", 1, {1}, ""));
  page->confirmButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(tipText(), "请选择退款原因");
  // The missing reason is caught before the alert, the missing network only after it is confirmed.
  EXPECT_FALSE(kit::Alert::top()) << "no alert without a reason";
  clearTip();

  tick(1);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  confirm();
  EXPECT_EQ(tipText(), "您当前没有网络,请检查您的网络");
  clearTip();
  settle();
  EXPECT_EQ(service.requestCount("/api/add_to_refund"), 0u);

  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  service.onJson("api/add_to_refund", answer("done"));
  // No new tick is needed: the refusal for want of a network left the reason chosen.
  confirm();
  ASSERT_TRUE(waitFor("api/add_to_refund", 1));
  EXPECT_FALSE(requestsTo("api/add_to_refund").at(0).hasField("order_id")) << "an empty order id is left out";
}

TEST_F(Refund, SuccessReturnsToTheGroupPurchasesPageAndReloadsItsLists) {
  service.onJson("api/add_to_refund", answer("done"));
  // The lists below answer their reload, so that no failure of theirs takes the tip's place.
  service.onJson("api/get_order_list", answer(json::array()));
  // The same success has two endings. Over the group-purchases page it announces the refund once
  // and returns there; over another page it announces nothing and the refund page stays on top.
  for (const bool overList : {true, false}) {
    SCOPED_TRACE(overList ? "over the group-purchases page" : "over another page");
    reloads = 0;
    open(order("30.00", "30.00", 1, {1}), overList);
    tick(0);
    confirm();
    // The tip is awaited first because it marks the answer as handled. The clock then moves by 1,
    // less than clearTip() uses.
    ASSERT_TRUE(lqtest::runUntil([&] { return tipText() == "退款申请已提交"; }));
    lqtest::clock().advance(1);
    EXPECT_EQ(reloads, overList ? 1 : 0);
    EXPECT_EQ(nav->topViewController(), overList ? below : std::shared_ptr<kit::ViewController>(page));
    // The loading sign must be gone in both cases, also where the page stays open.
    EXPECT_EQ(lqtest::hudText(*window, kLoadingViewTag), "");
    clearTip();
  }
}

TEST_F(Refund, AFailureIsShownOnlyWhileTheRefundPageIsVisible) {
  service.onJson("api/add_to_refund", json{{"code", "0"}, {"msg", "系统繁忙"}}.dump());
  open(order("30.00", "30.00", 1, {1}));
  tick(0);
  confirm();
  ASSERT_TRUE(lqtest::runUntil([&] { return !tipText().empty(); }));
  EXPECT_EQ(nav->topViewController(), page) << "the page stays with its choices";
  // The tick survives the failure, so the user can confirm again straight away, as the second half
  // of this test does.
  EXPECT_TRUE(page->backReason()->isRowSelected(0));
  clearTip();

  // The delay of 0.3 leaves time to push another screen while the request is still under way.
  service.on("api/add_to_refund", {200, json{{"code", "0"}, {"msg", "系统繁忙"}}.dump(), "application/json", {}, 0.3});
  confirm();
  auto other = kit::make<kit::ViewController>();
  other->init();
  nav->pushViewController(other, false);
  ASSERT_TRUE(waitFor("api/add_to_refund", 2));
  settle();
  // One settle() lasts about as long as the answer's delay, so the second gives the answer time to
  // arrive and be handled before the silence is checked.
  settle();
  EXPECT_EQ(tipText(), "") << "no message over another screen";
  // The message is held back, but the loading sign must still be taken down.
  EXPECT_EQ(lqtest::hudText(*window, kLoadingViewTag), "");
}

TEST_F(Refund, TheReasonChooserLaysOutItsRowsAndNeedsADelegate) {
  open(order("30.00", "30.00", 1, {1}));
  const auto& reasons = page->backReason();
  // Four rows of 40 with a line of 1 between them: 4 x 41 less the line after the last is 163. Row
  // 3 starts at 3 x 41 = 123.
  EXPECT_EQ(reasons->frame().size.height, 41 * 4 - 1);
  EXPECT_EQ(reasons->labels().at(2)->text(), "预约不到");
  EXPECT_EQ(reasons->rows().at(3)->frame(), (kit::Rect{0, 123, reasons->frame().size.width, 40}));
  tick(1);
  EXPECT_TRUE(reasons->isRowSelected(1));
  EXPECT_TRUE(reasons->checks().at(1)->image());

  // Single choice as the report page uses it: a new choice clears the one before, silently.
  auto single = kit::make<drawbackReason>();
  single->initWithFrame({0, 0, 300, 10});
  single->setReasonArray({"广告", "色情", "敏感内容"});
  single->selectRow(0);
  EXPECT_FALSE(single->isRowSelected(0)) << "without a delegate a tap does nothing";
  auto deaf = std::make_shared<customDelegate>();  // takes no reasons
  single->setDelegate(deaf);
  single->selectRow(0);
  EXPECT_FALSE(single->isRowSelected(0)) << "nor with a delegate that does not take the reasons";
  // The refund page serves as a delegate that does take reasons, so what it collects shows what
  // the chooser reported.
  single->setDelegate(page);
  single->setSupportMultiple(false);
  // Not empty: it holds the reason ticked in row 1 above, and the two new ones are expected after
  // it.
  const auto before = page->reasonArray();
  single->selectRow(0);
  single->selectRow(2);
  EXPECT_FALSE(single->isRowSelected(0));
  EXPECT_TRUE(single->isRowSelected(2));
  auto told = before;
  told.push_back("广告");
  told.push_back("敏感内容");
  // Choosing row 2 clears row 0 without telling the delegate, so "广告" stays in the collected
  // reasons. A delegate used with single choice has to allow for this.
  EXPECT_EQ(page->reasonArray(), told) << "the cleared row is not reported";
}

TEST_F(Refund, DrawnWithReasonsTicked) {
  // Both prices are divided by all 3 codes, including the one in state 2: 120.00 / 3 is the 40.00
  // and 99.90 / 3 the 33.30 looked for below.
  open(order("99.90", "120.00", 3, {1, 1, 2}));
  tick(0);
  tick(2);
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-refund.png");
  EXPECT_TRUE(
      lqtest::showsReadably(*window, {"申请退款", "40.00", "￥33.30", "退款原因", "买多了/买错了", "计划有变没时间消费",
                                      "预约不到", "其他原因", "确认退款", "暂不收取手续费"}));
}

}  // namespace
