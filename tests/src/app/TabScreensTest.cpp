/*
 * Puts real screens into the tabs of the shell and checks how they and the tab bar controller act
 * on each other. A test swaps the root of a tab before showWindow(), then sets things going with
 * taps, notifications or answers from a local service, and moves the test clock past the
 * animations. Session, theme and start advertisement live in shared objects, which is how a test
 * hands its data to the screens.
 */
#include <nlohmann/json.hpp>

#include "ShellFixture.h"
#include "app/VZWebViewController.h"
#include "home/VZHomeVC.h"
#include "home/VZStartAdObject.h"
#include "kit/core/Notification.h"
#include "kit/stores/Settings.h"
#include "me/VZMeVC.h"
#include "publish/VZPostController.h"
#include "service/records/VZAdInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZThemeManager.h"
#include "support/LoopbackService.h"
#include "support/ServiceEnvironment.h"

namespace shell {
namespace {

using nlohmann::json;

class TabScreensTest : public ShellTest {
 protected:
  // Null when no publishing screen is on display or when it has another type, so the tests assert
  // it before using it.
  std::shared_ptr<VZPostController> post() {
    return std::dynamic_pointer_cast<VZPostController>(controller->publishingScreen());
  }
};

TEST_F(TabScreensTest, PublishingScreenReturnsToThePreviousTab) {
  showWindow();
  bar()->setButtonsInteractionEnabled(true);
  // Going through tab 3 first makes the tab to return to differ from tab 0, where everything
  // starts.
  tapTab(3);
  tapTab(2);
  ASSERT_TRUE(post());
  EXPECT_TRUE(post()->blurImage());  // the snapshot of the content it covers

  tapTab(2);  // a second tap closes it
  // Checked without moving the clock: a second tap closes at once, unlike the route from outside
  // below.
  EXPECT_EQ(controller->selectedIndex(), 3u);
  EXPECT_EQ(bar()->currSelectedIndex(), 3);
  EXPECT_EQ(controller->publishingScreen(), nullptr);

  // A route from outside closes it after its closing animation.
  tapTab(2);
  kit::NotificationCenter::defaultCenter().post("ApplicationOpenExternal");
  EXPECT_EQ(controller->selectedIndex(), 2u);
  lqtest::clock().advance(VZPostController::kCloseDuration);
  // The condition never holds, so this just lets the main loop run what the clock has made due.
  kit::RunLoop::main().runUntil([] { return false; }, 0);
  EXPECT_EQ(controller->selectedIndex(), 3u);
}

TEST_F(TabScreensTest, MeTabAsksForALoginWhenNobodyIsSignedIn) {
  auto me = kit::make<VZMeVC>();
  me->init();
  navs[4]->setViewControllers({me});
  showWindow();
  // Tab 4 is not tapped in this test; the notification alone has to lead to a screen presented
  // over the root.
  kit::NotificationCenter::defaultCenter().post("UserClickMemberCenterSuccessName");
  lqtest::clock().advance(1);
  EXPECT_NE(controller->presentedViewController(), nullptr);
}

TEST_F(TabScreensTest, MeTabShowsTheTabBarAgainWhenALoginPageCloses) {
  // Signed in, so that the Me page presents no login of its own when it loads.
  GlobalDataModel::sharedInstance()->setUserId(std::string("501"));
  GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  auto me = kit::make<VZMeVC>();
  me->init();
  navs[4]->setViewControllers({me});
  showWindow();
  bar()->setButtonsInteractionEnabled(true);
  tapTab(4);
  lqtest::clock().advance(1);
  // A login page over the root hides the bar; a login closes it.
  auto login = kit::make<kit::ViewController>();
  login->init();
  controller->presentViewController(login, false);
  controller->hidesTabBar(true, false);
  lqtest::clock().advance(1);
  // Makes sure that the bar really was hidden, as otherwise the last check would pass without
  // anything having happened.
  ASSERT_TRUE(controller->tabBarHidden());
  // Nothing here asks for the bar directly: the dismissal has to bring it back.
  controller->dismissViewControllerAnimated(false);
  lqtest::clock().advance(1);
  EXPECT_FALSE(controller->tabBarHidden());
}

TEST_F(TabScreensTest, HomePageStyleDressesTheTabBar) {
  lqtest::LoopbackService service;
  // The "img/" prefix keeps requests for images apart from calls of the service, so the two can be
  // told by path.
  lqtest::useEnvironment({{"onLineApi", service.baseUrl()}, {"onLineImageApi", service.baseUrl() + "img/"}});
  lqtest::useSigningKey();
  // The names are sent as numbers, and the theme has to hold them as text: the 5 is read back as
  // "5". No index_action_bg is sent, so the theme's must stay unset.
  service.onJson("mapi/get_one_homepage_style", json{{"code", "1"},
                                                     {"content",
                                                      {{"tab_nor_array", {1, 2, 3, 4, 5}},
                                                       {"tab_hit_array", {6, 7, 8, 9, 10}},
                                                       {"tab_bg", {"bg"}},
                                                       {"index_action_array", {"a"}}}}}
                                                    .dump());
  // The style comes with the page's refresh, which needs a home city.
  GlobalDataModel::sharedInstance()->setUser_selected_city(std::string("上海"));
  auto home = kit::make<VZHomeVC>();
  home->initWithShowBackButton(false);
  navs[0]->setViewControllers({home});
  showWindow();

  // 375 * 3 = 1125 and 49 * 3 = 147. A request for the background shows that the style was
  // received, stored in the theme and passed on to the bar.
  ASSERT_TRUE(lqtest::runUntil([&] { return service.requestCount("/img/bg_1125_147") > 0; }));
  // front() on an empty list is undefined, hence the assertion before it.
  ASSERT_FALSE(service.requestsTo("/mapi/get_one_homepage_style").empty());
  auto style = service.requestsTo("/mapi/get_one_homepage_style").front();
  EXPECT_EQ(style.path, "/mapi/get_one_homepage_style");
  EXPECT_EQ(style.field("screen_width"), "375");
  auto theme = VZThemeManager::shareInstance();
  ASSERT_TRUE(theme->tab_nor_array());
  EXPECT_EQ(theme->tab_nor_array()->at(4), "5");
  EXPECT_FALSE(theme->index_action_bg());
  // The style call and eleven images (five normal, five selected, one background) make 12.
  EXPECT_TRUE(service.waitForRequests(12));
  lqtest::clock().advance(1);  // the list's animations end
}

TEST_F(TabScreensTest, TappedStartAdvertisementOpensItsPage) {
  auto home = kit::make<VZHomeVC>();
  home->initWithShowBackButton(false);
  navs[0]->setViewControllers({home});
  showWindow();

  home->clickStartAd();  // no record: nothing
  EXPECT_EQ(navs[0]->viewControllers().size(), 1u);

  // The test keeps its pointer to the record, so the name set further down reaches the record
  // already handed over.
  auto item = std::make_shared<VZAdInfoItem>();
  item->url = "https://ad.example/page";
  VZStartAdObject::defaultAdObject()->setAdInfoItem(item);
  home->clickStartAd();  // a record without a name opens nothing either
  EXPECT_EQ(navs[0]->viewControllers().size(), 1u);

  item->ad_name = "spring";
  home->clickStartAd();
  // The new page is looked for only after the time of a push animation.
  lqtest::clock().advance(1);
  ASSERT_EQ(navs[0]->viewControllers().size(), 2u);
  auto page = std::dynamic_pointer_cast<VZWebViewController>(navs[0]->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url(), "https://ad.example/page");
  EXPECT_TRUE(controller->tabBarHidden());
}

}  // namespace
}  // namespace shell
