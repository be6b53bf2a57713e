/*
 * Tests KeyboardManager on a window whose text field needs lifting above the keyboard, and takes
 * RatingPrompt through a series of launches on a test clock that is moved by hand. Both are shared
 * objects that outlive a test, so each test first sets the options it depends on. Results are read
 * from what the user would meet: the field's place in the window, the alerts presented and the
 * links opened.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/controls/Alert.h"
#include "kit/controls/Keyboard.h"
#include "kit/controls/TextField.h"
#include "kit/screens/ViewController.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Application.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/views/KeyboardManager.h"
#include "lq/views/RatingPrompt.h"
#include "support/TestEnvironment.h"

namespace {

// A window whose root screen holds a text field near the bottom of the screen.
struct Screen {
  std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
  std::shared_ptr<kit::ViewController> root = kit::make<kit::ViewController>();
  std::shared_ptr<kit::TextField> field = kit::make<kit::TextField>();
  Screen() {
    window->init();
    root->init();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // The bottom edge lies at 600 + 30 = 630, low enough that the manager has to raise the screen
    // to clear the keyboard and its toolbar.
    field->initWithFrame({20, 600, 200, 30});
    field->setTintColor(kit::Color::hex(0xFF4770));
    root->view()->addSubview(field);
  }
};

TEST(KeyboardManagerTest, KeepsTheFieldAboveTheKeyboardAndEndsEditingOnATapOutside) {
  auto manager = lq::KeyboardManager::sharedManager();
  manager->setEnable(true);
  manager->setShouldResignOnTouchOutside(true);
  manager->setShouldToolbarUsesTextFieldTintColor(true);
  manager->setEnableAutoToolbar(true);
  Screen s;
  ASSERT_TRUE(s.field->becomeFirstResponder());
  ASSERT_TRUE(kit::Keyboard::shared().isVisible());

  // Moved up so that the field's bottom sits 10 points above the toolbar over the keyboard.
  double keyboardTop = kit::Keyboard::shared().frame().origin.y;
  // The manager moves the root view, not the field, so the field's own frame does not show the
  // shift. Converting to window coordinates brings it in and makes the result comparable with the
  // keyboard's top.
  kit::Rect inWindow = s.field->convertRect(s.field->bounds(), s.window.get());
  EXPECT_DOUBLE_EQ(inWindow.origin.y + inWindow.size.height, keyboardTop - lq::KeyboardManager::kToolbarHeight -
                                                                 lq::KeyboardManager::kKeyboardDistanceFromTextField);
  ASSERT_TRUE(s.field->inputAccessoryView());

  // A tap outside the field ends editing and puts the screen back.
  kit::input::tap(kit::Point{300, 100}, s.window);
  EXPECT_FALSE(s.field->isFirstResponder());
  EXPECT_DOUBLE_EQ(s.root->view()->frame().origin.y, 0);
}

TEST(KeyboardManagerTest, SwitchedOffItLeavesTheScreenAlone) {
  auto manager = lq::KeyboardManager::sharedManager();
  // Only the main switch is off. The tap and toolbar options are left on to show that they have no
  // effect without it.
  manager->setEnable(false);
  manager->setShouldResignOnTouchOutside(true);
  manager->setEnableAutoToolbar(true);
  Screen s;
  ASSERT_TRUE(s.field->becomeFirstResponder());
  EXPECT_DOUBLE_EQ(s.root->view()->frame().origin.y, 0);
  EXPECT_FALSE(s.field->inputAccessoryView());
  kit::input::tap(kit::Point{300, 100}, s.window);
  EXPECT_TRUE(s.field->isFirstResponder());
  // The tap did not end editing here, so it is ended by hand; the keyboard is shared and would
  // otherwise stay with this field.
  s.field->resignFirstResponder();
}

// The start-up settings: asked on the second launch, never before; "remind me later" waits 15 days.
TEST(RatingPromptTest, AsksFromTheSecondLaunchAndRemindsAfterTheWait) {
  // With 0 days to wait, the use count of 2 is what holds the prompt back on the first launch. The
  // id set here must turn up again in the link opened at the end.
  auto configure = [] {
    auto p = lq::RatingPrompt::sharedInstance();
    p->setAppId("1000000001");
    p->setDaysUntilPrompt(0);
    p->setUsesUntilPrompt(2);
    p->setSignificantEventsUntilPrompt(-1);
    p->setTimeBeforeReminding(15);
    p->setDebug(false);
    return p;
  };
  auto prompt = configure();
  kit::Application::sharedApplication().setInstalledSchemesForTests({"itms-apps"});
  prompt->appLaunched(true);
  EXPECT_TRUE(kit::Alert::presented().empty());
  prompt->appLaunched(true);
  auto alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  ASSERT_EQ(alert->numberOfButtons(), 3);
  alert->clickButtonAtIndex(2);  // remind me later
  // One second on the clock and a pass of the run loop let work left over from the click finish
  // before the presented alerts are looked at again.
  lqtest::clock().advance(1);
  kit::RunLoop::main().runPending();

  prompt->appLaunched(true);
  EXPECT_TRUE(kit::Alert::presented().empty()) << "within the reminding period";
  // 15 × 86400 = 1,296,000 seconds are the full 15 days, on top of the second that has already
  // passed, so the reminder is now due.
  lqtest::clock().advance(15 * 86400);
  // The argument says whether this launch may show the prompt. A launch with false does not use up
  // the due reminder: the next one with true still asks.
  prompt->appLaunched(false);
  EXPECT_TRUE(kit::Alert::presented().empty()) << "not allowed to ask";
  prompt->appLaunched(true);
  alert = kit::Alert::top();
  ASSERT_TRUE(alert);
  alert->clickButtonAtIndex(1);  // rate now
  lqtest::clock().advance(1);
  kit::RunLoop::main().runPending();
  ASSERT_FALSE(kit::Application::sharedApplication().openedURLsForTests().empty());
  EXPECT_NE(kit::Application::sharedApplication().openedURLsForTests().back().find("id1000000001"), std::string::npos);
  prompt->appLaunched(true);
  EXPECT_TRUE(kit::Alert::presented().empty()) << "rated this version";
}

}  // namespace
