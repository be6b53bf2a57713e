// "我的店铺" for a user without a shop: the bound-number check, "开微店" and its button on the bar.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Reachability.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZMyShopOfEmptyVC.h"
#include "support/LoopbackScreen.h"
#include "support/ScreenCheck.h"
#include "ui/routes/VZShopRoutes.h"

namespace {

using nlohmann::json;

// Builds a successful answer, whose code is "1". The number itself is the value of "mobile_phone",
// and an empty one means that no phone is bound.
std::string bindAnswer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"mobile_phone", content}}.dump();
}

// Opens the page for a signed-in user on top of a plain root screen, with the bound-number check
// answered by the local service.
class MyShopOfEmptyTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // Fixes the network state, so that the result does not depend on the machine running the test.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    GlobalDataModel::sharedInstance()->setUserId(std::string("42"));
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
    auto root = kit::make<kit::ViewController>();
    root->init();
    show(root);
  }
  std::shared_ptr<VZMyShopOfEmptyVC> open() {
    auto page = std::dynamic_pointer_cast<VZMyShopOfEmptyVC>(VZRoutes::myShopOfEmpty());
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    return page;
  }
  // Presses the button and lets a second pass, so that a push or presentation it starts is
  // finished before the next check.
  void tapOpen(VZMyShopOfEmptyVC& page) {
    page.rightButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
    lqtest::clock().advance(1);
  }
  size_t checks() const { return service.requestCount("/mapi/mobile_bind_status"); }
};

// Until the check has succeeded, a tap repeats the request and leaves the screen where it is.
TEST_F(MyShopOfEmptyTest, ATapBeforeTheAnswerAsksAgainAndOpensNothing) {
  // The answer is held back for half a second, which leaves time to tap while the check is still
  // open.
  service.on("mapi/mobile_bind_status", {200, bindAnswer("13800000000"), "application/json", {}, 0.5});
  auto page = open();
  EXPECT_TRUE(lqtest::showsReadably(*window, {"我的店铺", "开微店", "您还没有任何店铺,去开个美甲店吧!"}));
  ASSERT_TRUE(waitFor("/mapi/mobile_bind_status", 1));
  tapOpen(*page);
  EXPECT_TRUE(waitFor("/mapi/mobile_bind_status", 2)) << "asked again";
  EXPECT_EQ(nav->topViewController(), page);
  EXPECT_FALSE(nav->presentedViewController());

  // A failed answer leaves the page unchecked: the next tap asks again.
  service.onJson("mapi/mobile_bind_status", R"({"code": "0", "msg": "失败"})");
  // The first page must have its answer before a new page opens, so that the third request counted
  // below belongs to the new one.
  ASSERT_TRUE(lqtest::runUntil([&] { return page->is_check_success(); }));
  auto failing = open();
  ASSERT_TRUE(waitFor("/mapi/mobile_bind_status", 3));
  // The condition never holds, so this simply waits 0.2 seconds for the failed answer to be
  // handled.
  lqtest::runUntil([] { return false; }, 0.2);
  EXPECT_FALSE(failing->is_check_success());
  tapOpen(*failing);
  EXPECT_TRUE(waitFor("/mapi/mobile_bind_status", 4));
}

// An empty number is still a successful check: the page remembers it, does not ask again and shows
// the binding screen on each tap.
TEST_F(MyShopOfEmptyTest, ABlankNumberBindsOnEveryTapAndABoundOneOpensTheSignUpPage) {
  service.onJson("mapi/mobile_bind_status", bindAnswer(""));
  auto page = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return page->is_check_success(); }));
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap);
    tapOpen(*page);
    ASSERT_TRUE(nav->presentedViewController()) << "the binding screen";
    // The screen from this tap has to go first, or the next pass would find it still presented and
    // prove nothing.
    nav->dismissViewControllerAnimated(false);
    lqtest::clock().advance(1);
  }
  EXPECT_EQ(checks(), 1u) << "not asked again";

  service.onJson("mapi/mobile_bind_status", bindAnswer("13900000000"));
  auto bound = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return bound->is_check_success(); }));
  tapOpen(*bound);
  // The checked number is also stored in the session data, where other screens can read it.
  EXPECT_EQ(GlobalDataModel::sharedInstance()->user_moible_phone(), std::optional<std::string>("13900000000"));
  ASSERT_NE(nav->topViewController(), bound) << "the sign-up page is pushed";
  // The button sits on the shared navigation bar, so the page has to hide it while another screen
  // is on top.
  EXPECT_TRUE(bound->rightButton()->isHidden()) << "hidden while another screen shows";
  nav->popViewControllerAnimated(false);
  lqtest::clock().advance(1);
  EXPECT_FALSE(bound->rightButton()->isHidden()) << "shown again on return";

  std::vector<std::string> pages;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    if (call.operation == "beginLogPageView" || call.operation == "endLogPageView")
      pages.push_back(call.arguments.at(0));
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages.front(), "进入空白店铺页面");
  // Searches the whole list, because returning to the page after leaving it can add further
  // entries at the end.
  EXPECT_NE(std::find(pages.begin(), pages.end(), "离开空白店铺页面"), pages.end());
}

}  // namespace
