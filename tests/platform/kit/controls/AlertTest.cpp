#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/ActionSheet.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/TextField.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"

namespace {

using kit::make;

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
  long bind = alert->addButtonWithTitle("绑定手机", kit::AlertActionStyle::Default, [&] { bound = true; });
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(bind, 1);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  alert->show();
  ASSERT_EQ(kit::Alert::top(), alert);
  EXPECT_EQ(kit::Window::keyWindow(), alert->window());

  // Taps behind the alert reach nothing of the application.
  int appTaps = 0;
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame({0, 0, 375, 667});
  button->addTarget(
      nullptr, [&] { ++appTaps; }, kit::ControlEventTouchUpInside);
  app->addSubview(button);
  kit::input::tap(kit::Point{5, 300});
  EXPECT_EQ(appTaps, 0);

  EXPECT_EQ(kit::input::tap(alert->buttonViewAtIndex(1)), alert->buttonViewAtIndex(1));
  EXPECT_TRUE(bound);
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
  alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(log->log, (std::vector<std::string>{"will:0", "did:0"}));

  auto login = make<kit::AlertView>();
  login->initWithTitle("登录", "", {}, "取消", {"确定"});
  login->setAlertViewStyle(kit::AlertViewStyle::LoginAndPasswordInput);
  ASSERT_TRUE(login->textFieldAtIndex(1));
  EXPECT_TRUE(login->textFieldAtIndex(1)->isSecureTextEntry());
  EXPECT_EQ(login->textFieldAtIndex(2), nullptr);
  login->show();
  EXPECT_TRUE(login->textFieldAtIndex(0)->isEditing());
  kit::input::type("amy");
  EXPECT_EQ(login->textFieldAtIndex(0)->text(), "amy");
  login->clickButtonAtIndex(login->cancelButtonIndex());
  EXPECT_FALSE(login->textFieldAtIndex(0)->isEditing());
}

TEST_F(AlertTest, ActionSheetNumbersDestructiveFirstAndCancelLast) {
  auto log = std::make_shared<AlertLog>();
  auto sheet = make<kit::ActionSheet>();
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

}  // namespace
