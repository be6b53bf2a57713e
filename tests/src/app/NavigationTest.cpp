/*
 * Drives the tab shell through pushes, pops and edge swipes and checks when the back gesture and
 * the tab buttons respond. Animated transitions end only when a test advances the clock, so the
 * state in the middle of one can be read first.
 */
#include "ShellFixture.h"
#include "kit/views/Input.h"

namespace shell {
namespace {

class NavigationTest : public ShellTest {
 protected:
  bool gestureEnabled(size_t tab) { return navs[tab]->interactivePopGestureRecognizer()->isEnabled(); }
  // An edge swipe from the left edge across most of the screen.
  void edgeSwipe() { kit::input::drag({1, 300}, {330, 300}, 10, 0.2); }
};

TEST_F(NavigationTest, BackGestureFollowsTheStackAndTheTransitions) {
  showWindow();
  EXPECT_FALSE(gestureEnabled(0));  // only the root screen
  edgeSwipe();
  EXPECT_EQ(navs[0]->viewControllers().size(), 1u);

  pushOn(0, true);
  EXPECT_FALSE(gestureEnabled(0));  // during the push
  lqtest::clock().advance(0.35);
  EXPECT_TRUE(gestureEnabled(0));  // shown, two screens

  edgeSwipe();
  lqtest::clock().advance(1);
  EXPECT_EQ(navs[0]->viewControllers().size(), 1u);
  EXPECT_FALSE(gestureEnabled(0));
}

TEST_F(NavigationTest, TabTapsAreOffDuringATransition) {
  showWindow();
  // Switched on explicitly, so that the false read after the push can only come from the push.
  bar()->setButtonsInteractionEnabled(true);
  pushOn(0, true);
  EXPECT_FALSE(bar()->buttonsInteractionEnabled());
  tapTab(3);
  EXPECT_EQ(controller->selectedIndex(), 0u);
  lqtest::clock().advance(0.35);
  EXPECT_TRUE(bar()->buttonsInteractionEnabled());
  tapTab(3);
  EXPECT_EQ(controller->selectedIndex(), 3u);
}

TEST_F(NavigationTest, PopToRootWithoutAnimationDisablesTheGestureOnceShown) {
  showWindow();
  // Two screens are pushed so that going to the root removes more than one.
  pushOn(0, false);
  pushOn(0, false);
  EXPECT_TRUE(gestureEnabled(0));
  navs[0]->popToRootViewControllerAnimated(false);
  EXPECT_EQ(navs[0]->viewControllers().size(), 1u);
  EXPECT_FALSE(gestureEnabled(0));
}

}  // namespace
}  // namespace shell
