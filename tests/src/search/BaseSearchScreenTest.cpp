// The base of the search screens: the bar in the navigation bar only while the screen shows, the
// tab bar hidden, the layout by system version, and a subclass's own bar kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CustomNavigationCtlViewController.h"
#include "app/TesselTabBarController.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/SearchBar.h"
#include "kit/controls/TextField.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/base/VZBaseSearchCtl.h"

namespace {

// A search screen that brings a bar of its own.
// The base as it stands, without a subclass's layout.
class PlainSearchScreen : public VZBaseSearchCtl {};

// Lets the base set itself up first and then puts in its own bar, before the screen is pushed. The
// width of 100 is the mark by which the test sees that the base did not lay the bar out again.
class OwnBarScreen : public VZBaseSearchCtl {
 public:
  void initWithShowBackButton(bool show) override {
    VZBaseSearchCtl::initWithShowBackButton(show);
    auto bar = kit::make<kit::SearchBar>();
    bar->initWithFrame({0, 0, 100, 44});
    setSearchBar(bar);
  }
};

// Builds the nesting the base class works with: a tab bar controller holding a navigation
// controller, in a key window. A plain root screen lies at the bottom, so a pushed search screen
// can be popped again.
class BaseSearchScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    auto root = kit::make<kit::ViewController>();
    root->init();
    nav = kit::make<CustomNavigationCtlViewController>();
    nav->initWithRootViewController(root);
    tabBar = kit::make<TesselTabBarController>();
    tabBar->initWithViewControllers({nav}, {{}});
    window = lqtest::keyWindow(tabBar);
    kit::RunLoop::main().runPending();
  }
  void TearDown() override { window->setHidden(true); }
  // Pushes without animation, yet still moves the clock and runs the pending work, so that
  // anything the screen put off until later is done before the checks.
  void push(const std::shared_ptr<kit::ViewController>& screen) {
    nav->pushViewController(screen, false);
    lqtest::clock().advance(1);
    kit::RunLoop::main().runPending();
  }

  std::shared_ptr<CustomNavigationCtlViewController> nav;
  std::shared_ptr<TesselTabBarController> tabBar;
  std::shared_ptr<kit::Window> window;
};

TEST_F(BaseSearchScreen, BarShowsOnlyWhileItsScreenDoesAndTheTabBarHides) {
  auto search = kit::make<PlainSearchScreen>();
  search->initWithShowBackButton(true);
  push(search);
  EXPECT_TRUE(tabBar->tabBarHidden());
  auto top = search->topView();
  ASSERT_TRUE(top);
  // The top view hangs in the navigation bar, which all screens of the stack share, and not in the
  // screen's own view. It would stay visible over the next screen unless it is hidden on leaving
  // and shown on return.
  EXPECT_EQ(top->superview(), nav->navigationBar());
  EXPECT_EQ(search->searchBar()->superview(), top);
  EXPECT_FALSE(top->isHidden() || search->searchBar()->isHidden());
  EXPECT_EQ(search->searchBar()->delegate().get(), search.get());
  auto field = search->searchBar()->searchField();
  // Follows the width of the top view: one of 275 gives a field of 220.
  EXPECT_EQ(field->frame(), (kit::Rect{-5, 8, top->frame().width() - 55, 30}));
  EXPECT_EQ(field->backgroundColor(), colorWithHex(0xEAEAEA));
  EXPECT_TRUE(field->leftView());

  auto next = kit::make<kit::ViewController>();
  next->init();
  push(next);
  EXPECT_TRUE(top->isHidden());
  EXPECT_TRUE(search->searchBar()->isHidden());
  nav->popViewControllerAnimated(false);
  lqtest::clock().advance(1);
  EXPECT_FALSE(top->isHidden() || search->searchBar()->isHidden());
  // The tab bar stays hidden because the search screen is on top again, not the root.
  EXPECT_TRUE(tabBar->tabBarHidden());
}

TEST_F(BaseSearchScreen, TopViewAndBarFollowTheSystemVersion) {
  struct Case {
    const char* version;
    double left, narrower;
  };
  // left is where the top view starts, narrower how much less wide the bar is. In a navigation bar
  // of 320, 9.3 gives a top view of 275 and a bar of 267; 7.1 gives 285 and 282.
  for (const Case c : {Case{"9.3", 45, 8}, Case{"8.0", 45, 8}, Case{"7.1", 35, 3}}) {
    SCOPED_TRACE(c.version);
    // Set before the screen is made, so that both its init and its push see this version.
    kit::Device::current().setSystemVersionForTests(c.version);
    auto search = kit::make<PlainSearchScreen>();
    search->initWithShowBackButton(true);
    push(search);
    const double barWidth = nav->navigationBar()->bounds().width();
    EXPECT_EQ(search->topView()->frame(), (kit::Rect{c.left, 0, barWidth - c.left, 44}));
    EXPECT_EQ(search->searchBar()->frame().width(), barWidth - c.left - c.narrower);
    nav->popViewControllerAnimated(false);
    lqtest::clock().advance(1);
  }
  // The device object is shared by the whole process, so without this the tests that follow would
  // run as 7.1.
  kit::Device::current().setSystemVersionForTests("9.3");
}

TEST_F(BaseSearchScreen, ASubclassKeepsItsOwnBar) {
  auto screen = kit::make<OwnBarScreen>();
  screen->initWithShowBackButton(true);
  // Taken before the push, so the comparison below notices a bar swapped in while the screen
  // loads.
  auto own = screen->searchBar();
  push(screen);
  EXPECT_EQ(screen->searchBar(), own);
  EXPECT_FALSE(own->delegate());  // not set up again
  EXPECT_EQ(own->frame().width(), 100);
  EXPECT_EQ(own->superview(), screen->topView());
  // The colour of the field is applied to a foreign bar too; only its delegate and its width are
  // left alone.
  EXPECT_EQ(own->searchField()->backgroundColor(), colorWithHex(0xEAEAEA));
}

TEST_F(BaseSearchScreen, EditingShowsAStyledCancelButtonThatEndsTheEditing) {
  auto search = kit::make<PlainSearchScreen>();
  search->initWithShowBackButton(true);
  push(search);
  auto bar = search->searchBar();
  ASSERT_TRUE(bar->becomeFirstResponder());
  EXPECT_TRUE(bar->showsCancelButton());
  EXPECT_EQ(bar->cancelButton()->currentTitleColor(), colorWithHex(0x333333));
  // Calls the delegate method directly in place of a tap on the button.
  search->searchBarCancelButtonClicked(*bar);
  EXPECT_FALSE(bar->isFirstResponder());
}

}  // namespace
