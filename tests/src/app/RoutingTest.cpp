/*
 * Launches the app, feeds it push payloads and search results, and reads back which screen opened
 * on which tab. A test injects the input, settle() moves the clock and drains the main run loop,
 * and openedOn() turns the top screen into text and takes the tab back to its root. That reset
 * lets many table rows share one launch. The login state has to be set before the input, because
 * some routes open only for a logged-in user.
 */
#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "album/VZUserCollectVC.h"
#include "app/CustomNavigationCtlViewController.h"
#include "app/VZWebViewController.h"
#include "goods/VZOrderGoodsDetailVC.h"
#include "kit/core/Notification.h"
#include "kit/screens/NavigationController.h"
#include "people/VZOtherNewestViewController.h"
#include "people/VZUserMessageListVC.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "tutorial/VZDetailImageTextViewController.h"
#include "umeng/UMessage.h"
#include "wallet/password/VZSetPayPasswordVC.h"
#include "wallet/security/VZSecurityVC.h"

namespace apptest {
namespace {

// What a route opened on the Home tab, as text: "tutorial 123", "album 88", "user 42",
// "paypassword", or "" for nothing.
class RoutingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    launch();
    // Work left over from the launch runs before the observer is added, so openExternal does not
    // count notices from start-up.
    kit::RunLoop::main().runPending();
    kit::NotificationCenter::defaultCenter().addObserver(this, "ApplicationOpenExternal",
                                                         [this](const kit::Notification&) { ++openExternal; });
  }
  void TearDown() override {
    // The callback holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    AppTest::TearDown();
  }

  std::shared_ptr<kit::NavigationController> tab(size_t i) {
    return std::dynamic_pointer_cast<kit::NavigationController>(
        delegate->tesseltabBarController()->viewControllers()[i]);
  }
  void settle(double seconds = 1.0) {
    // The clock moves first and the run loop is drained after it, so work queued during the
    // advance has run on return.
    lqtest::clock().advance(seconds);
    kit::RunLoop::main().runPending();
  }
  void push(const json& payload) {
    app().injectRemoteNotification(payload);
    // Half a second is exactly the wait before a pushed route opens, so the screen has just been
    // opened here and its transition may still be running.
    settle(0.5);
  }
  static void logIn(bool in) {
    auto gdm = GlobalDataModel::sharedInstance();
    // Session and user id are set or cleared together, so a logged-out row does not inherit the
    // login of the row before it.
    gdm->setUserSession(in ? std::optional<std::string>("s") : std::nullopt);
    gdm->setUserId(in ? std::optional<std::string>("9") : std::nullopt);
  }

  // What is on top of a tab (pushed or presented), then back to the tab's root.
  std::string openedOn(size_t i) {
    settle();  // animated transitions end
    auto nav = tab(i);
    std::string what;
    // A presented flow is looked at first because it covers whatever the tab's own stack shows.
    if (auto presented = nav->presentedViewController()) {
      auto inner = std::dynamic_pointer_cast<kit::NavigationController>(presented);
      // A screen presented without a navigation controller leaves top null; both casts below then
      // fail and the text becomes "presented?".
      auto top = inner ? inner->topViewController() : nullptr;
      if (auto p = std::dynamic_pointer_cast<VZSetPayPasswordVC>(top)) {
        what = "paypassword type=" + std::to_string(p->setPayPasswordType()) + (p->isPresent() ? " present" : "") +
               (p->delegate() == delegate ? " delegate" : "");
      } else if (auto s = std::dynamic_pointer_cast<VZSecurityVC>(top)) {
        what = "security type=" + std::to_string(s->securityType()) + (s->isPresent() ? " present" : "");
      } else {
        what = "presented?";
      }
      nav->dismissViewControllerAnimated(false, nullptr);
    } else if (nav->viewControllers().size() > 1) {
      auto top = nav->topViewController();
      if (auto t = std::dynamic_pointer_cast<VZDetailImageTextViewController>(top)) {
        what = "tutorial " + t->jumpId().value_or("?") + (t->isShowTabbar() ? "" : " no-tabbar");
      } else if (auto g = std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(top)) {
        what = "goods " + g->goodsID().value_or("?") + " of shop " + g->storeID().value_or("?");
      } else if (auto w = std::dynamic_pointer_cast<VZWebViewController>(top)) {
        what = "web " + w->url().value_or("?") + (w->showShare() ? " share" : "") + (w->isPresent() ? " present" : "");
      } else if (std::dynamic_pointer_cast<VZUserMessageListVC>(top)) {
        what = "messages";
      } else if (auto c = std::dynamic_pointer_cast<VZUserCollectVC>(top)) {
        what = "album " + c->collectId().value_or("?");
      } else if (auto u = std::dynamic_pointer_cast<VZOtherNewestViewController>(top)) {
        auto item = u->otherUserInforItem();
        what = "user " + (item && item->user_id ? std::to_string(*item->user_id) : std::string("?"));
      } else {
        what = "pushed?";
      }
      // One route should push one screen. A second one adds this suffix, which makes the exact
      // text comparison in the tests fail.
      if (nav->viewControllers().size() > 2) what += " +more";
      nav->popToRootViewControllerAnimated(false);
    }
    settle();
    return what;
  }

  int openExternal = 0;
};

TEST_F(RoutingTest, FirstRoutingKeyPresentDecides) {
  struct Row {
    json payload;
    bool loggedIn;
    const char* opens;
  };
  // The rows fix the precedence: "t" wins over "c" and "bp", and "c" wins over "u". A key that is
  // present but unusable ends the search, so {"t": "5", "c": 88} does not fall through to the
  // album. Text for "u" is read up to the first character that is no digit, so "4x" gives user 4.
  // The number 7 for "w" is turned into the text "7". "m" and "bp" open something only when logged
  // in.
  const Row rows[] = {
      {{{"t", 123}}, false, "tutorial 123"},
      {{{"t", "5"}, {"c", 88}}, false, ""},  // "t" decides; one character is not enough
      {{{"c", 88}, {"u", "42"}}, false, "album 88"},
      {{{"u", 42}}, false, ""},  // a number is not accepted for "u"
      {{{"u", "42"}}, false, "user 42"},
      {{{"u", "4x"}}, false, "user 4"},
      {{{"m", 1}}, false, ""},
      {{{"m", 1}}, true, "messages"},
      {{{"bp", 1}}, false, ""},
      {{{"bp", 1}, {"t", 99}}, true, "tutorial 99"},
      {{{"bp", 1}}, true, "paypassword type=0 present delegate"},
      {{{"w", "https://m.lacquer.example/a"}}, false, "web https://m.lacquer.example/a"},
      {{{"w", 7}}, false, "web 7"},
      {{{"aps", {{"alert", "hi"}}}}, false, ""},
  };
  for (const auto& row : rows) {
    logIn(row.loggedIn);
    push(row.payload);
    EXPECT_EQ(openedOn(0), row.opens) << row.payload.dump();
    EXPECT_EQ(delegate->apnsInfoForTests(), nullptr) << "dropped after the decision: " << row.payload.dump();
  }
  // None of these rows may post ApplicationOpenExternal; the tests below get it while tab 2, the
  // publishing screen, is selected.
  EXPECT_EQ(openExternal, 0);
}

TEST_F(RoutingTest, PushOverAModalFlowGoesOnThePresentedStack) {
  auto flowRoot = kit::make<kit::ViewController>();
  flowRoot->init();
  auto flow = kit::make<CustomNavigationCtlViewController>();
  flow->initWithRootViewController(flowRoot);
  tab(0)->presentViewController(flow, false);
  settle();

  push({{"t", 55}});
  settle();
  // One screen on the tab and two on the flow show that the page went on the stack in front, not
  // on the covered one.
  EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
  ASSERT_EQ(flow->viewControllers().size(), 2u);
  auto page = std::dynamic_pointer_cast<VZDetailImageTextViewController>(flow->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->jumpId(), "55");
  tab(0)->dismissViewControllerAnimated(false, nullptr);
  settle();
}

TEST_F(RoutingTest, PushReachesThePushSdkAndClearsTheBadge) {
  app().setApplicationIconBadgeNumber(4);
  // Calls logged during the launch are dropped, so the list below holds only what this push
  // causes.
  SDKCallLog::shared().clear();
  // Injected directly because push() would already let the half second pass, and the moment before
  // it is checked here.
  app().injectRemoteNotification({{"t", 77}});
  EXPECT_EQ(sdkNames(), std::vector<std::string>{"UMessage.didReceiveRemoteNotification"});
  EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
  // Nothing opens before half a second has passed.
  settle(0.49);
  EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
  settle(0.01);
  EXPECT_EQ(tab(0)->viewControllers().size(), 2u);
  EXPECT_EQ(openedOn(0), "tutorial 77");
}

TEST_F(RoutingTest, PublishTabDelaysTheNewestRouteUntilAfterTheNextTabChange) {
  auto root = delegate->tesseltabBarController();
  auto bar = root->tabBar();
  bar->setButtonsInteractionEnabled(true);
  auto tap = [&](size_t i) {
    bar->tabBarButtonClicked(*bar->buttons().at(i));
    settle(0.01);
  };
  // Tab 1 is chosen before the publishing tab so that there is a known tab other than Home to fall
  // back to.
  tap(1);
  settle();
  tap(2);
  settle();
  ASSERT_EQ(root->selectedIndex(), 2u);

  // Two pushes while the publishing screen is up: the newer one replaces the older.
  app().injectRemoteNotification({{"t", 11}});
  app().injectRemoteNotification({{"c", 22}});
  // This wait brings both pushes to their decision. They post the notice and are held back, and
  // only the later payload is kept.
  settle(0.5);
  EXPECT_EQ(openExternal, 2);
  ASSERT_NE(delegate->apnsInfoForTests(), nullptr);
  EXPECT_EQ(*delegate->apnsInfoForTests(), json({{"c", 22}}));

  // The publishing screen has closed back to the tab shown before it; the route waits 0.4 s.
  ASSERT_EQ(root->selectedIndex(), 1u);
  EXPECT_EQ(tab(1)->viewControllers().size(), 1u);
  // A second change within the wait restarts it instead of opening the screen twice.
  settle(0.2);
  root->setSelectedIndex(0);
  // The first wait began with the change to tab 1 and would have ended 0.4 s after it. Now 0.2 +
  // 0.39 = 0.59 s have passed and still nothing has opened, so the change to tab 0 restarted the
  // wait. The last 0.01 s completes 0.4 s counted from that second change.
  settle(0.39);
  EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
  settle(0.01);
  EXPECT_EQ(tab(0)->viewControllers().size(), 2u);
  EXPECT_EQ(openedOn(0), "album 22");
  // The album went to the tab shown when the wait ended, and tab 1, where the first wait began,
  // got nothing.
  EXPECT_EQ(openedOn(1), "");
  EXPECT_EQ(delegate->apnsInfoForTests(), nullptr);
}

TEST_F(RoutingTest, SpotlightResultWaitsForThePublishTabToClose) {
  auto root = delegate->tesseltabBarController();
  auto bar = root->tabBar();
  bar->setButtonsInteractionEnabled(true);
  bar->tabBarButtonClicked(*bar->buttons().at(3));
  settle();
  bar->tabBarButtonClicked(*bar->buttons().at(2));
  settle();
  ASSERT_EQ(root->selectedIndex(), 2u);

  kit::UserActivity activity;
  activity.activityType = kit::kSearchableItemActionType;
  activity.userInfoPtr = std::make_shared<const json>(json{{"kCSSearchableItemActivityIdentifier", "course_77"}});
  EXPECT_TRUE(app().injectContinueUserActivity(activity));
  // The notice is posted during the call itself, before the clock moves.
  EXPECT_EQ(openExternal, 1);
  // This stays inside the 0.4 s wait; the settle() at the start of openedOn() supplies the rest.
  settle(0.3);
  // Back on the tab shown before; the result opens there 0.4 s after the change.
  ASSERT_EQ(root->selectedIndex(), 3u);
  EXPECT_EQ(openedOn(3), "tutorial 77");
  EXPECT_FALSE(delegate->spotlightIdentifersForTests());
}

TEST_F(RoutingTest, SpotlightIdentifiersOpenTutorialsAndShortOnesNothing) {
  struct Row {
    json userInfo;
    const char* opens;
  };
  // An identifier is a kind followed by its ids, joined by underscores: "subscribe_12_34" is goods
  // 12 of shop 34, in that order. Too few parts, an unknown kind, a number instead of text or no
  // identifier at all open nothing.
  const Row rows[] = {
      {{{"kCSSearchableItemActivityIdentifier", "course_77"}}, "tutorial 77"},
      {{{"kCSSearchableItemActivityIdentifier", "subscribe_12_34"}}, "goods 12 of shop 34"},
      {{{"kCSSearchableItemActivityIdentifier", "course"}}, ""},
      {{{"kCSSearchableItemActivityIdentifier", "subscribe_1"}}, ""},
      {{{"kCSSearchableItemActivityIdentifier", "shop_5"}}, ""},
      {{{"kCSSearchableItemActivityIdentifier", ""}}, ""},
      {{{"kCSSearchableItemActivityIdentifier", 5}}, ""},
      {json::object(), ""},
  };
  for (const auto& row : rows) {
    kit::UserActivity activity;
    activity.activityType = kit::kSearchableItemActionType;
    activity.userInfoPtr = std::make_shared<const json>(row.userInfo);
    // The activity is reported as handled even in the rows that open nothing.
    EXPECT_TRUE(app().injectContinueUserActivity(activity));
    EXPECT_EQ(openedOn(0), row.opens) << row.userInfo.dump();
    EXPECT_FALSE(delegate->spotlightIdentifersForTests()) << row.userInfo.dump();
  }
}

TEST_F(RoutingTest, ChoosingTheMeTabTellsTheMePage) {
  int told = 0;
  kit::NotificationCenter::defaultCenter().addObserver(&told, "UserClickMemberCenterSuccessName",
                                                       [&](const kit::Notification&) { ++told; });
  // Tab 3 is the counter-check: a tab change as such must not post the notice.
  delegate->tesseltabBarController()->setSelectedIndex(3);
  EXPECT_EQ(told, 0);
  delegate->tesseltabBarController()->setSelectedIndex(4);
  EXPECT_EQ(told, 1);
  // The callback writes to a local variable, so it has to be removed before the test returns.
  kit::NotificationCenter::defaultCenter().removeObserver(&told);
}

TEST_F(RoutingTest, SecurityQuestionOpensOverTheHomeTabWhicheverTabIsShown) {
  delegate->tesseltabBarController()->setSelectedIndex(3);
  settle();
  delegate->clickGotoSetSecurityVC();
  settle();
  EXPECT_EQ(openedOn(0), "security type=1 present");
}

}  // namespace
}  // namespace apptest
