/*
 * Checks how a navigation bar lays out and updates its title, back button and bar items while a
 * navigation controller shows screens. A test sets the shared appearance objects first where it
 * needs them, calls show() to build the window, controller and root screen, and then changes items
 * or pushes screens and measures the bar's views. Changes to an item on screen are expected to
 * reach the bar without another push. Views are looked up again after a change, so the tests do
 * not depend on the bar keeping the same ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ShownNavigation.h"
#include "kit/controls/Button.h"
#include "kit/controls/Control.h"
#include "kit/controls/Label.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"

namespace {

using kit::Rect;

// True only when no part of the frame is infinite or NaN, which arithmetic with extreme offsets
// could produce.
bool finite(const Rect& r) {
  return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Only the width matters to the callers, who use it to take up room in the bar.
std::shared_ptr<kit::View> wideView(double width) {
  auto v = kit::make<kit::View>();
  v->initWithFrame({0, 0, width, 30});
  return v;
}

// The action keeps the raw pointer, so the counter must outlive every tap on the item.
std::shared_ptr<kit::BarButtonItem> titledItem(const std::string& title, int* taps) {
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithTitle(title, kit::BarButtonItemStyle::Plain, [taps] { ++*taps; });
  return item;
}

class NavigationBarTest : public ::testing::Test {
 protected:
  // A shown navigation controller over a root screen "首页".
  void show() {
    // Replaces the four members, so a test may call show() again to get a bar built under a
    // changed appearance.
    auto shown = kittest::ShownNavigation::over("首页");
    root = shown.root, nav = shown.nav, window = shown.window;
    bar = nav->navigationBar();
  }
  std::shared_ptr<kit::ViewController> push(const std::string& title) {
    auto vc = kittest::ShownNavigation::screen(title);
    // Pushed without animation and laid out at once, so the bar's frames can be measured as soon
    // as this returns.
    nav->pushViewController(vc, false);
    window->layoutIfNeeded();
    return vc;
  }
  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<kit::NavigationController> nav;
  std::shared_ptr<kit::Window> window;
  std::shared_ptr<kit::NavigationBar> bar;
};

TEST_F(NavigationBarTest, TitleIsCentredCutBetweenWideItemsAndFollowsRetitling) {
  // Set before show(), so that the bar is built with these attributes.
  kit::NavigationBar::appearance().titleTextAttributes = {.foregroundColor = kit::Color::hex(0x333333),
                                                          .font = kit::Font::named("FZLanTingHeiS-EL-GB", 17.5)};
  show();
  auto title = bar->titleLabel();
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), "首页");
  EXPECT_EQ(title->textColor(), kit::Color::hex(0x333333));
  EXPECT_EQ(title->font().pointSize, 17.5);
  EXPECT_NEAR(title->frame().midX(), bar->bounds().midX(), 0.5);
  EXPECT_GT(title->frame().width(), 30);

  // Wide items on both sides leave a narrow room: the title is cut to it.
  auto item = root->navigationItem();
  auto left = kit::make<kit::BarButtonItem>(), right = kit::make<kit::BarButtonItem>();
  // The views take 140 + 120 = 260 points and each has a margin on both sides, so the title's room
  // is the bar's width less 260 and four margins.
  left->initWithCustomView(wideView(140));
  right->initWithCustomView(wideView(120));
  item->setLeftBarButtonItem(left);
  item->setRightBarButtonItem(right);
  item->setTitle("一个很长很长很长很长很长的标题");
  title = bar->titleLabel();
  ASSERT_TRUE(title);
  double roomLeft = left->customView()->frame().maxX() + kit::NavigationBar::kMargin;
  double roomRight = right->customView()->frame().minX() - kit::NavigationBar::kMargin;
  EXPECT_EQ(left->customView()->frame().minX(), kit::NavigationBar::kMargin);
  EXPECT_EQ(right->customView()->frame().maxX(), bar->bounds().width() - kit::NavigationBar::kMargin);
  EXPECT_GE(title->frame().minX(), roomLeft - 1e-9);
  EXPECT_LE(title->frame().maxX(), roomRight + 1e-9);
  // The title is longer than the room, so it has to fill it exactly; being merely inside the
  // limits would also hold for a title cut too short.
  EXPECT_NEAR(title->frame().width(), roomRight - roomLeft, 1e-9) << "cut to the whole room";
  EXPECT_EQ(title->lineBreakMode(), kit::LineBreakMode::TruncateTail);

  // Retitled while on screen (the screen's title and the item's).
  item->setLeftBarButtonItem(nullptr);
  item->setRightBarButtonItem(nullptr);
  // The screen's title replaces the long one set on its item, and with the side items gone the
  // label can sit in the centre again.
  root->setTitle("收藏");
  EXPECT_EQ(bar->titleLabel()->text(), "收藏");
  EXPECT_NEAR(bar->titleLabel()->frame().midX(), bar->bounds().midX(), 0.5);
  item->setTitle("");
  EXPECT_EQ(bar->titleLabel(), nullptr) << "no title, no label";
}

TEST_F(NavigationBarTest, BackTitleStaysOutOfSightUnderEitherOffsetWithFiniteFrames) {
  auto& look = kit::BarButtonItem::appearance();
  look.backButtonBackgroundImage[kit::ControlStateNormal] = kit::Image::imageNamed("3tagBackNromal");
  // The smallest int64 is -2^63, which a double holds exactly. An offset this large must hide the
  // title just as a modest -60 does, without spoiling any frame.
  const double smallest = static_cast<double>(std::numeric_limits<int64_t>::min());
  for (kit::Point offset : {kit::Point{0, -60}, kit::Point{smallest, smallest}}) {
    SCOPED_TRACE(offset.x);
    look.backButtonTitlePositionAdjustment = offset;
    // Builds a new bar for each offset, after the appearance has been changed.
    show();
    push("详情");
    auto back = bar->backButton();
    ASSERT_TRUE(back);
    // The title is hidden, not removed: the label still exists and carries the previous screen's
    // title.
    EXPECT_TRUE(bar->backTitleLabel()->isHidden());
    EXPECT_EQ(bar->backTitleLabel()->text(), "首页");
    for (const auto& v : bar->subviews()) EXPECT_TRUE(finite(v->frame()));
    EXPECT_TRUE(finite(bar->backTitleLabel()->frame()));
    // Size equality shows that the hidden title adds nothing to the button's width.
    EXPECT_EQ(back->frame().size, kit::Image::imageNamed("3tagBackNromal")->size()) << "only the image takes room";
    EXPECT_EQ(back->currentBackgroundImage(), look.backButtonBackgroundImage[kit::ControlStateNormal]);
    EXPECT_TRUE(bar->bounds().contains(back->frame()));
  }
}

TEST_F(NavigationBarTest, BackTitleInSightNamesTheBackItemAndFallsBackToTheDefault) {
  show();
  push("详情");
  auto back = bar->backButton();
  ASSERT_TRUE(back);
  EXPECT_FALSE(bar->backTitleLabel()->isHidden());
  EXPECT_EQ(bar->backTitleLabel()->text(), "首页");
  EXPECT_TRUE(back->bounds().contains(bar->backTitleLabel()->frame()));
  EXPECT_NE(back->currentImage(), nullptr) << "the chevron without a background image";

  auto named = kit::make<kit::BarButtonItem>();
  named->initWithTitle("上一页", kit::BarButtonItemStyle::Plain, nullptr);
  // The text comes from the screen that the button leads back to, so it is the root's item that is
  // changed while the detail screen is showing. A back item comes first, then the root's title,
  // and with both missing the default text is used.
  root->navigationItem()->setBackBarButtonItem(named);
  EXPECT_EQ(bar->backTitleLabel()->text(), "上一页");
  root->navigationItem()->setBackBarButtonItem(nullptr);
  root->setTitle("");
  EXPECT_EQ(bar->backTitleLabel()->text(), "返回");

  // Set on the pushed screen's own item, since hiding is decided by the screen being shown.
  push("更多")->navigationItem()->setHidesBackButton(true);
  EXPECT_EQ(bar->backButton(), nullptr);
}

TEST_F(NavigationBarTest, TapsPopRunTitledItemsAndIgnoreDisabledOnes) {
  show();
  auto detail = push("详情");
  int saves = 0, shares = 0;
  auto save = titledItem("保存", &saves);
  auto share = titledItem("分享", &shares);
  // Right items are laid out from the edge inwards, so the first in the list is the outermost and
  // the second stands to its left.
  detail->navigationItem()->setRightBarButtonItems({save, share});
  auto saveView = bar->viewForItem(*save);
  auto shareView = bar->viewForItem(*share);
  ASSERT_TRUE(saveView && shareView);
  EXPECT_EQ(saveView->frame().maxX(), bar->bounds().width() - kit::NavigationBar::kMargin) << "first from the edge";
  EXPECT_LT(shareView->frame().maxX(), saveView->frame().minX());

  // tap returns the view that took the touch, which proves that nothing lies over the button.
  EXPECT_EQ(kit::input::tap(saveView), saveView);
  EXPECT_EQ(saves, 1);
  save->setEnabled(false);
  EXPECT_FALSE(std::dynamic_pointer_cast<kit::Button>(bar->viewForItem(*save))->isEnabled());
  kit::input::tap(bar->viewForItem(*save));
  EXPECT_EQ(saves, 1) << "a disabled item ignores taps";
  // A fixed width overrides the one the title would need, and it applies to an item already in the
  // bar.
  share->setWidth(80);
  EXPECT_EQ(bar->viewForItem(*share)->frame().width(), 80);

  kit::input::tap(bar->backButton());
  // The tap starts an animated pop, and the clock has to pass its end before the stack and the bar
  // are read.
  lqtest::clock().advance(1);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  EXPECT_EQ(bar->titleLabel()->text(), "首页");
  EXPECT_EQ(bar->backButton(), nullptr);
}

// Attributes are chosen per state: the item's own for that state, otherwise the appearance's. The
// second item sets only its normal look, so it is 0x666666 when normal but takes light grey from
// the appearance when disabled.
TEST_F(NavigationBarTest, ItemTitlesTakeTheirOwnAttributesOverTheAppearance) {
  auto& look = kit::BarButtonItem::appearance();
  look.titleTextAttributes[kit::ControlStateNormal] = {.foregroundColor = kit::Color::hex(0x333333),
                                                       .font = kit::Font::named("FZLanTingHeiS-EL-GB", 15)};
  look.titleTextAttributes[kit::ControlStateDisabled] = {.foregroundColor = kit::Color::lightGrayColor(),
                                                         .font = kit::Font::system(15)};
  show();
  int taps = 0;
  auto plain = titledItem("编辑", &taps);
  auto own = titledItem("注册  ", &taps);
  own->setTitleTextAttributes({.foregroundColor = kit::Color::hex(0x666666), .font = kit::Font::system(15)},
                              kit::ControlStateNormal);
  root->navigationItem()->setLeftBarButtonItem(plain);
  root->navigationItem()->setRightBarButtonItem(own);

  // Reads the attributes at the first character, which is enough here because each title is given
  // a single set.
  auto titleOf = [&](const std::shared_ptr<kit::BarButtonItem>& item, unsigned state) {
    auto button = std::dynamic_pointer_cast<kit::Button>(bar->viewForItem(*item));
    return button->attributedTitleForState(state)->attributesAt(0);
  };
  EXPECT_EQ(titleOf(plain, kit::ControlStateNormal).foregroundColor, kit::Color::hex(0x333333));
  EXPECT_EQ(titleOf(plain, kit::ControlStateNormal).font->name, "FZLanTingHeiS-EL-GB");
  EXPECT_EQ(titleOf(own, kit::ControlStateNormal).foregroundColor, kit::Color::hex(0x666666));
  EXPECT_EQ(titleOf(own, kit::ControlStateNormal).font->pointSize, 15);
  EXPECT_EQ(titleOf(own, kit::ControlStateDisabled).foregroundColor, kit::Color::lightGrayColor())
      << "the appearance's disabled look over the item's normal one";
  EXPECT_EQ(bar->viewForItem(*own)->frame().width(),
            std::dynamic_pointer_cast<kit::Button>(bar->viewForItem(*own))->sizeThatFits({}).width);
}

TEST_F(NavigationBarTest, ViewsScreensAddStayAboveTheBarsOwn) {
  show();
  auto badge = wideView(20);
  // Added before the push, so the title and item views that the bar makes afterwards must be
  // placed beneath it instead of appended.
  bar->addSubview(badge);
  int taps = 0;
  auto item = titledItem("完成", &taps);
  push("详情")->navigationItem()->setRightBarButtonItem(item);
  EXPECT_EQ(bar->subviews().back(), badge);
  auto& subs = bar->subviews();
  // Position in the drawing order, where a larger number is nearer the front. A view that is not
  // in the bar gives the list's size.
  auto at = [&](const std::shared_ptr<kit::View>& v) { return std::find(subs.begin(), subs.end(), v) - subs.begin(); };
  EXPECT_LT(at(bar->backgroundView()), at(bar->titleLabel()));
  EXPECT_LT(at(bar->viewForItem(*item)), at(badge));
  // The background begins 20 points above the bar and is 64 tall, so it ends 44 points below the
  // bar's top edge.
  EXPECT_EQ(bar->backgroundView()->frame(), (Rect{0, -20, bar->bounds().width(), 64}));
  EXPECT_FALSE(bar->backgroundView()->isUserInteractionEnabled());
}

}  // namespace
