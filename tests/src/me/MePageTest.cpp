// The Me page: what it loads and copies into the session, the unread badge, where each row leads,
// the scroll mapping, the one-time hints, the camera alert and a signed-out page.
#include <nlohmann/json.hpp>
#include <type_traits>

#include "MeTestSupport.h"
#include "album/VZCollectAlbumVC.h"
#include "album/VZShowOrAlbumViewController.h"
#include "app/TesselTabBar.h"
#include "app/VZWebViewController.h"
#include "kit/capture/CaptureDevice.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/Renderer.h"
#include "kit/lists/TableView.h"
#include "kit/screens/StatusBar.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Device.h"
#include "me/VZMeVCCell.h"
#include "order/coupons/VZMyCouponsListVC.h"
#include "order/coupons/VZMyCouponsViewController.h"
#include "pay/VZScanCodeToPayVC.h"
#include "people/VZUserFollowListVC.h"
#include "people/VZUserFollowListViewController.h"
#include "people/VZUserLikeVC.h"
#include "people/VZUserMessageListVC.h"
#include "promo/awards/VZRecommendAwardVC.h"
#include "promo/redpackets/VZRedEnvelopeVC.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZMyShopOfEmptyVC.h"
#include "shop/VZStoreDetailController.h"
#include "support/NotificationCounter.h"
#include "support/ScreenCheck.h"
#include "support/TextMeasuring.h"
#include "ui/popups/VZHelpView.h"
#include "wallet/balance/VZMyBalanceVC.h"

namespace metest {
namespace {

// Asks the page itself for the cell instead of picking one from the table, so the result reflects
// the page's state at the time of the call. It is null if the row uses another cell class.
std::shared_ptr<VZMeVCCell> cellAt(VZMeVC& page, int64_t section, int64_t row) {
  return std::dynamic_pointer_cast<VZMeVCCell>(page.cellForRowAtIndexPath(*page.meTableView(), {section, row}));
}

TEST_F(MePageTest, SignedInLoadCopiesTheProfileThenAsksTheBalance) {
  // A name from an earlier session, so the test can tell that the profile's shop name really
  // replaces it.
  GlobalDataModel::sharedInstance()->setUser_store_name(std::string("旧店"));
  logIn();
  auto page = open();
  ASSERT_TRUE(loaded());
  const auto sent = service.requests();
  // Gives the position of the first request for a path in the order sent. A path that was not
  // requested gives the number of requests.
  auto at = [&](const std::string& path) {
    return std::find_if(sent.begin(), sent.end(), [&](const auto& r) { return r.path == "/" + path; }) - sent.begin();
  };
  EXPECT_LT(at("mapi/home"), at("secure/api/finance/user/balance")) << "the balance follows the profile";
  EXPECT_FALSE(requestsTo("mapi/home").front().hasField("host_id")) << "the own profile names no user";
  EXPECT_EQ(page->myBalance(), 12345);

  auto session = GlobalDataModel::sharedInstance();
  EXPECT_EQ(session->user_store_name(), "甲漆坊天河店");
  // The session keeps the id, the coordinates and the user type as text, whatever form they had in
  // the answer.
  EXPECT_EQ(session->user_store_id(), "77");
  EXPECT_EQ(session->user_store_latitude(), "23.13");
  EXPECT_EQ(session->user_store_longitude(), "113.32");
  EXPECT_EQ(session->userImage(), "avatar501");
  EXPECT_EQ(session->userNick(), "小甲");
  EXPECT_EQ(session->user_type(), "2");
  EXPECT_TRUE(session->user_finance_password_status());
  EXPECT_FALSE(session->user_finance_issue_status());
  EXPECT_EQ(session->user_city(), "广东省 广州市") << "only the parts the profile has, no \"(null)\"";

  // A profile without a shop name or an avatar leaves those session fields as they were.
  json plain = ownerProfile();
  // The new id 78 comes with an empty shop name. The page's own profile takes the 78, but the
  // session keeps 77 together with the old name, so the two never describe different shops.
  plain["user_store_name"] = "";
  plain["user_image"] = " ";
  plain["user_store_id"] = 78;
  // The city is treated differently from the name and the avatar: with both parts missing the
  // session's text becomes empty and does not keep the old place.
  plain["province"] = nullptr;
  plain["city"] = nullptr;
  service.onJson("mapi/home", answer(plain));
  const auto before = requestsTo("secure/api/finance/user/balance").size();
  // A profile update made elsewhere reaches the page by this notification, and the page loads
  // again.
  kit::NotificationCenter::defaultCenter().post("UserUpdateSuccessNotificationName");
  ASSERT_TRUE(lqtest::runUntil(
      [&] {
        // Both conditions are needed. The new balance request shows that the reload has got past
        // the profile, and the id 78 shows that the page holds the changed answer.
        return requestsTo("secure/api/finance/user/balance").size() > before && page->userInfo()->store_id == "78";
      },
      10));
  EXPECT_EQ(session->user_store_id(), "77");
  EXPECT_EQ(session->user_store_name(), "甲漆坊天河店");
  EXPECT_EQ(session->userImage(), "avatar501");
  EXPECT_EQ(session->user_city(), "");
}

TEST_F(MePageTest, UnreadBadgeAndTheTabBarAnnouncement) {
  struct Row {
    int64_t comments, likes, messages, chats;
    bool shown;
    std::string text;
    int posts;  // "UserHasMessageNotificationName" posts
    int64_t messageCount;
  };
  // The badge adds all four counts and stops at 99: 50 + 40 + 8 shows 98, while 1000 shows 99. The
  // announcement carries the uncapped sum without the chats, so 1000 is announced as 1000, and
  // three chats alone are announced with a count of 0. When everything is zero the badge is hidden
  // and nothing is announced.
  const Row rows[] = {
      {0, 0, 0, 0, false, "0", 0, 0},   {1, 0, 0, 0, true, "1", 1, 1},        {50, 40, 8, 0, true, "98", 1, 98},
      {90, 9, 0, 0, true, "99", 1, 99}, {1000, 0, 0, 0, true, "99", 1, 1000}, {0, 0, 0, 3, true, "3", 1, 0},
      {1, 0, 0, 2, true, "3", 1, 1},
  };
  logIn();
  auto page = open();
  ASSERT_TRUE(loaded());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text + " / chats " + std::to_string(row.chats));
    // The chat count does not come with the service's answer, so it has to be in the session
    // before the check that redraws the badge.
    GlobalDataModel::sharedInstance()->setUnReadChatCount(row.chats);
    service.onJson("mapi/check_new_msg",
                   answer({{"com_status", row.comments}, {"like_status", row.likes}, {"msg_status", row.messages}}));
    // Created anew for each row and before the check, so it counts only the announcements of this
    // row.
    lqtest::NotificationCounter announced("UserHasMessageNotificationName");
    const auto before = requestsTo("mapi/check_new_msg").size();
    page->checkUserMessage();
    // The sum alone could already be right before the answer arrives, as with the zero of the
    // first row, and a new request alone does not mean it has been answered. Together they show
    // that this row's counts are in.
    ASSERT_TRUE(lqtest::runUntil([&] {
      return requestsTo("mapi/check_new_msg").size() > before &&
             page->numberOfMessage() == row.comments + row.likes + row.messages;
    }));
    // Waits a little longer so that a second announcement would still be counted.
    lqtest::runUntil([] { return false; }, 0.1);
    auto badge = cellAt(*page, 1, 0)->alterNumberLabel();
    EXPECT_EQ(!badge->isHidden(), row.shown);
    if (row.shown) {
      EXPECT_EQ(badge->text(), row.text);
    }
    EXPECT_EQ(announced.count, row.posts);
    if (row.posts) {
      EXPECT_EQ(announced.userInfo["messageCount"], row.messageCount) << "chats are not counted";
    }
  }

  // A new chat count redraws the badge without asking the service.
  const auto requests = service.requestCount();
  // The last row left one comment on the page, so seven chats make the badge 8.
  GlobalDataModel::sharedInstance()->setUnReadChatCount(7);
  kit::NotificationCenter::defaultCenter().post("UnReadMesCountChanged");
  auto badge = cellAt(*page, 1, 0)->alterNumberLabel();
  EXPECT_EQ(badge->text(), "8");
  EXPECT_EQ(service.requestCount(), requests);
}

TEST_F(MePageTest, RowsOpenTheirPagesAfterTheNetworkAndLoginChecks) {
  auto page = open();
  ASSERT_TRUE(root->presentedViewController()) << "a signed-out Me tab asks for a login";
  dismissLogin();
  // Signed out with the network down: only the tip, no login screen.
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable);
  // The network is checked before the login. In the other order the login screen would come up
  // with no connection to sign in over.
  page->didSelectRowAtIndexPath(*page->meTableView(), {0, 0});
  EXPECT_EQ(tipText(), "当前没有网络");
  EXPECT_FALSE(root->presentedViewController());
  lqtest::clock().advance(3);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  page->didSelectRowAtIndexPath(*page->meTableView(), {0, 0});
  EXPECT_TRUE(root->presentedViewController()) << "signed out: the login screen";
  // The login is presented over the tabs and the wanted page is not pushed beneath it, so the
  // stack still holds only the Me page.
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  dismissLogin();

  logIn();
  // The page was already on screen when the session began, so its appearance is repeated by hand
  // to make it load as a signed-in page.
  page->viewDidAppear(false);
  ASSERT_TRUE(loaded());
  struct Row {
    int64_t section, row;
    json profileChange;  // merged into the owner's profile before the tap
    std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
  };
  // Builds a check for a page class. The null pointer passed in only carries the type and is never
  // read; the pointer is stripped from its type to get the class for the cast.
  auto is = [](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    return [](const std::shared_ptr<kit::ViewController>& vc) { return std::dynamic_pointer_cast<T>(vc) != nullptr; };
  };
  // Most rows lead to one fixed page. The shop row needs both a name and an id: a blank name or a
  // null id leads to the page for users without a shop. The award row opens type 0 when the
  // profile has can_share and type 1 when it is null.
  const Row rows[] = {
      {0, 0, {}, is((VZMyBalanceVC*)nullptr)},
      {1, 0, {}, is((VZUserMessageListVC*)nullptr)},
      {1,
       1,
       {},
       [](const auto& vc) {
         // The class alone is not enough here; the page must also have been given the shop of the
         // profile.
         auto store = std::dynamic_pointer_cast<VZStoreDetailController>(vc);
         return store && store->store_id() == "77" && store->store_name() == "甲漆坊天河店";
       }},
      {1, 1, {{"user_store_name", " "}}, is((VZMyShopOfEmptyVC*)nullptr)},
      {1, 1, {{"user_store_id", nullptr}}, is((VZMyShopOfEmptyVC*)nullptr)},
      {2,
       0,
       {},
       [](const auto& vc) {
         auto web = std::dynamic_pointer_cast<VZWebViewController>(vc);
         return web != nullptr;
       }},
      {2, 1, {}, is((VZMyCouponsListVC*)nullptr)},
      {3, 0, {}, is((VZMyCouponsViewController*)nullptr)},
      {3,
       1,
       {},
       [](const auto& vc) {
         auto red = std::dynamic_pointer_cast<VZRedEnvelopeVC>(vc);
         // Checks that the loaded user is handed on, not just that the right page opens.
         return red && red->userInfo() && red->userInfo()->user_id == 501;
       }},
      {4,
       0,
       {},
       [](const auto& vc) {
         auto shows = std::dynamic_pointer_cast<VZShowOrAlbumViewController>(vc);
         return shows && shows->type() == 0 && shows->userInfoItem();
       }},
      {4, 1, {}, is((VZCollectAlbumVC*)nullptr)},
      {5,
       0,
       {},
       [](const auto& vc) {
         auto award = std::dynamic_pointer_cast<VZRecommendAwardVC>(vc);
         return award && award->awardType() == 0;
       }},
      {5,
       0,
       {{"can_share", nullptr}},
       [](const auto& vc) {
         auto award = std::dynamic_pointer_cast<VZRecommendAwardVC>(vc);
         return award && award->awardType() == 1;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.section) + "." + std::to_string(row.row) + " " + row.profileChange.dump());
    // Each row starts from a fresh profile, so a change made for one row does not reach the next.
    // A row without changes holds null, which update would reject, so an empty object takes its
    // place.
    json profile = ownerProfile();
    profile.update(row.profileChange.is_object() ? row.profileChange : json::object());
    service.onJson("mapi/home", answer(profile));
    // Popping back to the page reloads the profile too, and a late answer to that reload may land after this row's
    // own; ask again until the page holds this row's answer.
    const auto text = [](const json& v) -> std::optional<std::string> {
      if (v.is_null()) return std::nullopt;
      return v.is_string() ? v.get<std::string>() : v.dump();
    };
    const auto number = [](const json& v) { return v.is_number() ? std::optional(v.get<int64_t>()) : std::nullopt; };
    // Compares the three fields that the rows change. The other fields are the same for each row
    // and could not tell a late answer from the right one.
    const auto holdsThisAnswer = [&] {
      const auto info = page->userInfo();
      return info && info->store_name == text(profile.value("user_store_name", json())) &&
             info->store_id == text(profile.value("user_store_id", json())) &&
             info->can_share == number(profile.value("can_share", json()));
    };
    bool held = false;
    // An attempt first waits for a new request and a replaced profile record, then gives that
    // record up to a second to match this row. If a late answer has overwritten it, the next
    // attempt asks again; after three the test gives up.
    for (int attempt = 0; attempt < 3 && !held; ++attempt) {
      const auto before = requestsTo("mapi/home").size();
      const auto shown = page->userInfo();
      page->getMeUserInfo();
      held = lqtest::runUntil([&] { return requestsTo("mapi/home").size() > before && page->userInfo() != shown; }) &&
             lqtest::runUntil(holdsThisAnswer, 1.0);
    }
    ASSERT_TRUE(held);
    // Calls the selection handler directly, so the row need not be scrolled into view.
    page->didSelectRowAtIndexPath(*page->meTableView(), {row.section, row.row});
    // Lets the push animation finish before the stack is inspected. The pop below gets the same
    // second, so the next row starts with only the Me page on the stack.
    lqtest::clock().advance(1);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_TRUE(row.opened(nav->topViewController()));
    nav->popToRootViewControllerAnimated(false);
    lqtest::clock().advance(1);
  }
}

TEST_F(MePageTest, TheTabBarStaysForOtherTabsAndGoesUnderAPushedPage) {
  logIn();
  auto page = open();
  ASSERT_TRUE(loaded());
  EXPECT_FALSE(root->tabBarHidden());
  root->setSelectedIndex(0);
  lqtest::clock().advance(1);
  EXPECT_FALSE(root->tabBarHidden()) << "the other tab keeps its bar";
  root->setSelectedIndex(1);
  lqtest::clock().advance(1);
  EXPECT_FALSE(root->tabBarHidden());
  // The push, unlike the change of tab, has to hide the bar.
  page->didSelectRowAtIndexPath(*page->meTableView(), {2, 1});
  lqtest::clock().advance(1);
  ASSERT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_TRUE(root->tabBarHidden());
  EXPECT_EQ(kit::StatusBar::foregroundColor(), kit::Color::blackColor()) << "the pushed page's dark glyphs";
  nav->popViewControllerAnimated(false);
  lqtest::clock().advance(1);
  EXPECT_FALSE(root->tabBarHidden()) << "shown again when the Me page comes back";
  EXPECT_EQ(kit::StatusBar::foregroundColor(), kit::Color::whiteColor()) << "white over the cover again";
}

TEST_F(MePageTest, ScrollingMovesTheCoverAndFadesTheBar) {
  // The status bar's glyphs follow the icons: white over the cover, dark with the grey icons.
  struct Row {
    double y;
    double coverTop, coverHeight, scale;
    double toolbar, mask;
    const char* icon;  // the settings icon after the scroll
    bool whiteGlyphs;
  };
  // The cover's top is at -20 at rest. Pulling down by 60 keeps it there and stretches the height
  // from 220 to 280; scrolling up by 75 moves it to -95 with the height unchanged. The toolbar's
  // alpha is y / 150 held between 0 and 1, so 75 gives 0.5 and 200 gives 1. The mask starts at 0.8
  // and loses the same amount, 0.3 at 75, and stops at 0.
  const Row rows[] = {
      {-60, -20, 280, 1.2, 0, 0.8, "set_white_icon@2x.png", true},
      {75, -95, 220, 1, 0.5, 0.3, "set_white_icon@2x.png", true},
      {105, -125, 220, 1, 0.7, 0.1, "set_gray_icon@2x.png", false},
      {200, -220, 220, 1, 1, 0, "set_white_icon@2x.png", true},  // icons as they were
  };
  logIn();  // signed out, the login screen lies over the page
  for (const auto& row : rows) {
    SCOPED_TRACE(row.y);
    // Each row opens its own page, so it starts from the untouched state. The last row depends on
    // this: its icon is the one the page began with, not the grey one of the row before.
    auto page = open();
    page->meTableView()->setContentOffset({0, row.y});
    // The handler is called by hand, so the mapping is applied to this offset in any case.
    page->scrollViewDidScroll(*page->meTableView());
    const auto& cover = page->backHeaderImageView();
    EXPECT_DOUBLE_EQ(cover->transform().a, row.scale);
    EXPECT_DOUBLE_EQ(cover->transform().d, row.scale);
    EXPECT_DOUBLE_EQ(cover->bounds().size.height, row.coverHeight);
    // The top is worked out from centre and bounds because a frame would include the scale:
    // stretched to 280 and scaled by 1.2, the cover's frame is 336 high.
    EXPECT_DOUBLE_EQ(cover->center().y - row.coverHeight / 2, row.coverTop);
    // Compared with a tolerance because values such as 0.8 - 0.7 are not exact in floating point.
    EXPECT_NEAR(page->customNavView()->toolbarView()->alpha(), row.toolbar, 1e-9);
    EXPECT_NEAR(page->customNavView()->maskImageView()->alpha(), row.mask, 1e-9);
    const auto icon = page->customNavView()->backButton()->imageForState(kit::ControlStateNormal);
    ASSERT_TRUE(icon);
    EXPECT_EQ(kit::pngRepresentation(*icon), kit::pngRepresentation(*kit::Image::imageNamed(row.icon)));
    EXPECT_EQ(kit::StatusBar::foregroundColor(), row.whiteGlyphs ? kit::Color::whiteColor() : kit::Color::blackColor());
    // Takes this row's window off the screen before the next page is opened.
    window->setHidden(true);
  }
}

TEST_F(MePageTest, HelpOverlaysOnceAndTheSettingsDotForGood) {
  auto session = GlobalDataModel::sharedInstance();
  // Clears both marks so that both hints are due, whatever an earlier run left behind.
  session->setHelpMark1(std::nullopt);
  session->setHelpMark2(std::nullopt);
  auto page = open();
  page->viewDidAppear(false);
  // The visit while signed out must not use up the hint either, since it is expected right after
  // the login below.
  EXPECT_FALSE(page->helpView()) << "signed out: no hint";
  logIn();
  page->viewDidAppear(false);
  ASSERT_TRUE(page->helpView());
  EXPECT_EQ(page->helpView()->helptype(), 0);
  // Closing the first hint brings up the second, and closing the second ends the series. The last
  // argument names the hint being closed.
  page->closeHelpView({0, 0}, 0);
  ASSERT_TRUE(page->helpView());
  EXPECT_EQ(page->helpView()->helptype(), 1);
  page->closeHelpView({0, 0}, 1);
  EXPECT_FALSE(page->helpView());
  page->viewDidAppear(false);
  EXPECT_FALSE(page->helpView()) << "each hint once";
  // Each shown hint leaves its mark in the session, and the page reads these to decide whether a
  // hint is still due.
  EXPECT_EQ(session->helpMark1(), "3.9.7_1");
  EXPECT_EQ(session->helpMark2(), "3.9.7_2");

  EXPECT_FALSE(page->markView()->isHidden());
  EXPECT_EQ(page->markView()->superview(), page->customNavView()->backButton());
  // Opening the settings is what removes the dot. It sits on the settings button, so it moves and
  // fades with it.
  page->clickBackButton();
  EXPECT_TRUE(page->markView()->isHidden());

  // After a restart the dot stays away.
  window->setHidden(true);
  GlobalDataModel::sharedInstance()->loginOut();
  // Drops the objects in memory and reads the stored data again, as a new start would, so the
  // hidden dot can only come from what was saved. The signing key and the service addresses are
  // set again before a page is opened.
  kit::resetSingletonsForTests();
  kit::UserDefaults::standard().reloadForTests();
  kit::Keychain::shared().reloadForTests();
  lqtest::useSigningKey();
  lqtest::useEnvironment(bases);
  auto again = open();
  EXPECT_TRUE(again->markView()->isHidden());
}

TEST_F(MePageTest, TheSignInOfTheFirstVisitEndsOnTheBalanceHint) {
  auto session = GlobalDataModel::sharedInstance();
  session->setHelpMark1(std::nullopt);
  session->setHelpMark2(std::nullopt);
  auto page = open();
  ASSERT_TRUE(root->presentedViewController()) << "signed out, the tab asks for a sign-in";
  EXPECT_FALSE(page->helpView());
  logIn();
  root->dismissViewControllerAnimated(true);
  // The page only counts as appeared when the dismissal has run its full length, so the clock is
  // moved by exactly that time. Unlike the test before, this one does not call viewDidAppear
  // itself and relies on the real transition to do so.
  lqtest::clock().advance(kit::ViewController::kTransitionDuration);
  ASSERT_TRUE(page->helpView()) << "the page appears from under the sign-in";
  EXPECT_EQ(page->helpView()->helptype(), 0);
  EXPECT_EQ(session->helpMark1(), "3.9.7_1");
}

TEST_F(MePageTest, ADeniedCameraOnlyShowsTheAlert) {
  logIn();
  auto page = open();
  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Denied);
  page->clickShareButton();
  auto alert = std::dynamic_pointer_cast<kit::AlertView>(kit::Alert::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "访问相机需要授权");
  EXPECT_EQ(alert->message(), "请在设置-隐私-相机中打开甲漆坊");
  EXPECT_EQ(alert->numberOfButtons(), 1);
  // The scan page must not have been pushed behind the alert.
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  // Clears the alert so the second attempt, now with access granted, starts from the bare page.
  alert->dismissWithClickedButtonIndex(0, false);

  kit::CaptureDevice::setAuthorizationStatusForTests(kit::AuthorizationStatus::Authorized);
  page->clickShareButton();
  lqtest::clock().advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<VZScanCodeToPayVC>(nav->topViewController()));
}

TEST_F(MePageTest, SignedOutShowsNothingOfTheLastUser) {
  struct Row {
    const char* name;
    // Takes the fixture as an argument because the functions in the table capture nothing and
    // still need its service and page.
    std::function<void(MePageTest&)> endSession;
  };
  const Row rows[] = {
      {"logout from the settings page",
       [](MePageTest&) {
         GlobalDataModel::sharedInstance()->loginOut();
         kit::NotificationCenter::defaultCenter().post("UserLogOutSuccessNotificationName");
       }},
      {"an answer with code 1000",
       [](MePageTest& t) {
         t.service.onJson("mapi/home", R"({"code":"1000","msg":"请重新登录"})");
         // Code 1000 tells the app that the session is no longer valid. The page has to end the
         // session by itself; the test only waits until the login state has changed.
         t.me->getMeUserInfo();
         ASSERT_TRUE(lqtest::runUntil([] { return !GlobalDataModel::sharedInstance()->isLogin(); }, 10));
         // The expired session brings up the login screen. It is closed, and the page's return is
         // then reported by hand.
         t.dismissLogin();
         t.me->viewWillAppear(false);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Registered again for each row, because a way of ending the session may replace the profile's
    // answer.
    service.onJson("mapi/home", answer(ownerProfile()));
    service.onJson("mapi/check_new_msg", answer({{"com_status", 4}, {"like_status", 0}, {"msg_status", 0}}));
    logIn();
    auto page = open();
    ASSERT_TRUE(loaded());
    // Waits until the page really holds the user's data; otherwise the zero and the empty labels
    // checked below would prove nothing.
    ASSERT_TRUE(lqtest::runUntil([&] { return page->numberOfMessage() == 4; }));
    ASSERT_EQ(page->meTableViewhaderView()->nameLabel()->text(), "小甲");
    row.endSession(*this);
    // There is no wait here: everything must already be cleared when the session has ended, so the
    // old user's data is not seen even briefly.
    EXPECT_FALSE(page->userInfo());
    EXPECT_FALSE(page->myBalance());
    EXPECT_EQ(page->numberOfMessage(), 0);
    EXPECT_EQ(page->meTableViewhaderView()->nameLabel()->text(), "");
    EXPECT_EQ(page->meTableViewhaderView()->likNumberLabel()->text(), "");
    EXPECT_FALSE(page->backHeaderImageView()->image());
    // The rows fall back to the texts for an unknown balance and post count, and the unread badge
    // goes away.
    EXPECT_EQ(cellAt(*page, 0, 0)->contentLabel()->text(), "(￥0.00)");
    EXPECT_EQ(cellAt(*page, 4, 0)->contentLabel()->text(), "(0)");
    EXPECT_TRUE(cellAt(*page, 1, 0)->alterNumberLabel()->isHidden());
    window->setHidden(true);
  }
}

// Logged out on the Me tab: the tab before is shown, or, where the tab before is this one (the
// centre tab closed back onto it), the login is asked for, as a tap on a signed-out Me tab does.
TEST_F(MePageTest, ALogoutNeverLeavesAnEmptyMemberPage) {
  struct Row {
    int64_t tabBefore;
    uint64_t selected;
    bool asksLogin;
  };
  // Tab 0 stands for another tab, so the logout moves there and no login is needed. Tab 1 is the
  // Me tab itself, so there is nowhere to go back to and the login has to come up.
  for (const Row& row : {Row{0, 0, false}, Row{1, 1, true}}) {
    logIn();
    open();
    ASSERT_TRUE(loaded());
    // Set after the page has loaded, so that opening the tab cannot overwrite the value under
    // test.
    root->tabBar()->setOldSelectedIndex(row.tabBefore);
    // The session is ended before the announcement, so whoever receives it already finds the user
    // signed out.
    GlobalDataModel::sharedInstance()->loginOut();
    kit::NotificationCenter::defaultCenter().post("UserLogOutSuccessNotificationName");
    lqtest::clock().advance(1);
    EXPECT_EQ(root->selectedIndex(), row.selected) << "tab before " << row.tabBefore;
    EXPECT_EQ(root->presentedViewController() != nullptr, row.asksLogin) << "tab before " << row.tabBefore;
    dismissLogin();
    window->setHidden(true);
  }
}

TEST_F(MePageTest, Drawn) {
  // Fixes the screen at 375 × 667 with two pixels to a point until the test ends, so both pictures
  // have the same size on any machine.
  kit::ScopedScreen screen({375, 667}, 2);
  auto page = open();
  // Without this the login screen would cover the page and the row titles could not be found.
  dismissLogin();
  window->layoutIfNeeded();
  // If the file cannot be written, drawing in memory is enough, so the test does not depend on the
  // folder.
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-me-signed-out.png") ||
              kit::Renderer::render(*window, 2));
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的余额", "我的消息", "我的店铺", "我的预约", "我关注的"}));
  // Puts the signed-out window away before the signed-in page is opened, as only one of them
  // should be on the screen.
  window->setHidden(true);

  logIn();
  page = open();
  ASSERT_TRUE(loaded());
  // Leaves 0.3 s for work that goes on after the profile and balance are in, so the picture shows
  // a settled page.
  lqtest::runUntil([] { return false; }, 0.3);
  window->layoutIfNeeded();
  ASSERT_TRUE(kit::Renderer::writePNG(*window, 2, "/tmp/lacquer-me-signed-in.png") ||
              kit::Renderer::render(*window, 2));
  // These texts come from the loaded profile and balance and were not there while signed out. They
  // show that the header, the counters and the row extras were all filled, with 12345 fen drawn as
  // 123.45.
  EXPECT_TRUE(lqtest::showsReadably(
      *window, {"小甲", "甲ID：lq501", "1.2万", "9999", "27", "(￥123.45)", "(27)", "我的团购", "我的团购券"}));
}

}  // namespace
}  // namespace metest
