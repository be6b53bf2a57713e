// The shop page's actions (calls, the merchant hand-off, follow, chat, map, environment, QR card)
// and its scrolling bar with the pinned tab bar.
#include "ShopPageFixture.h"
#include "chat/VZChatViewController.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Settings.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/views/WaterfallGridView.h"
#include "service/records/VZImageItem.h"
#include "share/VZSnsModel.h"
#include "shop/VZShopEnvironmentView.h"
#include "shop/VZStoreHeader.h"
#include "support/NotificationCounter.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"
#include "ui/shop/VZShopQRCodeView.h"
#include "wechat/WXApi.h"

namespace shoptest {
namespace {

// Calls the shop page's actions directly and checks the outcome where it surfaces: sheets, tips,
// opened addresses, requests, the navigation stack and the feed's scrolling. openShop() serves a
// shop and opens the page for it, so changes to the answer and the login come first. The
// application, the session and the SDK log are shared between tests, which is why several tests
// reset them or compare with a starting value. Where tips follow one another, the clock is moved
// on by 3 seconds so that an old one is not read as the new one.
class Actions : public ShopPageTest {
 protected:
  void openShop(const json& shop = shopAnswer()) {
    serveShop(shop);
    openById("77");
    ASSERT_TRUE(loaded());
  }
  static std::shared_ptr<kit::Alert> shownSheet() {
    auto shown = kit::Alert::presented();
    return shown.empty() ? nullptr : shown.back();
  }
  static std::vector<std::string> buttons(const kit::Alert& sheet) {
    std::vector<std::string> out;
    for (long i = 0; i < sheet.numberOfButtons(); ++i) out.push_back(sheet.buttonTitleAtIndex(i));
    return out;
  }
};

// A number that is empty, JSON null, or the text "null" or "(null)" counts as missing, and the
// sheet closes up around it. With none left there is a tip and no sheet.
TEST_F(Actions, TheCallSheetOffersTheShopsRealNumbers) {
  struct Row {
    json first, second;
    std::vector<std::string> offered;  // without "取消"
  };
  const std::vector<Row> rows{
      {"020-1", "020-2", {"020-1", "020-2"}},
      {"", "020-2", {"020-2"}},
      {"020-1", "(null)", {"020-1"}},
      {"null", "", {}},
      {nullptr, nullptr, {}},
  };
  for (const auto& row : rows) {
    json shop = shopAnswer();
    shop["store_phone_first"] = row.first;
    shop["store_phone_second"] = row.second;
    openShop(shop);
    page->storePhoneCall();
    auto sheet = shownSheet();
    if (row.offered.empty()) {
      EXPECT_FALSE(sheet) << row.first.dump();
      EXPECT_EQ(tipText(), "该店还没有联系电话~");
    } else {
      ASSERT_TRUE(sheet) << row.first.dump();
      auto expected = row.offered;
      expected.push_back("取消");
      EXPECT_EQ(buttons(*sheet), expected);
      EXPECT_EQ(sheet->title(), "拨打电话咨询");
      // A sheet left open would be the last one presented and could be taken for the next row's.
      sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    }
    lqtest::clock().advance(3);
    window->setHidden(true);
  }
}

TEST_F(Actions, DiallingOpensTheNumberAndCancelDialsNothing) {
  openShop();
  auto& app = kit::Application::sharedApplication();
  app.setInstalledSchemesForTests({"telprompt"});
  // The list of opened addresses belongs to the shared application, so the test measures growth
  // and not the total.
  const size_t before = app.openedURLsForTests().size();
  page->storePhoneCall();
  auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  sheet->clickButtonAtIndex(sheet->cancelButtonIndex());
  EXPECT_EQ(app.openedURLsForTests().size(), before);
  page->storePhoneCall();
  sheet = shownSheet();
  sheet->clickButtonAtIndex(0);
  ASSERT_EQ(app.openedURLsForTests().size(), before + 1);
  // The number is percent-encoded before it goes into the address: the hyphen becomes %2D, and the
  // space in the hot line below %20.
  EXPECT_EQ(app.openedURLsForTests().back(), "telprompt://020%2D12345678");

  kit::Settings::shared().setForTests("appeal_hot_line", "400 1234");
  page->appeal();
  sheet = shownSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "拨打申诉电话");
  EXPECT_EQ(buttons(*sheet), (std::vector<std::string>{"400 1234", "取消"}));
  sheet->clickButtonAtIndex(0);
  EXPECT_EQ(app.openedURLsForTests().back(), "telprompt://400%201234");
  app.setInstalledSchemesForTests({});
}

// A third-party login needs both the site and its id, giving third&2&wx%209. A login name goes out
// when a password is stored, yet the place after its last & stays empty. Anything incomplete gives
// the bare scheme.
TEST_F(Actions, TheMerchantHandOffNeverCarriesThePassword) {
  struct Row {
    std::optional<std::string> site, thirdId, login, password;
    std::string address;
  };
  const std::vector<Row> rows{
      {"2", "wx 9", "amy", "secret", "glamSaller://third&2&wx%209"},
      {std::nullopt, std::nullopt, "amy@lq", "secret", "glamSaller://lq&amy%40lq&"},
      {std::nullopt, std::nullopt, "amy", std::nullopt, "glamSaller://"},
      {"2", std::nullopt, std::nullopt, std::nullopt, "glamSaller://"},
  };
  auto gdm = GlobalDataModel::sharedInstance();
  for (const auto& row : rows) {
    gdm->setThirdSiteType(row.site);
    gdm->setThirdUserId(row.thirdId);
    gdm->setUserLoginName(row.login);
    gdm->setPassWord(row.password);
    EXPECT_EQ(VZStoreDetailController::merchantAddress(*gdm), row.address) << row.address;
  }
  openShop();
  auto& app = kit::Application::sharedApplication();
  app.setInstalledSchemesForTests({});
  page->toManageMyStore();
  EXPECT_EQ(app.openedURLsForTests().back(), kit::Settings::shared().string("merchant_app_store_url"));
  app.setInstalledSchemesForTests({"glamSaller"});
  page->toManageMyStore();
  EXPECT_EQ(app.openedURLsForTests().back(), "glamSaller://");
  app.setInstalledSchemesForTests({});
}

// Three presses of one button: success takes the count from nothing to 1, a 500 leaves both button
// and count as they were, and the last success brings it back to 0. Each press acts on the present
// state, so the third one unfollows.
TEST_F(Actions, FollowingChangesTheCountOnlyOnSuccess) {
  logIn();
  json shop = shopAnswer();
  shop.erase("fans_num");
  openShop(shop);
  lqtest::NotificationCounter followed("FollowNotificationName");
  lqtest::NotificationCounter unfollowed("CancelFollowSuccessNotifiactionName");
  auto button = page->storeHeader()->followBtn();
  service.onJson("mapi/follow", answer(json::object()));
  page->storeFollow(*button);
  ASSERT_TRUE(lqtest::runUntil([&] { return button->isSelected(); }, 5))
      << tipText() << " " << service.requestCount("mapi/follow");
  EXPECT_EQ(page->distanceItem()->fans_num, 1) << "no count counts 0";
  EXPECT_EQ(followed.count, 1);
  EXPECT_EQ(tipText(), "关注成功");
  const auto sent = requestsTo("mapi/follow");
  ASSERT_EQ(sent.size(), 1u);
  lqtest::clock().advance(3);

  service.on("mapi/follow", {500, "oops"});
  page->storeFollow(*button);
  ASSERT_TRUE(waitFor("mapi/follow", 2));
  // A failure changes nothing that could be waited for, so the page just gets time to handle it.
  settle();
  EXPECT_TRUE(button->isSelected());
  EXPECT_EQ(page->distanceItem()->fans_num, 1);

  service.onJson("mapi/follow", answer(json::object()));
  page->storeFollow(*button);
  ASSERT_TRUE(lqtest::runUntil([&] { return !button->isSelected(); }, 5));
  EXPECT_EQ(page->distanceItem()->fans_num, 0);
  EXPECT_EQ(unfollowed.count, 1);
  EXPECT_EQ(tipText(), "取消关注");
}

// The owner in the answer is user 900, whose chat id has a b in front. The page is opened by
// another user, by 900 and without an owner; in the last two cases it stays on top of the stack.
TEST_F(Actions, ChatGoesToTheOwnerUnlessItIsTheOwnShop) {
  logIn();
  openShop();
  page->sendMessage();
  auto chat = std::dynamic_pointer_cast<VZChatViewController>(nav->topViewController());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->targetId(), "b900");
  EXPECT_EQ(chat->title(), "店长小鹿");
  nav->popToViewController(page, false);
  window->setHidden(true);

  logIn("900");
  openShop();
  page->sendMessage();
  EXPECT_EQ(nav->topViewController(), page);
  window->setHidden(true);

  logIn();
  json ownerless = shopAnswer();
  ownerless.erase("store_owner_info");
  openShop(ownerless);
  page->sendMessage();
  EXPECT_EQ(nav->topViewController(), page);
}

TEST_F(Actions, MapEnvironmentAndQRCard) {
  json shop = shopAnswer();
  // 0 is a valid coordinate; only a missing one makes the address unusable, which the reset
  // longitude shows.
  shop["store_latitude"] = 0;
  openShop(shop);
  page->toAddress();
  EXPECT_NE(nav->topViewController(), page) << "latitude 0 is a place";
  EXPECT_EQ(nav->topViewController()->title(), "甲漆坊天河店");
  nav->popToViewController(page, false);
  page->distanceItem()->store_longitude.reset();
  page->toAddress();
  EXPECT_EQ(tipText(), "地址不合法");
  EXPECT_EQ(nav->topViewController(), page);
  lqtest::clock().advance(3);

  page->logoClick();
  EXPECT_EQ(tipText(), "该店暂时还没有店铺环境");
  lqtest::clock().advance(3);

  page->fillQRcodeView();
  ASSERT_TRUE(page->codeView());
  EXPECT_EQ(page->codeView()->alpha(), 1);
  page->codeTapGesture();
  // Closing gets 0.31 seconds of clock time, after which the page no longer holds the card.
  lqtest::clock().advance(0.31);
  EXPECT_FALSE(page->codeView());
}

TEST_F(Actions, AVirtualShopsEnvironmentIsTheOwnersLook) {
  json shop = shopAnswer();
  shop["store_type"] = 1;
  shop["env_images"] = {{"pic_num", 1}, {"pics", json::array({{{"imageid", "e1"}, {"width", 600}, {"height", 400}}})}};
  openShop(shop);
  ASSERT_EQ(page->distanceItem()->pics.size(), 1u);
  page->logoClick();
  std::shared_ptr<VZShopEnvironmentView> shown;
  // The gallery is put on the main window and not into the page, so it is looked for there; it
  // also has to be removed by hand at the end.
  for (const auto& v : VZShopEnvironmentView::mainWindow()->subviews())
    if (auto e = std::dynamic_pointer_cast<VZShopEnvironmentView>(v)) shown = e;
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->textLabel()->text(), "店主形象");
  shown->removeFromSuperview();
}

TEST_F(Actions, SharingNeedsTheNetworkAndWeChat) {
  openShop();
  WXApi::setInstalledForTests(false);
  page->share();
  ASSERT_TRUE(page->activityView());
  page->activityView()->buttonViews()[0]->buttonTapped();
  EXPECT_EQ(tipText(), "您当前没有安装微信!~");
  lqtest::clock().advance(3);
  WXApi::setInstalledForTests(true);
  SDKCallLog::shared().clear();
  page->share();
  page->activityView()->buttonViews()[1]->buttonTapped();
  EXPECT_EQ(sdkCalls("MobClick", "event"), std::vector<std::string>{"weixin share"});
  const auto& shares = VZSnsModel::shareInstance()->bannerSharesForTests();
  ASSERT_FALSE(shares.empty());
  EXPECT_TRUE(shares.back().url.ends_with("/shop/index.html?id=77")) << shares.back().url;
  EXPECT_FALSE(shares.back().isFriend);
  WXApi::setInstalledForTests(false);
}

// Scrolling with a 300-point header and no packets at system 7: T = 300 − 64 = 236.
TEST_F(Actions, TheTabBarPinsUnderTheBarAtTAndTheBarShowsOnTheFirstMoveDown) {
  // At system 7 the bar is 64 high, and the pinned tab bar stands right beneath it.
  kit::Device::current().setSystemVersionForTests("7.0");
  openShop();
  auto header = page->storeHeader();
  auto f = header->frame();
  f.size.height = 300;
  header->setFrame(f);
  page->reloadView();
  auto grid = page->feedView()->collectionView();
  grid->setContentOffset({0, 1});
  ASSERT_TRUE(page->hasNavBar());
  EXPECT_EQ(page->navBar()->alpha(), 1);
  EXPECT_EQ(page->navTitleLabel()->text(), "甲漆坊天河店");
  // 236 itself does not pin yet; the next point does. Going back to 236 returns the tab bar to the
  // feed's header at y 300, directly under the shop header.
  grid->setContentOffset({0, 236});
  EXPECT_FALSE(page->floating());
  grid->setContentOffset({0, 237});
  EXPECT_TRUE(page->floating());
  EXPECT_EQ(page->selectView()->superview().get(), page->view().get());
  EXPECT_EQ(page->selectView()->frame().y(), 64);
  grid->setContentOffset({0, 236});
  EXPECT_FALSE(page->floating());
  EXPECT_EQ(page->selectView()->superview().get(), page->feedHeaderBG().get());
  EXPECT_EQ(page->selectView()->frame(), kit::Rect(0, 300, 375, 45));
  // Showing and hiding use different limits: on the way down 1 point was enough, on the way up the
  // bar is still there at 6 and gone at 4. The back button then sits in the page's own view.
  grid->setContentOffset({0, 6});
  EXPECT_EQ(page->navBar()->alpha(), 1);
  grid->setContentOffset({0, 4});
  EXPECT_EQ(page->navBar()->alpha(), 0);
  EXPECT_EQ(page->backBtn()->superview().get(), page->view().get());
  kit::Device::current().resetForTests();
}

// 15 characters are cut to 12. The second half needs the shop id in the login to match the opened
// shop, 77, so that a missing name is taken from the session.
TEST_F(Actions, TheBarTitleIsCutAndTheOwnShopFallsBackToTheSessionName) {
  json shop = shopAnswer();
  shop["store_name"] = "一二三四五六七八九十壹贰叁肆伍";
  openShop(shop);
  EXPECT_EQ(page->navBar()->alpha(), 0);  // made on first use
  EXPECT_EQ(page->navTitleLabel()->text(), "一二三四五六七八九十壹贰");
  window->setHidden(true);

  logIn("900", "77");
  GlobalDataModel::sharedInstance()->setUser_store_name(std::string("我的小店"));
  shop.erase("store_name");
  openShop(shop);
  // Called for its effect: the bar and its title are made on first use.
  page->navBar();
  EXPECT_EQ(page->navTitleLabel()->text(), "我的小店");
}

}  // namespace
}  // namespace shoptest
