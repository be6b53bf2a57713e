// The pay result page of a group-deal order: its three faces, the telephone numbers it offers and
// dials, and the way back past the confirm page.
#include <gtest/gtest.h>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/ActionSheet.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/Window.h"
#include "pay/VZPayResultController.h"
#include "pay/failedReason.h"
#include "pay/successBottom.h"
#include "pay/successTop.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "support/HUDText.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZOrderRoutes.h"

namespace {

using Phones = std::pair<std::optional<std::string>, std::optional<std::string>>;

// Holds the inputs of the page as members with usable defaults. A test changes the members it
// cares about and then calls open(), which builds a new window, navigation stack and page from
// them.
class PayResult : public ::testing::Test {
 protected:
  // Hides the last window opened, and copes with a test that opened none. Tests that call open()
  // more than once hide the earlier windows themselves, because the member is overwritten.
  void TearDown() override {
    if (window) window->setHidden(true);
  }
  // Pushes the page over the screens below it, as the confirm page pushes it, and builds it.
  std::shared_ptr<VZPayResultController> open(int64_t result, const std::string& reason = "",
                                              std::vector<std::shared_ptr<kit::ViewController>> below = {}) {
    // A plain root screen lies at the bottom of the stack, so the page is pushed and has something
    // to go back to even when no screens are given in below.
    auto root = kit::make<kit::ViewController>();
    root->init();
    nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(root);
    window = lqtest::keyWindow(nav);
    for (const auto& vc : below) nav->pushViewController(vc, false);
    page = kit::make<VZPayResultController>();
    page->initWithShowBackButton(true);
    // The inputs are set before the push, since the push is what brings the view up. The order and
    // the deal are handed over as shared pointers, so their fields also have to be filled before
    // open().
    page->setResult(result);
    page->setErrcode(reason);
    page->setOrderName(orderName);
    page->setOrderNumber("LQ20261218001");
    page->setRePay(rePay);
    page->setMyItem(order);
    page->setOrderInfo(deal);
    nav->pushViewController(page, false);
    // Runs the work queued by the push, so that the page's subviews are there when open() returns.
    kit::RunLoop::main().runPending();
    return page;
  }
  // Reads the text of the tip shown in the window, found by its view tag. No window gives an empty
  // string, the same as no tip.
  std::string tip() const { return window ? lqtest::hudText(*window, kTipViewTag) : ""; }
  // Moves the test clock on, so that transitions started by a tap or by goBack() are over before
  // the stack or the layout is examined.
  void settle() { lqtest::clock().advance(1); }

  std::string orderName = "法式渐变美甲套餐";
  bool rePay = false;
  std::shared_ptr<myCouponsItem> order = kit::make<myCouponsItem>();
  std::shared_ptr<VZCouponsItem> deal = kit::make<VZCouponsItem>();
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZPayResultController> page;
};

TEST_F(PayResult, EachResultCodeBuildsItsFaceOnceTheViewHasLoaded) {
  open(0);
  EXPECT_EQ(page->title(), "支付成功");
  ASSERT_TRUE(page->topViw());
  EXPECT_EQ(page->topViw()->orderNameLabel()->text(), "法式渐变美甲套餐");
  // The label puts its own prefix before the bare order number set in open().
  EXPECT_EQ(page->topViw()->spendCode()->text(), "订单号：LQ20261218001");
  EXPECT_TRUE(page->resultImageView()->image());
  EXPECT_FALSE(page->failedView());
  window->setHidden(true);

  open(1, "余额不足");
  EXPECT_EQ(page->title(), "支付失败");
  ASSERT_TRUE(page->failedView());
  EXPECT_EQ(page->failedView()->title_Label()->text(), "原因如下:");
  EXPECT_EQ(page->failedView()->failedLabel()->text(), "余额不足");
  // The failure box keeps a margin of 7 on both sides of a 375-wide screen: it starts at 7, is 361
  // wide and so ends at 368.
  EXPECT_EQ(page->failedView()->frame(), (kit::Rect{7, 145, 375 - 14, 110}));
  // The reason is shown twice, in the failure box and as a tip over the page.
  EXPECT_EQ(tip(), "余额不足");
  EXPECT_FALSE(page->topViw());
  window->setHidden(true);

  // Any code without a face of its own gets a bare page: a reason is passed here too, yet no tip
  // appears. Only 0 and 1 are checked as having a face.
  open(2, "无");
  EXPECT_FALSE(page->topViw());
  EXPECT_FALSE(page->failedView());
  EXPECT_FALSE(page->resultImageView()->image());
  EXPECT_EQ(tip(), "");
}

TEST_F(PayResult, TheHeaderGrowsWithALongNameAndTheFooterFollowsIt) {
  open(0);
  const kit::Rect shortHeader = page->topViw()->frame();
  const kit::Rect shortFooter = page->bottomView()->frame();
  EXPECT_EQ(shortFooter.minY(), shortHeader.maxY() + 15);
  window->setHidden(true);
  // Must change before open(), because the header is laid out from the name the page gets there.
  // The first frames were copied by value, so they outlive the first page.
  orderName = "法式渐变美甲套餐，含卸甲、修型、护理与手部按摩，工作日与周末通用，每人限购两张，需提前一天预约";
  open(0);
  const kit::Rect header = page->topViw()->frame();
  EXPECT_GT(header.size.height, shortHeader.size.height + 20) << "two more lines at least";
  EXPECT_EQ(page->bottomView()->frame().minY(), header.maxY() + 15);
  // The order number moves down with the name: at least 10 below it, and still inside the header,
  // which therefore has to grow by the added lines.
  EXPECT_GE(page->topViw()->spendCode()->frame().minY(), page->topViw()->orderNameLabel()->frame().maxY() + 10);
  EXPECT_LE(page->topViw()->spendCode()->frame().maxY(), header.size.height);
  // The scroll area has to reach the footer's lower edge, otherwise its buttons could not be
  // scrolled into view after a long name.
  EXPECT_GE(page->contentScroll()->contentSize().height, page->bottomView()->frame().maxY());
}

TEST_F(PayResult, TheNumbersComeFromOneSourceWithTheServiceNumberAsFallback) {
  // The fallback is set for the whole test, so the rows that expect other numbers also show that
  // it is not used too early.
  kit::Settings::shared().setForTests(VZPayResultController::kServicePhoneSetting, "400-800-1234");
  const std::optional<std::string> none;
  // A source is taken whole, never mixed. The order comes first, or the deal when paying again,
  // and one usable number is enough to keep it: in the fourth row the deal has just "021-4444",
  // and the order's "021-1111" is not added. Unset, empty, blank, "null", "(null)" and "<null>"
  // count as no number. The offered places are kept too, so a lone second number stays second.
  struct Row {
    const char* name;
    bool rePay;
    Phones order, deal;
    Phones offered;
  } rows[] = {
      {"first payment: the order's",
       false,
       {"021-1111", "021-2222"},
       {"021-3333", "021-4444"},
       {"021-1111", "021-2222"}},
      {"paying again: the deal's", true, {"021-1111", "021-2222"}, {"021-3333", "021-4444"}, {"021-3333", "021-4444"}},
      {"order without numbers: the deal's second alone",
       false,
       {none, "(null)"},
       {" ", "021-4444"},
       {none, "021-4444"}},
      {"one usable number of the first source keeps it",
       true,
       {"021-1111", none},
       {"<null>", "021-4444"},
       {none, "021-4444"}},
      {"neither: the service number", false, {"null", ""}, {none, none}, {"400-800-1234", none}},
  };
  // The order and the deal are the same objects in each round, so all four numbers are
  // overwritten, unset ones included; otherwise a number from the row before would remain.
  for (const Row& row : rows) {
    rePay = row.rePay;
    order->store_phone_first = row.order.first;
    order->store_phone_second = row.order.second;
    deal->store_phone_first = row.deal.first;
    deal->store_phone_second = row.deal.second;
    open(0);
    EXPECT_EQ(page->phoneNum1(), row.offered.first) << row.name;
    EXPECT_EQ(page->phoneNum2(), row.offered.second) << row.name;
    window->setHidden(true);
  }
}

TEST_F(PayResult, TheSheetOffersTheNumbersAndDialsTheChosenOneEncoded) {
  order->store_phone_first = "021 5555#1";
  order->store_phone_second = "021-6666";
  open(0);
  auto& app = kit::Application::sharedApplication();
  app.setInstalledSchemesForTests({"telprompt"});
  // The application object is shared, so the test compares with the count taken here and not with
  // zero.
  const size_t opened = app.openedURLsForTests().size();
  kit::input::tap(page->bottomView()->phoneButton());
  auto sheet = std::dynamic_pointer_cast<kit::ActionSheet>(kit::Alert::top());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "拨打电话咨询");
  EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex()), "021 5555#1");
  EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->firstOtherButtonIndex() + 1), "021-6666");
  sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
  EXPECT_EQ(app.openedURLsForTests().size(), opened) << "取消 dials nothing";
  // Hands the choice straight to the page's handler, as the sheet itself has already been
  // dismissed by the cancel above.
  page->clickedButtonAtIndex(*sheet, sheet->firstOtherButtonIndex());
  ASSERT_EQ(app.openedURLsForTests().size(), opened + 1);
  // A space becomes %20 and # becomes %23. Left as it is, the # would start the fragment of the
  // URL and cut the number off after "5555".
  EXPECT_EQ(app.openedURLsForTests().back(), "telprompt://021%205555%231");
}

TEST_F(PayResult, TheOrdersButtonPushesTheOrdersPage) {
  open(0);
  kit::input::tap(page->bottomView()->ordersButton());
  settle();
  // Checked first with ASSERT, so that a tap that did nothing is reported as such before the kind
  // of page is examined.
  ASSERT_NE(nav->topViewController(), page);
  EXPECT_TRUE(VZRoutes::isMyCouponsList(*nav->topViewController()));
}

TEST_F(PayResult, BackGoesToTheOrdersPageWithItsNotificationElseToTheDealPage) {
  // Counts from here on and spans both halves of the test, which is why the second half still
  // expects 1.
  lqtest::NotificationCounter reload("kOrderResultBackToMyOrderListNotificationName");
  auto dealPage = VZRoutes::voucher(std::optional<int64_t>(7));
  auto orders = VZRoutes::myCouponsList();
  auto confirm = kit::make<kit::ViewController>();
  confirm->init();
  // The stack is now root, deal page, orders page, confirm page, result page. Going back lands on
  // the orders page, so it skips the confirm page and prefers the orders page although a deal page
  // is also there.
  open(0, "", {dealPage, orders, confirm});
  auto& swipe = *nav->interactivePopGestureRecognizer();
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(swipe)) << "no swiping back";
  auto other = kit::make<kit::PanGestureRecognizer>();
  // The refusal is limited to the navigation controller's own swipe; another recognizer may still
  // begin.
  EXPECT_TRUE(page->gestureRecognizerShouldBegin(*other));
  page->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), orders);
  EXPECT_EQ(reload.count, 1);
  window->setHidden(true);

  auto confirm2 = kit::make<kit::ViewController>();
  confirm2->init();
  open(0, "", {dealPage, confirm2});
  page->goBack();
  settle();
  EXPECT_EQ(nav->topViewController(), dealPage);
  EXPECT_EQ(reload.count, 1) << "no notification on the way to the deal page";
}

TEST_F(PayResult, ThePictureOpensBelowTheNavigationBar) {
  open(0);
  settle();
  // Both frames are converted to window coordinates, since the bar and the picture lie in
  // different parent views and their own frames cannot be compared.
  const kit::Rect bar = nav->navigationBar()->convertRect(nav->navigationBar()->bounds(), window.get());
  const kit::Rect picture = page->resultImageView()->convertRect(page->resultImageView()->bounds(), window.get());
  EXPECT_GE(picture.minY(), bar.maxY()) << "the picture starts under the translucent bar";
  EXPECT_EQ(picture.minY() - bar.maxY(), 20);
}

TEST_F(PayResult, TheThreeFacesAreDrawnReadably) {
  open(0);
  settle();
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"支付成功", "法式渐变美甲套餐", "订单号：LQ20261218001", "无需苦等短信，直接出示消费券就能消费喽~"}));
  window->setHidden(true);
  open(1, "订单已超过支付时间");
  settle();
  // The picture is written for a person to look at; the checks below work on the window and do not
  // read it.
  kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-pay-result-failed.png");
  EXPECT_TRUE(lqtest::showsReadably(*window, {"支付失败", "原因如下:", "订单已超过支付时间"}));
  window->setHidden(true);
  open(5);
  settle();
  // A code without a face has no required texts, so the list is empty and just the drawing of the
  // window is checked.
  EXPECT_TRUE(lqtest::showsReadably(*window, {}));
}

}  // namespace
