/*
 * Drives the tab bar controller inside a whole shell: taps and calls from code go in, and the
 * selected index, the views inside the transition view, the bar's frame and the delegate's record
 * are checked afterwards. The tests of display and appearance begin with showWindow(). Taps count
 * only once the buttons' interaction is enabled, so a test either runs the main loop after the
 * first screen has appeared or switches the buttons on itself. The delegate's record starts with
 * tab 0 as soon as the window shows, which matters wherever its size is checked.
 */
#include "ShellFixture.h"
#include "app/UIViewController+TesselTabBarControllerSupport.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Animation.h"
#include "ui/base/VZBaseVC.h"

namespace shell {
namespace {

using TabBarControllerTest = ShellTest;

// A screen that counts its appearance calls.
struct CountingScreen : kit::ViewController {
  // Counters rather than flags, so a doubled appearance call fails a test just as a missing one
  // does.
  int appeared = 0, disappeared = 0;
  void viewDidAppear(bool) override { ++appeared; }
  void viewDidDisappear(bool) override { ++disappeared; }
};

TEST_F(TabBarControllerTest, FirstTabIsShownFullHeightUnderTheBar) {
  showWindow();
  EXPECT_EQ(controller->selectedIndex(), 0u);
  EXPECT_EQ(controller->selectedViewController(), tabs[0]);
  EXPECT_EQ(controller->transitionView()->frame(), kit::Screen::main().bounds());
  // The screen is 667 points high, so the 49-point bar starts at 667 - 49 = 618. The content keeps
  // the whole screen and runs on beneath it.
  EXPECT_EQ(bar()->frame(), (kit::Rect{0, 618, 375, 49}));
  auto content = navs[0]->view();
  EXPECT_FALSE(content->isHidden());
  EXPECT_EQ(content->superview(), controller->transitionView());
  EXPECT_TRUE(navs[0]->topViewController()->isVisibleForAppearance());
  EXPECT_TRUE(button(0)->isSelected());
}

TEST_F(TabBarControllerTest, TapsAreIgnoredUntilTheFirstScreenHasAppeared) {
  auto first = kit::make<VZBaseVC>();
  first->initWithShowBackButton(false);
  navs[0]->setViewControllers({first});
  tapTab(3);
  EXPECT_TRUE(delegate->selected.empty());
  EXPECT_EQ(bar()->currSelectedIndex(), 0);

  showWindow();
  // The buttons are checked only after the main loop has run its pending work, not straight after
  // the window shows.
  kit::RunLoop::main().runPending();
  EXPECT_TRUE(bar()->buttonsInteractionEnabled());
  tapTab(3);
  EXPECT_EQ(controller->selectedIndex(), 3u);
}

TEST_F(TabBarControllerTest, HidingSlidesTheBarAndLeavesTheContent) {
  showWindow();
  // Kept to prove at the end that only the bar has moved.
  auto content = controller->transitionView()->frame();

  controller->hidesTabBar(true, false);
  EXPECT_DOUBLE_EQ(bar()->frame().origin.y, 667);
  EXPECT_TRUE(controller->tabBarHidden());

  // Already below the edge: nothing happens, the flag keeps the value it has.
  controller->setTabBarHidden(false);
  controller->hidesTabBar(true, true);
  EXPECT_DOUBLE_EQ(bar()->frame().origin.y, 667);
  EXPECT_FALSE(controller->tabBarHidden());

  // The flag already says shown while the bar still stands at 667, so this slides back only if the
  // position decides and not the flag.
  controller->hidesTabBar(false, true);
  EXPECT_DOUBLE_EQ(bar()->frame().origin.y, 618);
  EXPECT_FALSE(controller->tabBarHidden());
  // The frame has its final value at once; the slide is just an animation on the layer.
  auto animation = bar()->layer()->animationForKey("position");
  ASSERT_TRUE(animation);
  EXPECT_DOUBLE_EQ(animation->duration(), 0.3);
  EXPECT_EQ(controller->transitionView()->frame(), content);
}

TEST_F(TabBarControllerTest, SelectingATabFromCodePopsItToItsRoot) {
  showWindow();
  // Two screens above the root of a tab not on display, so that selecting it has something to pop.
  pushOn(1, false);
  pushOn(1, false);
  controller->setSelectedIndex(1);
  EXPECT_EQ(controller->selectedIndex(), 1u);
  EXPECT_TRUE(button(1)->isSelected());
  EXPECT_TRUE(navs[0]->view()->isHidden());
  EXPECT_FALSE(navs[1]->view()->isHidden());
  EXPECT_TRUE(navs[1]->isInTransition());  // popping, animated
  // The stack is counted once the clock has passed the end of the animated pop.
  lqtest::clock().advance(1);
  EXPECT_EQ(navs[1]->viewControllers().size(), 1u);
  // The delegate heard of the one change only.
  EXPECT_EQ(delegate->selected.size(), 2u);  // tab 0 at start, tab 1 now
}

TEST_F(TabBarControllerTest, SwitchingTabsMovesAppearance) {
  auto first = kit::make<CountingScreen>();
  first->init();
  auto second = kit::make<CountingScreen>();
  second->init();
  navs[0]->setViewControllers({first});
  navs[3]->setViewControllers({second});
  showWindow();
  EXPECT_EQ(first->appeared, 1);

  bar()->setButtonsInteractionEnabled(true);
  tapTab(3);
  EXPECT_EQ(first->disappeared, 1);
  EXPECT_EQ(second->appeared, 1);
  // The delegate is handed the tab's navigation controller, not the screen inside it.
  EXPECT_EQ(delegate->selected.back(), navs[3].get());
}

TEST_F(TabBarControllerTest, CentreTabShowsAFreshPublishingScreenAndDropsTheOldOne) {
  showWindow();
  bar()->setButtonsInteractionEnabled(true);
  tapTab(2);
  auto first = controller->publishingScreen();
  ASSERT_TRUE(first);
  EXPECT_NE(first, tabs[2]);
  // The controller names the stored entry as selected while the delegate gets the fresh screen, so
  // a listener cannot look up what it receives for index 2 in the list of tabs.
  EXPECT_EQ(controller->selectedViewController(), tabs[2]);
  EXPECT_EQ(delegate->selected.back(), first.get());
  EXPECT_EQ(first->view()->superview(), controller->transitionView());
  EXPECT_FALSE(first->view()->isHidden());
  EXPECT_FALSE(tabs[2]->isViewLoaded());  // the stored screen is never shown

  // Leaving the centre tab takes its view away; visiting again makes a new one.
  tapTab(4);
  EXPECT_EQ(controller->publishingScreen(), nullptr);
  EXPECT_EQ(first->viewIfLoaded()->superview(), nullptr);
  // Each round trip would leave a view behind if leaving the tab did not remove it, and the count
  // of 3 below would be exceeded.
  for (int visit = 0; visit < 3; ++visit) {
    tapTab(2);
    tapTab(0);
  }
  tapTab(2);
  EXPECT_NE(controller->publishingScreen(), first);
  // The views of tabs 0 and 4, and the one publishing screen on display.
  EXPECT_EQ(controller->transitionView()->subviews().size(), 3u);
}

TEST_F(TabBarControllerTest, RefusedOrRepeatedSelectionChangesNothing) {
  showWindow();
  delegate->selected.clear();
  delegate->allow = false;
  controller->displayViewAtIndex(3);
  EXPECT_EQ(controller->selectedIndex(), 0u);
  // Asking viewIfLoaded() first keeps the check itself from loading the view; never loaded and
  // loaded but hidden are both fine.
  EXPECT_TRUE(navs[3]->viewIfLoaded() == nullptr || navs[3]->view()->isHidden());
  EXPECT_FALSE(navs[0]->view()->isHidden());

  delegate->allow = true;
  // The delegate agrees again, so it cannot be what stops these calls: 0 is already on display, -1
  // is below the range, and 5 and 7 lie past the last index, 4.
  controller->displayViewAtIndex(0);
  controller->didSelectIndex(*bar(), -1);
  controller->removeViewControllerAtIndex(5);
  controller->displayViewAtIndex(7);
  EXPECT_TRUE(delegate->selected.empty());
  EXPECT_EQ(controller->viewControllers().size(), 5u);
  EXPECT_EQ(bar()->buttons().size(), 5u);
}

TEST_F(TabBarControllerTest, InsertingAndRemovingTabsRelaysOutTheButtons) {
  controller->insertViewController(kit::make<kit::ViewController>(), {}, 1);
  ASSERT_EQ(bar()->buttons().size(), 6u);
  // Six buttons share 375 points: 375 / 6 = 62.5 each, so the last one starts at 5 * 62.5 = 312.5.
  EXPECT_DOUBLE_EQ(bar()->buttons()[1]->frame().width(), 62.5);
  EXPECT_EQ(bar()->buttons()[5]->tag(), 5);
  EXPECT_DOUBLE_EQ(bar()->buttons()[5]->frame().origin.x, 312.5);

  controller->removeViewControllerAtIndex(0);
  ASSERT_EQ(bar()->buttons().size(), 5u);
  // Back to five buttons of 75 points. The tags must be numbered afresh from 0, since every button
  // has moved down by one place.
  for (long i = 0; i < 5; ++i) {
    EXPECT_EQ(bar()->buttons()[i]->tag(), i);
    EXPECT_DOUBLE_EQ(bar()->buttons()[i]->frame().origin.x, 75.0 * i);
  }
}

TEST_F(TabBarControllerTest, EveryScreenReachesTheRootEvenWhenPresented) {
  showWindow();
  auto modal = kit::make<kit::ViewController>();
  modal->init();
  auto nav = kit::make<CustomNavigationCtlViewController>();
  nav->initWithRootViewController(modal);
  navs[0]->topViewController()->presentViewController(nav, false);
  // Two steps have to be climbed here: from the screen to its navigation controller, and from
  // there to the tab screen that presented it.
  EXPECT_EQ(tesselTabBarController(*modal), controller);
  EXPECT_EQ(tesselTabBarController(*navs[3]->topViewController()), controller);
  EXPECT_EQ(controller->presentedViewController(), nav);
}

}  // namespace
}  // namespace shell
