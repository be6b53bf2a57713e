// The recharge success page: its layout, the activity banner, the pay-password offer and the ways
// back to where the recharge began.
#include <cmath>
#include <fstream>
#include <iterator>

#include "WalletScreenFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/views/Input.h"
#include "lq/data/Model.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/records/VZActivityItem.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VScrollView.h"
#include "ui/routes/VZPayRoutes.h"
#include "wallet/balance/VZMyBalanceVC.h"
#include "wallet/balance/VZRechargeSucVC.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/security/VZSecurityVC.h"

namespace wallettest {
namespace {

// Drives the recharge success page against the loopback service and checks what it shows and where
// its buttons lead. SetUp() registers default answers, and a test that needs a different one
// registers it before open(), since the page asks for its banner while it opens. open() builds the
// page through make(), pushes it and waits for that request; the test then reads frames and texts
// or taps. The ways back are judged by the top view controller, so those tests lay out the stack
// underneath first and call settle() before they look.
double rounded(double v) {
  // Two decimals are enough to compare scaled layout values exactly: 123.0467 becomes 12304.67,
  // then 12305, then 123.05.
  return std::round(v * 100) / 100;
}

class RechargeSuccessTest : public WalletScreenTest {
 protected:
  void SetUp() override {
    WalletScreenTest::SetUp();
    service.onJson("mapi/get_activity_banners", answer(json::array()));
    service.onJson("mapi/get_gift_card_list", answer(json::array()));
    service.onJson("api/finance/user/balance", answer({{"balance", 5000}}));
  }
  std::shared_ptr<VZRechargeSucVC> make(int64_t fromType = 0, double value = 50) {
    auto page = kit::make<VZRechargeSucVC>();
    page->initWithShowBackButton(true);
    // Denomination and value are the same number, so a test names a single amount and the page's
    // text follows from it.
    page->setItem(lq::modelOfClass<VZRechargebleCardItem>(card(3, "卡", value, value)));
    // The origin decides where goBack() leads: 0 returns to a cards page, 1 to the pay page. It is
    // set before the page is pushed.
    page->setRechargeSuccFromType(fromType);
    return page;
  }
  std::shared_ptr<VZRechargeSucVC> open(int64_t fromType = 0, double value = 50) {
    auto page = make(fromType, value);
    push(page);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(waitFor("mapi/get_activity_banners", 1));
    // The condition is never true, so this runs for the full 0.1 and gives the page time to handle
    // the answer that follows the request.
    lqtest::runUntil([] { return false; }, 0.1);
    return page;
  }
  // Returns the base type so that cards pages and plain screens can stand in one braced list; the
  // loops over such lists compile only when all elements have the same type.
  std::shared_ptr<kit::ViewController> cardsPage() {
    auto cards = kit::make<VZRechargeableCardsVC>();
    cards->initWithShowBackButton(true);
    return cards;
  }
  // A bare screen that stands for a page goBack() has to pass over, as it is neither a cards page
  // nor a pay page.
  std::shared_ptr<kit::ViewController> plain() {
    auto screen = kit::make<kit::ViewController>();
    screen->init();
    return screen;
  }
};

TEST_F(RechargeSuccessTest, TheAmountAndTheLayoutOnA375By667Screen) {
  auto page = open(0, 50);
  EXPECT_EQ(page->chargeDetailL()->text(), "本次充值金额为50.00元!");
  EXPECT_EQ(page->chargeSucL()->text(), "充值成功!");
  const auto mark = page->getImageV()->frame();
  EXPECT_EQ(rounded(mark.x()), 123.05);
  EXPECT_EQ(rounded(mark.y()), 38.75);
  EXPECT_EQ(rounded(page->actImageV()->frame().height()), 381.80);
  // The empty activity list shows the block with an empty image area; a tap on it does nothing.
  ASSERT_TRUE(lqtest::runUntil([&] { return !page->actTitleL()->isHidden(); }));
  // The image area stays visible although no activity came, so the tap handler can run without an
  // item and must cope with that.
  EXPECT_FALSE(page->actImageV()->isHidden());
  // The handler is called directly; settle() then gives a wrongly started push time to show up as
  // a different top screen.
  page->activeTap();
  settle();
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_EQ(page->contentScroll()->contentSize().height, page->actImageV()->frame().maxY());
}

TEST_F(RechargeSuccessTest, AnArrivedActivityImageTakesTheFullWidthAtItsOwnAspect) {
  // The image answer carries a real PNG from the resources, because the test waits for an image
  // that has actually been decoded.
  std::ifstream file(std::string(LACQUER_SOURCE_DIR) + "/resources/images/balance_rechargeableBG@2x.png",
                     std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as an empty string, so the test stops here instead of
  // waiting for an image that cannot come.
  ASSERT_FALSE(png.empty());
  // The request name joins the id, width and height listed in the banner answer below: act1, 750
  // and 400.
  service.on("act1_750_400", lqtest::LoopbackService::Response{200, png, "image/png"});
  service.onJson("mapi/get_activity_banners",
                 answer(json::array({{{"banner_type", "1"},
                                      {"jump_id", 5},
                                      {"title", "春日活动"},
                                      {"detail", "https://m.lacquer.example/a"},
                                      {"image_list", {{{"imageid", "act1"}, {"width", "750"}, {"height", "400"}}}}}})));
  auto page = open();
  EXPECT_EQ(requestsTo("mapi/get_activity_banners")[0].field("channel"), "channel_recharge");
  ASSERT_TRUE(lqtest::runUntil([&] { return page->actImageV()->image() != nullptr; }, 10));
  EXPECT_EQ(page->actImageV()->frame().width(), 375);
  // The stated size is 750 by 400, so at the screen's width of 375 the height is 375 * 400 / 750 =
  // 200.
  EXPECT_EQ(page->actImageV()->frame().height(), 200);
  EXPECT_EQ(page->contentScroll()->contentSize().height, page->actImageV()->frame().maxY());
  ASSERT_TRUE(page->actitem());
  EXPECT_EQ(page->actitem()->title, "春日活动");
}

TEST_F(RechargeSuccessTest, AFailedBannerRequestEndsThePageBelowTheButtons) {
  service.onJson("mapi/get_activity_banners", refusal("500", "忙"));
  auto page = open();
  // The banner's image area alone is 381.80 high in the layout test, so a content height under 300
  // is reached only once the banner block no longer counts.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->contentScroll()->contentSize().height < 300; }));
  EXPECT_TRUE(page->actTitleL()->isHidden());
  EXPECT_TRUE(page->actImageV()->isHidden());
  // Without a banner the scroll content ends 50 below the home button instead of at the bottom of
  // the image.
  EXPECT_EQ(page->contentScroll()->contentSize().height, page->backHomeBtn()->frame().maxY() + 50);
}

// Three visits: with a pay password no alert appears, without one the offer is first declined and
// then, on a new page, accepted. The window is hidden between visits so that each starts from a
// new root.
TEST_F(RechargeSuccessTest, ThePayPasswordIsOfferedOncePerVisitWithoutOne) {
  auto page = open();
  EXPECT_FALSE(kit::Alert::top());
  window->setHidden(true);

  // The fixture signs in with a pay password set; clearing the flag before the next page opens is
  // what brings up the offer.
  GlobalDataModel::sharedInstance()->setUser_finance_password_status(false);
  root = plain();
  show(root);
  page = open();
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "为了您的账户安全，请尽快设置支付密码");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "稍后再说");
  alert->clickButtonAtIndex(0);
  settle();
  EXPECT_FALSE(kit::Alert::top());
  EXPECT_FALSE(nav->presentedViewController());
  // Stands for coming back to the same page, which must not ask again. The new page further down
  // does ask, so the offer is remembered per page and not per session.
  page->viewWillAppear(false);
  EXPECT_FALSE(kit::Alert::top());
  window->setHidden(true);

  root = plain();
  show(root);
  page = open();
  ASSERT_TRUE(kit::Alert::top());
  kit::Alert::top()->clickButtonAtIndex(1);
  settle();
  auto presented = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(presented);
  auto set = std::dynamic_pointer_cast<VZSetPayPasswordVC>(presented->topViewController());
  ASSERT_TRUE(set);
  EXPECT_EQ(set->delegate(), page);
  EXPECT_EQ(set->setPayPasswordType(), 0);
  // The password screen is dismissed first, so that the controller found as presented below can
  // only be the one the page puts up for the security question.
  nav->dismissViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(page->clickGotoSetSecurityVC());
  settle();
  presented = std::dynamic_pointer_cast<kit::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(presented);
  auto security = std::dynamic_pointer_cast<VZSecurityVC>(presented->topViewController());
  ASSERT_TRUE(security);
  // Type 1 is the mode that sets a question; type 0 would verify an existing one.
  EXPECT_EQ(security->securityType(), 1);
}

TEST_F(RechargeSuccessTest, BackAnnouncesTheRechargeAndReturnsToTheFirstCardsPageFromTheRoot) {
  lqtest::NotificationCounter announced("BalanceRechargeSuccessNotification");
  // pay page, cards, recharge, success, balance, cards, recharge, success
  auto lowerCards = cardsPage();
  // Above the root this puts cards pages at positions 2 and 6, with the success page at 8. A
  // search from the top would stop at 6, so ending on lowerCards proves that the search starts at
  // the bottom.
  for (const auto& screen : {plain(), lowerCards, plain(), plain(), plain(), cardsPage(), plain()})
    nav->pushViewController(screen, false);
  auto page = open(0);
  page->goBack();
  settle();
  EXPECT_EQ(announced.count, 1);
  EXPECT_EQ(nav->topViewController(), lowerCards);
}

TEST_F(RechargeSuccessTest, BackFromAPayPageRechargeReturnsToThePayPage) {
  lqtest::NotificationCounter announced("BalanceRechargeSuccessNotification");
  service.onJson("mapi/get_subscribe_info", answer({{"order_id", "O1"}, {"goods_price", "10.00"}}));
  auto payPage = VZRoutes::bookingPayment("S1", {});
  nav->pushViewController(payPage, false);
  // A cards page lies between the pay page and the success page, so origin 1 has to go past it,
  // where origin 0 would stop.
  for (const auto& screen : {cardsPage(), plain()}) nav->pushViewController(screen, false);
  auto page = open(1);
  page->goBack();
  settle();
  EXPECT_EQ(announced.count, 1);
  EXPECT_EQ(nav->topViewController(), payPage);

  // With no such screen below, only the announcement.
  auto alone = open(1);
  // Popping to the root removes the pay page as well; the same success page is then pushed again
  // straight over the root, leaving goBack() no target.
  nav->popToRootViewControllerAnimated(false);
  push(alone);
  alone->goBack();
  settle();
  EXPECT_EQ(announced.count, 2);
  EXPECT_EQ(nav->topViewController(), alone);
}

TEST_F(RechargeSuccessTest, CheckBalancePopsToABalancePageOrPushesOne) {
  auto balance = kit::make<VZMyBalanceVC>();
  balance->initWithShowBackButton(true, true, true);
  // The stack becomes root, balance, cards, success, so the tap has to pop two screens to reach
  // the existing balance page.
  push(balance);
  nav->pushViewController(cardsPage(), false);
  auto page = open();
  kit::input::tap(page->checkBalanceBtn());
  settle();
  EXPECT_EQ(nav->topViewController(), balance);

  // The earlier balance page must leave the stack, or the button would pop to it again instead of
  // pushing a new one.
  nav->popToRootViewControllerAnimated(false);
  page = open();
  kit::input::tap(page->checkBalanceBtn());
  settle();
  auto pushed = std::dynamic_pointer_cast<VZMyBalanceVC>(nav->topViewController());
  ASSERT_TRUE(pushed);
  EXPECT_TRUE(pushed->isShowHeaderRefresh());
  EXPECT_FALSE(pushed->isShowFooterRefresh());
  // Root, success page and the new balance page: the success page stays underneath, and the pop
  // below returns to it.
  EXPECT_EQ(nav->viewControllers().size(), 3u);

  nav->popViewControllerAnimated(false);
  settle();
  kit::input::tap(page->backHomeBtn());
  settle();
  EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(RechargeSuccessTest, TheSwipeBackIsRefused) {
  auto page = open();
  const auto& gesture = nav->interactivePopGestureRecognizer();
  ASSERT_TRUE(gesture);
  // The refusal takes effect only if the recognizer asks this page, which is why its delegate is
  // checked too. The cast gives the page's address as its delegate base, the one the recognizer
  // holds.
  EXPECT_FALSE(page->gestureRecognizerShouldBegin(*gesture));
  EXPECT_EQ(gesture->delegate().get(), static_cast<kit::GestureRecognizerDelegate*>(page.get()));
}

TEST_F(RechargeSuccessTest, DrawnReadably) {
  auto page = open();
  // Time moves on and layout is forced, so that the texts are examined in their final places.
  lqtest::clock().advance(1);
  window->layoutIfNeeded();
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"充值成功!", "本次充值金额为50.00元!", "返回首页", "查看余额", "热门活动", "客服电话"}));
}

}  // namespace
}  // namespace wallettest
