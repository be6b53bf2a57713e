/*
 * Follows alerts and action sheets from show to dismissal and records who is told, in what order
 * and with which button index. Handlers and delegates write into local lists that are then
 * compared whole, so an extra or misplaced call fails as surely as a missing one. Alerts are
 * closed in several ways: a tap, a call from code, the back action, and the departure of the
 * screen they were shown over. These ways differ in whether a button's handler runs, and that
 * difference is what most of the expectations pin down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/ActionSheet.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using kit::make;

// One log serves both delegate interfaces, the overloads being told apart by their first
// parameter. For a sheet only the click is recorded, under its own prefix, so a sheet's dismissal
// leaves no entry.
struct AlertLog : kit::AlertViewDelegate, kit::ActionSheetDelegate {
  std::vector<std::string> log;
  void clickedButtonAtIndex(kit::AlertView&, long i) override { log.push_back("click:" + std::to_string(i)); }
  void willDismissWithButtonIndex(kit::AlertView&, long i) override { log.push_back("will:" + std::to_string(i)); }
  void didDismissWithButtonIndex(kit::AlertView&, long i) override { log.push_back("did:" + std::to_string(i)); }
  void clickedButtonAtIndex(kit::ActionSheet&, long i) override { log.push_back("sheet:" + std::to_string(i)); }
};

class AlertTest : public ::testing::Test {
 protected:
  void SetUp() override { app = lqtest::keyWindow(); }
  void TearDown() override { kit::input::resetTouches(); }
  std::shared_ptr<kit::Window> app;
};

TEST_F(AlertTest, TappingAButtonRunsItsHandlerAndTheDelegateThenDismisses) {
  auto log = std::make_shared<AlertLog>();
  auto alert = make<kit::AlertView>();
  alert->initWithTitle("您的账号还没有激活", "进行此操作时，请先激活您的账号哦~", log, "稍侯再说", {});
  bool bound = false;
  // Cancel was given to initWithTitle and has index 0, so the button added next gets 1, which is
  // also the first "other" index.
  long bind = alert->addButtonWithTitle("绑定手机", kit::AlertActionStyle::Default, [&] { bound = true; });
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(bind, 1);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  alert->show();
  ASSERT_EQ(kit::Alert::top(), alert);
  // A shown alert sits in a window of its own that takes key status; the application's window gets
  // it back on dismissal, as checked further down.
  EXPECT_EQ(kit::Window::keyWindow(), alert->window());

  // Taps behind the alert reach nothing of the application.
  int appTaps = 0;
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // The button fills the area under the alert, and the same point is tapped before and after
  // dismissal: the count goes from 0 to 1 only because the alert has gone.
  button->setFrame({0, 0, 375, 667});
  button->addTarget(
      nullptr, [&] { ++appTaps; }, kit::ControlEventTouchUpInside);
  app->addSubview(button);
  kit::input::tap(kit::Point{5, 300});
  EXPECT_EQ(appTaps, 0);

  EXPECT_EQ(kit::input::tap(alert->buttonViewAtIndex(1)), alert->buttonViewAtIndex(1));
  EXPECT_TRUE(bound);
  // The index is the same in all three calls, and the click comes before either dismissal call.
  EXPECT_EQ(log->log, (std::vector<std::string>{"click:1", "will:1", "did:1"}));
  EXPECT_FALSE(alert->isVisible());
  EXPECT_TRUE(kit::Alert::presented().empty());
  EXPECT_EQ(kit::Window::keyWindow(), app);
  kit::input::tap(kit::Point{5, 300});
  EXPECT_EQ(appTaps, 1);
}

TEST_F(AlertTest, DismissingFromCodeSkipsTheClickAndInputStylesHaveFields) {
  auto log = std::make_shared<AlertLog>();
  auto alert = make<kit::AlertView>();
  alert->initWithTitle("提示", "\"双击\"屏幕可添加甲型", log, std::nullopt, {});
  alert->show();
  EXPECT_EQ(alert->numberOfButtons(), 0);
  // The alert has no buttons, yet index 0 is passed on to the delegate as given: it is not checked
  // against the number of buttons.
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(log->log, (std::vector<std::string>{"will:0", "did:0"}));

  auto login = make<kit::AlertView>();
  login->initWithTitle("登录", "", {}, "取消", {"确定"});
  // This style provides two fields: index 0 for the name, index 1 with secure entry. Asking for
  // index 2 gives null.
  login->setAlertViewStyle(kit::AlertViewStyle::LoginAndPasswordInput);
  ASSERT_TRUE(login->textFieldAtIndex(1));
  EXPECT_TRUE(login->textFieldAtIndex(1)->isSecureTextEntry());
  EXPECT_EQ(login->textFieldAtIndex(2), nullptr);
  login->show();
  // Showing the alert puts the focus in the first field, so the typing below needs no tap.
  // Clicking cancel must take the focus away again.
  EXPECT_TRUE(login->textFieldAtIndex(0)->isEditing());
  kit::input::type("amy");
  EXPECT_EQ(login->textFieldAtIndex(0)->text(), "amy");
  login->clickButtonAtIndex(login->cancelButtonIndex());
  EXPECT_FALSE(login->textFieldAtIndex(0)->isEditing());
}

TEST_F(AlertTest, ActionSheetNumbersDestructiveFirstAndCancelLast) {
  auto log = std::make_shared<AlertLog>();
  auto sheet = make<kit::ActionSheet>();
  // The indexes come out as 删除 0, 拍照 1, 从相册选择 2, 取消 3. In an alert view, by contrast, a cancel
  // title given to initWithTitle comes first, at 0.
  sheet->initWithTitle(std::nullopt, log, "取消", "删除", {"拍照", "从相册选择"});
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  EXPECT_EQ(sheet->buttonTitleAtIndex(2), "从相册选择");
  sheet->showInView(app);
  kit::input::tap(sheet->buttonViewAtIndex(3));
  kit::input::tap(sheet->buttonViewAtIndex(2));  // gone already: nothing more
  EXPECT_EQ(log->log, (std::vector<std::string>{"sheet:3"}));
}

TEST_F(AlertTest, BackClosesAnAlertByItsCancelOrLoneButtonAndGoesNoFurther) {
  using Style = kit::AlertActionStyle;
  // Cancel is recognised by style, not position: in the first row it is added second and is still
  // the one tapped. A lone button stands in for it unless it is destructive, and two plain choices
  // give back nothing to pick.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, Style>> buttons;
    const char* tapped;  // null: the alert stays up
  } rows[] = {
      {"cancel and another", {{"确定", Style::Default}, {"取消", Style::Cancel}}, "取消"},
      {"a lone button", {{"知道了", Style::Default}}, "知道了"},
      {"a lone destructive button", {{"立即更新", Style::Destructive}}, nullptr},
      {"two choices, no cancel", {{"是", Style::Default}, {"否", Style::Default}}, nullptr},
  };
  for (const auto& row : rows) {
    auto alert = make<kit::AlertView>();
    alert->initWithTitle("提示", row.name, {}, std::nullopt, {});
    std::vector<std::string> tapped;
    // The init-capture copies the title into the handler; C++17 does not let a lambda capture a
    // structured binding by name.
    for (const auto& [title, style] : row.buttons)
      alert->addButtonWithTitle(title, style, [&tapped, title = title] { tapped.push_back(title); });
    alert->show();
    auto escape = std::dynamic_pointer_cast<kit::EscapeResponder>(alert);
    ASSERT_TRUE(escape) << row.name;
    // True also for the rows where the alert stays up: the alert uses up the back action even when
    // it has no button to tap.
    EXPECT_TRUE(escape->accessibilityPerformEscape()) << row.name << ": back goes no further";
    EXPECT_EQ(tapped, row.tapped ? std::vector<std::string>{row.tapped} : std::vector<std::string>{}) << row.name;
    EXPECT_EQ(alert->isVisible(), row.tapped == nullptr) << row.name;
    // Closes the rows still up. For the others it is a second dismissal, and the check below holds
    // for both.
    alert->dismissWithClickedButtonIndex(-1, false);
    EXPECT_FALSE(escape->accessibilityPerformEscape()) << row.name << ": closed, it takes no back";
  }
}

TEST_F(AlertTest, AnAlertClosesWhenTheScreenInFrontAtItsShowLeavesTheStack) {
  auto screen = [] {
    auto vc = make<kit::ViewController>();
    vc->init();
    return vc;
  };
  auto nav = make<kit::NavigationController>();
  auto root = screen(), shower = screen(), above = screen();
  nav->initWithRootViewController(root);
  app->setRootViewController(nav);
  // The order matters: an alert takes as its owner the screen in front at the time of show(), so
  // shower must be on the stack before either alert appears.
  nav->pushViewController(shower, false);

  std::vector<std::string> tapped;
  auto cancelable = make<kit::AlertView>();
  cancelable->initWithTitle("啊哦，余额不足啦！", "", {}, std::nullopt, {});
  cancelable->addButtonWithTitle("其他支付", kit::AlertActionStyle::Cancel, [&] { tapped.push_back("其他支付"); });
  cancelable->addButtonWithTitle("我要充值", kit::AlertActionStyle::Default, [&] { tapped.push_back("我要充值"); });
  cancelable->show();
  auto plain = make<kit::AlertView>();
  plain->initWithTitle("提示", "", {}, std::nullopt, {});
  plain->addButtonWithTitle("确定", kit::AlertActionStyle::Default, [&] { tapped.push_back("确定"); });
  plain->show();  // over the first: it belongs to the same screen
  EXPECT_EQ(cancelable->owner(), shower);
  EXPECT_EQ(plain->owner(), shower);

  nav->pushViewController(above, false);
  nav->popViewControllerAnimated(false);
  EXPECT_TRUE(cancelable->isVisible()) << "a screen pushed and popped over it is not its own";
  EXPECT_TRUE(plain->isVisible());
  // Now the owner itself leaves. The first alert closes through its cancel button and runs that
  // handler. The second has no cancel button and closes without running anything, although the
  // back action would have tapped its lone button.
  nav->popViewControllerAnimated(false);
  EXPECT_FALSE(cancelable->isVisible());
  EXPECT_FALSE(plain->isVisible());
  EXPECT_EQ(tapped, std::vector<std::string>{"其他支付"}) << "the cancel button's, and no other";
  EXPECT_TRUE(kit::Alert::presented().empty());

  // A button that leaves the screen runs once: the alert is not closed a second time.
  nav->pushViewController(shower, false);
  int pops = 0;
  auto leaving = make<kit::AlertView>();
  leaving->initWithTitle("支付超时，订单已取消", "", {}, std::nullopt, {});
  // The handler pops the alert's own owner, which is just what closes an alert through its cancel
  // button. Were the alert still open to that, the handler would run again and pops would reach 2.
  leaving->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel, [&] {
    ++pops;
    nav->popViewControllerAnimated(false);
  });
  leaving->show();
  leaving->clickButtonAtIndex(0);
  EXPECT_EQ(pops, 1);
  EXPECT_EQ(nav->topViewController(), root);
  app->setRootViewController(nullptr);
}

}  // namespace
