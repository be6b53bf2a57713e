/*
 * Opens the sync settings page in a navigation stack and taps its Weibo and QQ switches. A tap
 * goes through the shared VZSnsModel to the SDK, and the outcome comes back to the page as the
 * model's delegate, which sets the switch and the tip. The binding itself lives in the shared
 * session data, so a reopened page shows the same state. SDK answers must be set before the tap
 * that triggers them, and settle() then lets them arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/SDKCallLog.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Switch.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "service/session/GlobalDataModel.h"
#include "share/VZSnsModel.h"
#include "share/VZSyncSettingVC.h"
#include "support/HUDText.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "tencent/TencentOAuth.h"
#include "weibo/WeiboSDK.h"

namespace {

// Each test starts with a signed-in user, so that Weibo and QQ are bound to an account instead of
// signing one in.
class SyncSettings : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    session = GlobalDataModel::sharedInstance();
    session->setUserSession("s");
    session->setUserId("u1");
  }
  // Opens the page as the settings page does, in a navigation stack.
  std::shared_ptr<VZSyncSettingVC> open() {
    auto page = kit::make<VZSyncSettingVC>();
    page->initWithShowBackButton(true);
    auto nav = kit::make<kit::NavigationController>();
    nav->initWithRootViewController(page);
    window->setRootViewController(nav);
    settle();
    return page;
  }
  // Queued work runs first, since it may start the animations and timers that the clock then moves
  // forward.
  void settle(double seconds = 1) {
    kit::RunLoop::main().runPending();
    lqtest::clock().advance(seconds);
  }
  // Gives an empty text when no tip is showing, which the cancelled case below relies on.
  std::string tip() { return lqtest::hudText(*window, kTipViewTag); }
  // Lists the names of the counted events in call order and leaves out other MobClick calls.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
      if (call.operation == "event") out.push_back(call.arguments.at(0));
    return out;
  }

  std::shared_ptr<GlobalDataModel> session;
};

TEST_F(SyncSettings, SwitchesShowTheBindingsAndWeiboOffSignsOut) {
  session->setIsShareToSina(true);
  // The log-out needs this token, which comes back as the first argument of the SDK call below.
  session->setWeiboToken("tok");
  session->setIsShareToQQ(false);
  auto page = open();
  EXPECT_TRUE(page->sinaBtn()->isOn());
  EXPECT_FALSE(page->qqBtn()->isOn());
  EXPECT_EQ(page->backView()->frame(), (kit::Rect{9, 64 + 21, 357, 89})) << "21 points below the bar";
  // The page makes itself the model's delegate; without that, no outcome would reach its switches.
  EXPECT_EQ(VZSnsModel::shareInstance()->delegate(), std::dynamic_pointer_cast<VZResultDelegate>(page));

  // Drops the calls made while the page opened, so that the count of one belongs to the tap.
  SDKCallLog::shared().clear();
  kit::input::tap(page->sinaBtn());
  EXPECT_FALSE(page->sinaBtn()->isOn());
  EXPECT_EQ(tip(), "您取消了新浪微博的同步设置") << "at once, before Weibo answers";
  EXPECT_FALSE(session->isShareToSina());
  auto weibo = SDKCallLog::shared().callsOf("WeiboSDK");
  ASSERT_EQ(weibo.size(), 1u);
  EXPECT_EQ(weibo[0].arguments, (std::vector<std::string>{"tok", "Sina"}));
  EXPECT_EQ(events(), std::vector<std::string>{"syntosina"});

  settle(3);
  EXPECT_FALSE(open()->sinaBtn()->isOn()) << "reopened";
}

TEST_F(SyncSettings, QQBindingCancelledFailedOrFinished) {
  struct Case {
    TencentOAuth::Authorization outcome;
    bool on;
    std::string tip;
  };
  const std::vector<Case> cases = {
      {TencentOAuth::Authorization::Cancelled, false, ""},
      {TencentOAuth::Authorization::Failed, false, "QQ空间绑定失败"},
      {TencentOAuth::Authorization::LoggedIn, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + c.tip);
    // Lets the tip of the case before disappear, or tip() could read the old text.
    settle(3);
    session->setIsShareToQQ(false);
    TencentOAuth::setAuthorizationForTests(c.outcome);
    TencentOAuth::setUserInfoForTests(R"({"nickname": "q", "gender": "男", "figureurl_qq_2": "h"})");
    auto page = open();
    SDKCallLog::shared().clear();
    kit::input::tap(page->qqBtn());
    // The switch moves with the tap and goes back only when the outcome arrives, so it is on here
    // in all three cases.
    EXPECT_TRUE(page->qqBtn()->isOn());
    settle();
    EXPECT_EQ(page->qqBtn()->isOn(), c.on);
    EXPECT_EQ(session->isShareToQQ(), c.on);
    EXPECT_EQ(tip(), c.tip);
    EXPECT_EQ(SDKCallLog::shared().callsOf("TencentOAuth").back().operation, "authorize");
    EXPECT_EQ(events().front(), "synqq");
    EXPECT_FALSE(VZSnsModel::shareInstance()->isOauthSina()) << "the binding flag ends with its binding";
  }
  // Builds on the last case, which leaves QQ bound; with another order of cases the switch would
  // be off.
  settle(3);
  auto reopened = open();
  EXPECT_TRUE(reopened->qqBtn()->isOn());

  // Off: the tip, then QQ's log-out answer ends the binding.
  kit::input::tap(reopened->qqBtn());
  EXPECT_EQ(tip(), "您取消了QQ空间的同步设置");
  EXPECT_FALSE(session->isShareToQQ());
  // Delivers the log-out answer, after which the switch must still be off.
  settle();
  EXPECT_FALSE(reopened->qqBtn()->isOn());
}

TEST_F(SyncSettings, AWeiboBindingWithoutAnAccountTurnsTheSwitchBackOff) {
  session->setIsShareToSina(false);
  auto page = open();
  kit::input::tap(page->sinaBtn());
  EXPECT_TRUE(page->sinaBtn()->isOn());
  ASSERT_FALSE(WeiboSDK::sentRequestsForTests().empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<WBAuthorizeRequest>(WeiboSDK::sentRequestsForTests().back()));
  auto cancelled = std::make_shared<WBAuthorizeResponse>();
  // The response carries neither a user id nor a token, so there is no account to bind.
  cancelled->statusCode = -1;
  WeiboSDK::setHandlesURLsForTests(true, cancelled);
  // The model receives the answer and passes it to the page, which turns the switch back off.
  WeiboSDK::handleOpenURL("wb://cancel", VZSnsModel::shareInstance());
  EXPECT_FALSE(page->sinaBtn()->isOn());
  EXPECT_FALSE(session->isShareToSina());
}

}  // namespace
