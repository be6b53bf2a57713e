/*
 * Exercises the base screens on a navigation stack and on their own. The navigation tests push
 * screens through the shared fixture, tap the back button's custom view and look at the stack,
 * while small subclasses count the hooks they override. The hairline tests build bare view trees
 * and call the static search directly, and the last test loads a table screen that has no data.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/Input.h"
#include "ui/base/BaseVC.h"

namespace {

class OwnBackScreen : public BaseVC {
 public:
  void goBack() override { ++backs; }
  int backs = 0;
};

class LayoutCountingScreen : public BaseVC {
 public:
  void reAdjustLayout() override { ++layouts; }
  int layouts = 0;
};

using RootScreen = uitest::ScreenFixture;

// Leaving the left item empty is not enough, because the navigation controller would then supply
// its own arrow; the screen has to hide that as well.
TEST_F(RootScreen, WithoutBackButtonAPushedScreenShowsNoBackItemAtAll) {
  auto second = kit::make<BaseVC>();
  second->initWithShowBackButton(false);
  show(second);
  auto item = second->navigationItem();
  EXPECT_EQ(item->leftBarButtonItem(), nullptr);
  EXPECT_TRUE(item->hidesBackButton()) << "not even the navigation controller's own back arrow";
  EXPECT_EQ(item->title(), "");
  EXPECT_DOUBLE_EQ(kit::BarButtonItem::appearance().backButtonTitlePositionAdjustment.y, -60);
}

TEST_F(RootScreen, BackButtonPopsExactlyOneScreenAnimated) {
  auto first = kit::make<BaseVC>();
  first->initWithShowBackButton(true);
  show(first);
  auto second = kit::make<BaseVC>();
  second->initWithShowBackButton(true);
  show(second);
  auto third = kit::make<BaseVC>();
  third->initWithShowBackButton(true);
  show(third);

  auto item = third->navigationItem()->leftBarButtonItem();
  ASSERT_NE(item, nullptr);
  auto button = std::dynamic_pointer_cast<kit::Button>(item->customView());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->frame().size, (kit::Size{22, 22}));
  EXPECT_FALSE(third->navigationItem()->hidesBackButton());

  button->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(nav->topViewController(), second) << "popped at once";
  // Third is gone, so the three are first, second and one screen that was on the stack before
  // them.
  EXPECT_EQ(nav->viewControllers().size(), 3u);
  settle();
  // Counting again after the animation has run catches a second pop that arrives late.
  EXPECT_EQ(nav->viewControllers().size(), 3u) << "exactly one screen";
}

TEST_F(RootScreen, ScreenThatReplacesGoBackGetsTheTap) {
  auto first = kit::make<BaseVC>();
  first->initWithShowBackButton(true);
  show(first);
  auto own = kit::make<OwnBackScreen>();
  own->initWithShowBackButton(true);
  show(own);
  auto button = own->navigationItem()->leftBarButtonItem()->customView();
  std::dynamic_pointer_cast<kit::Button>(button)->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  // The button calls the virtual goBack, so an override takes over completely: it only counts
  // here, and the screen stays on top.
  EXPECT_EQ(own->backs, 1);
  EXPECT_EQ(nav->topViewController(), own);
}

TEST_F(RootScreen, RotateStoresTheOrientationAndRelaysOutOnce) {
  auto screen = kit::make<LayoutCountingScreen>();
  screen->initWithShowBackButton(false);
  EXPECT_EQ(screen->currrentInterfaceOrientation(), 0);
  screen->rotate(3, false);
  EXPECT_EQ(screen->currrentInterfaceOrientation(), 3);
  // The counter runs from construction, so 1 also shows that initialising the screen caused no
  // layout pass of its own.
  EXPECT_EQ(screen->layouts, 1);
  screen->rotate(4, true);
  EXPECT_EQ(screen->layouts, 2);
}

TEST(Hairline, FindsTheFirstThinImageViewDepthFirst) {
  auto makeView = [](double h) {
    auto v = kit::make<kit::View>();
    v->initWithFrame({0, 0, 100, h});
    return v;
  };
  auto makeImage = [](double h) {
    auto v = kit::make<kit::ImageView>();
    v->initWithFrame({0, 0, 100, h});
    return v;
  };

  auto exact = makeImage(1.0);
  EXPECT_EQ(BaseVC::findHairlineImageViewUnder(exact), exact) << "height 1.0 is a hairline";

  // The outer image view is too high to match, but that must not end the search of its subviews.
  auto thick = makeImage(1.5);
  auto inner = makeImage(0.5);
  thick->addSubview(inner);
  EXPECT_EQ(BaseVC::findHairlineImageViewUnder(thick), inner) << "a 1.5-high image view is searched through";

  // Two hairlines: the one met first, depth first and back to front, wins.
  auto tree = makeView(44);
  // The match in this branch lies one level deeper than the other hairline, so a breadth-first
  // search would return the wrong one.
  auto branch = makeView(20);
  auto deep = makeImage(0.5);
  auto later = makeImage(1.0);
  branch->addSubview(deep);
  tree->addSubview(branch);
  tree->addSubview(later);
  EXPECT_EQ(BaseVC::findHairlineImageViewUnder(tree), deep);

  auto none = makeView(44);
  none->addSubview(makeView(0.5));  // thin, but no image view
  none->addSubview(makeImage(2));
  EXPECT_EQ(BaseVC::findHairlineImageViewUnder(none), nullptr);
}

}  // namespace

#include "ui/base/BaseTableVC.h"

namespace {

TEST(RootTable, ShowsAnEmptyTable) {
  auto screen = kit::make<BaseTableVC>();
  screen->initWithStyle(kit::TableViewStyle::Grouped);
  screen->loadViewIfNeeded();
  auto table = screen->tableView();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
  EXPECT_EQ(table->numberOfSections(), 0);
  // Section 0 does not exist in this table, and asking for its rows still gives 0.
  EXPECT_EQ(screen->numberOfRowsInSection(*table, 0), 0);
}

}  // namespace
