// A way back from every screen: every route of the route table and every screen the tour reaches
// is opened, left the way a person would leave it, and the screen before must be in front again
// and take a tap. A new route joins the walk by a row in the table below. On the way, no screen
// that comes to the front may show the first row of a list under its navigation bar.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LaunchedApp.h"
#include "WayBack.h"
#include "app/ViewFinder.h"
#include "kit/core/Make.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/View.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZAlbumRoutes.h"
#include "ui/routes/VZBookingRoutes.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZEvaluationRoutes.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZLocationRoutes.h"
#include "ui/routes/VZMeRoutes.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZPayRoutes.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZPhotoRoutes.h"
#include "ui/routes/VZPostRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "ui/routes/VZPublishRoutes.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/routes/VZShareRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/routes/VZTryonRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "ui/routes/VZWalletRoutes.h"

namespace {

using Factory = std::function<std::shared_ptr<kit::ViewController>()>;

// How a route's screen is shown: pushed on the tab in front, or presented over it (a screen that
// comes in its own navigation controller is presented as it is; `wrapped` ones in a new one).
enum class Shown { Pushed, Presented };

struct Route {
  const char* name;
  Factory make;
  Shown shown = Shown::Pushed;
};

std::vector<Route> routeTable(const std::string& baseUrl) {
  auto post = kit::make<VZPostDetailItem>();
  post->post_id = 1;
  post->post_type = "post";
  auto user = kit::make<VZUserInfoItem>();
  user->user_id = 2;
  return {
      {"tutorial", [] { return VZRoutes::tutorial(std::string("1")); }},
      {"album", [] { return VZRoutes::album("1"); }},
      {"userPage", [] { return VZRoutes::userPage("2"); }},
      {"storeProfile", [] { return VZRoutes::storeProfile("1"); }},
      {"search", [] { return VZRoutes::search("法式"); }},
      {"messageList", [] { return VZRoutes::messageList(); }},
      {"setPayPassword", [] { return VZRoutes::setPayPassword({}); }, Shown::Presented},
      {"setSecurityQuestion", [] { return VZRoutes::setSecurityQuestion(); }, Shown::Presented},
      {"webPage", [baseUrl] { return VZRoutes::webPage(baseUrl + "activity.html"); }},
      {"goods", [] { return VZRoutes::goods("1", "1"); }},
      {"store", [] { return VZRoutes::store("1"); }},
      {"orderShot", [] { return VZRoutes::orderShot("1"); }},
      {"voucher", [] { return VZRoutes::voucher(1); }},
      {"rechargeableCards", [] { return VZRoutes::rechargeableCards(); }},
      {"chat", [] { return VZRoutes::chat(1, "b2", "小店"); }},
      {"tryOnCamera", [] { return VZRoutes::tryOnCamera(); }, Shown::Presented},
      {"bookingPayment", [] { return VZRoutes::bookingPayment("1", {}); }},
      {"evaluation", [] { return VZRoutes::evaluation("1", "小店", "", 2, {}); }},
      {"login", [] { return VZRoutes::login(false); }, Shown::Presented},
      {"registration", [] { return VZRoutes::registration(); }, Shown::Presented},
      {"activation", [] { return VZRoutes::activation(); }, Shown::Presented},
      {"postDetail", [post] { return VZRoutes::postDetail({post}, 0, true); }},
      {"tagPage", [] { return VZRoutes::tagPage("法式"); }},
      {"userPageOfRecord", [user] { return VZRoutes::userPage(user); }},
      {"myFollow", [] { return VZRoutes::myFollow({}); }},
      {"userLikes", [user] { return VZRoutes::userLikes(user, true); }},
      {"userFans", [user] { return VZRoutes::userFans(user, true); }},
      {"userFollows", [user] { return VZRoutes::userFollows(user, true); }},
      {"showOrAlbum", [user] { return VZRoutes::showOrAlbum(user, 1); }},
      {"collectAlbum", [user] { return VZRoutes::collectAlbum(user); }},
      {"prettySearch", [] { return VZRoutes::prettySearch(); }},
      {"postResults", [] { return VZRoutes::postResults("法式"); }},
      {"courses", [] { return VZRoutes::courses(); }},
      {"meSettings", [] { return VZRoutes::meSettings(); }},
      {"profileEditor", [user] { return VZRoutes::profileEditor(user); }},
      {"commonAddresses", [] { return VZRoutes::commonAddresses(); }},
      {"invite", [] { return VZRoutes::invite(); }},
      {"syncSettings", [] { return VZRoutes::syncSettings(); }},
      {"myBalance", [] { return VZRoutes::myBalance(); }},
      {"scanCodeToPay", [] { return VZRoutes::scanCodeToPay(); }},
      {"myStore", [] { return VZRoutes::myStore("1", "小店"); }},
      {"myShopOfEmpty", [] { return VZRoutes::myShopOfEmpty(); }},
      {"myCouponsList", [] { return VZRoutes::myCouponsList(); }},
      {"myCoupons", [] { return VZRoutes::myCoupons(); }},
      {"myRedPackets", [user] { return VZRoutes::myRedPackets(user); }},
      {"redPacketsAndMall", [user] { return VZRoutes::redPacketsAndMall(user); }},
      {"cardsAndCoupons", [user] { return VZRoutes::cardsAndCoupons(user); }},
      {"recommendAward", [] { return VZRoutes::recommendAward(1); }},
      {"searchTextPage", [] { return VZRoutes::searchTextPage({}, "法式", 0); }, Shown::Presented},
      {"storeToHomeSearch", [] { return VZRoutes::storeToHomeSearch("", {}); }, Shown::Presented},
      {"otherUserAlbum", [user] { return VZRoutes::album("1", "心水款", user); }},
      {"subscribeToHome", [] { return VZRoutes::subscribeToHome({}); }},
      {"orderToHomeInfo", [] { return VZRoutes::orderToHomeInfo(); }},
      {"serviceChat", [] { return VZRoutes::serviceChat(true); }},
      {"serviceRequest", [] { return VZRoutes::serviceRequest(GlobalDataModel::sharedInstance()); }, Shown::Presented},
      {"serviceTickets", [] { return VZRoutes::serviceTickets(); }},
      {"bindPhone", [] { return VZRoutes::bindPhone(); }, Shown::Presented},
      {"commitOrder", [] { return VZRoutes::commitOrder(nullptr, 1); }},
      {"evaluationList", [] { return VZRoutes::evaluationList(1, "1"); }},
  };
}

class WayBack : public desktoptest::LaunchedApp {
 protected:
  void SetUp() override {
    LaunchedApp::SetUp();
    runner = std::make_unique<apphost::ScriptRunner>(lqtest::clock(), out);
    runner->setSettleBound(10 * lqtest::waitScale());
  }
  bool settle() { return runner->settle(); }
  // A second on the clock, as a person takes to look: transitions end.
  bool pause() {
    settle();
    lqtest::clock().advance(1);
    return settle();
  }
  // Leaves the screen in front and checks that `before` is in front again and takes a tap; the
  // problem, empty when there is none.
  // A screen that asked for a login (its first request said the visitor is not signed in) is in
  // front again once the login closes, and is left in its turn.
  std::string leaveTo(const wayback::Screen& before, const std::shared_ptr<kit::ViewController>& opened = nullptr) {
    auto screen = wayback::front();
    std::string way = wayback::leave(screen, [this] { return pause(); });
    if (way.empty()) return screen.name + " has no way back";
    auto now = wayback::front();
    if (opened && screen.controller != opened && now.controller == opened && screen.name == "VZLoginViewController") {
      return leaveTo(before);
    }
    if (!now.same(before))
      return screen.name + " left by " + way + " shows " + now.name + ", not " + before.name + " again";
    if (!wayback::takesTap(now)) return screen.name + " left by " + way + ": " + before.name + " takes no tap";
    return {};
  }

  std::unique_ptr<apphost::ScriptRunner> runner;
};

TEST_F(WayBack, EveryRouteOfTheTableHasAWayBack) {
  // The launch's locating is answered first (its place search asks the development service): the
  // clock moves on only once nothing is in flight, as a person's clock moves with the answer's
  // time. Moved on at once, the advertisement would end before the city is known and ask for one.
  ASSERT_TRUE(settle());
  lqtest::clock().advance(6);  // the start advertisement goes
  ASSERT_TRUE(pause());
  // The first launch locates the phone in 上海: Home shows its city, and no city is asked for.
  ASSERT_FALSE(apphost::viewfinder::showing("上海").empty());
  ASSERT_TRUE(apphost::viewfinder::showing("选择城市").empty());
  std::vector<std::string> problems;
  for (const auto& route : routeTable(server.baseUrl())) {
    SCOPED_TRACE(route.name);
    auto before = wayback::front();
    ASSERT_TRUE(before.topLevel) << before.name;
    auto nav = before.controller->navigationController();
    auto screen = route.make();
    if (!screen) continue;  // nothing opens, nothing to leave
    if (route.shown == Shown::Pushed && !std::dynamic_pointer_cast<kit::NavigationController>(screen)) {
      nav->pushViewController(screen, true);
    } else {
      auto holder = std::dynamic_pointer_cast<kit::NavigationController>(screen);
      if (!holder) {
        holder = kit::make<kit::NavigationController>();
        holder->initWithRootViewController(screen);
      }
      nav->presentViewController(holder, true);
    }
    pause();
    if (wayback::front().same(before)) {
      problems.push_back(std::string(route.name) + ": its screen does not come to the front");
      continue;
    }
    if (auto under = wayback::firstRowsUnderTheBar(wayback::front()); !under.empty())
      problems.push_back(std::string(route.name) + ": " + under);
    auto shownScreen = std::dynamic_pointer_cast<kit::NavigationController>(screen);
    auto opened =
        shownScreen && !shownScreen->viewControllers().empty() ? shownScreen->viewControllers().front() : screen;
    if (auto problem = leaveTo(before, opened); !problem.empty()) {
      problems.push_back(std::string(route.name) + ": " + problem);
      // Back to the tab for the next row, whatever the screen did.
      nav->dismissViewControllerAnimated(false, nullptr);
      nav->popToRootViewControllerAnimated(false);
      pause();
    }
  }
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    return all;
  }();
}

// The tour, step by step: after a step that brings a screen not seen before to the front (other
// than a tab's own screen), the screen is left, the one before must be back and take a tap, and
// the step is made again to go on with the tour.
TEST_F(WayBack, EveryScreenTheTourReachesHasAWayBack) {
  auto steps = tour();
  ASSERT_TRUE(steps);
  std::vector<std::weak_ptr<void>> seen;
  auto seenBefore = [&](const wayback::Screen& s) {
    for (const auto& w : seen)
      if (auto p = w.lock(); p && p.get() == s.id()) return true;
    return false;
  };
  auto remember = [&](const wayback::Screen& s) {
    if (s.controller)
      seen.push_back(std::shared_ptr<void>(s.controller, const_cast<void*>(s.id())));
    else if (s.view)
      seen.push_back(std::shared_ptr<void>(s.view, const_cast<void*>(s.id())));
  };
  ASSERT_TRUE(settle());
  remember(wayback::front());
  std::vector<std::string> problems;
  for (const auto& step : *steps) {
    std::string line = "line " + std::to_string(step.line) + " (" + step.verb + " " + step.argument + ")";
    auto before = wayback::front();
    ASSERT_TRUE(runner->run({step})) << runner->failure();
    pause();
    auto now = wayback::front();
    // A step that closed the screen before it (a login that succeeded, a hint tapped away) leaves
    // nothing to go back to.
    const bool beforeClosed = before.view && !before.view->window();
    // An alert is part of the tour's way: a question that going back asks (keep the photo?), where
    // either answer finishes leaving, or the outcome a step tells (a packet taken, a balance too
    // small), which the tour answers and which doing the step again would not bring back.
    const bool alert = now.name == "kit::AlertView";
    // A progress view is a wait, not a place: it goes by itself when what it waits for is done.
    const bool waiting = now.name == "lq::ProgressHUD";
    if (!now.same(before) && !seenBefore(now))
      if (auto under = wayback::firstRowsUnderTheBar(now); !under.empty()) problems.push_back(line + ": " + under);
    if (now.same(before) || now.topLevel || !now.view || seenBefore(now) || beforeClosed || alert || waiting) {
      remember(now);
      continue;
    }
    if (auto problem = leaveTo(before); !problem.empty()) {
      problems.push_back(line + ": " + problem);
      break;  // the tour cannot go on from an unknown place
    }
    ASSERT_TRUE(runner->run({step})) << line << " again: " << runner->failure();
    pause();
    auto again = wayback::front();
    ASSERT_EQ(again.name, now.name) << line << " again";
    remember(again);
  }
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    return all;
  }();
}

}  // namespace
