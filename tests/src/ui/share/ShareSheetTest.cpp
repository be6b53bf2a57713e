// The share sheet: its panel by rows and columns, a target run once, the swipe and a kept sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/share/ButtonView.h"
#include "ui/share/VZActivityView.h"

namespace {

// Drives a share sheet through its whole life: built with titled targets, shown over the window,
// closed by a target, the cancel button, the dim or a swipe, then shown again. The fixture builds
// sheets whose handlers write to one list of taps, so a test can tell a run target from a plain
// close. Showing and hiding take time, so the tests move the test clock on before they read frames
// or check that the sheet has left its window. Layout is checked as numbers for several target
// counts and window widths.
struct Target {
  const char* caption;
  const char* icon;
};
const std::vector<Target> kTargets = {
    {"微信朋友圈", "wxMomentsIcon"}, {"微信好友", "wxIcon"}, {"微博", "sinaIcon"},
    {"QQ空间", "qqSpaceIcon"},       {"QQ好友", "qqIcon"},   {"facebook", "facebookIcon"},
    {"复制链接", "copy_link_icon"},
};

class ShareSheet : public lqtest::WindowTest {
 protected:
  // A sheet over the key window with the first `count` targets; taps are written to `taps`.
  std::shared_ptr<VZActivityView> sheet(size_t count) {
    // The title and host window go in first, then the colour and column count, then the buttons.
    // Three per line is the count the expected heights and columns below rely on.
    auto view = kit::make<VZActivityView>();
    view->initWithTitle("选择分享方式", kit::Window::keyWindow());
    view->setBgColor(kit::Color::whiteColor());
    view->setNumberOfButtonPerLine(3);
    for (size_t i = 0; i < count; ++i) {
      auto button = kit::make<ButtonView>();
      // The index wraps round the seven targets, so a count of 8 would repeat the first caption
      // instead of reading past the end. The caption is copied into a string because the handler
      // keeps it after this loop has moved on.
      const std::string caption = kTargets[i % kTargets.size()].caption;
      // Each tap records the captured caption and then the text of the view passed to the handler.
      // Two equal halves therefore show that the handler was given its own button. The handler
      // also holds the fixture by raw pointer, so it must not run once the test is over.
      button->initWithText(caption, kit::Image::imageNamed(kTargets[i % kTargets.size()].icon),
                           [this, caption](ButtonView& tapped) { taps.push_back(caption + " " + tapped.text()); });
      view->addButtonView(button);
    }
    return view;
  }
  kit::Rect inWindow(const std::shared_ptr<kit::View>& view) { return view->convertRect(view->bounds(), nullptr); }
  // One second is longer than the slide, which the next test finds finished after 0.31 seconds.
  void settle(double seconds = 1) { lqtest::clock().advance(seconds); }

  std::vector<std::string> taps;
};

TEST_F(ShareSheet, PanelHeightFollowsTheRowsAndColumnsTheWindowWidth) {
  // The panel is 102 high without targets and grows by 82 for each started row of three. Four
  // targets need two rows, 102 + 2 × 82 = 266, and seven need three, 348.
  const std::vector<std::pair<size_t, double>> heights = {{0, 102}, {3, 184}, {4, 266}, {7, 348}};
  for (const auto& [count, height] : heights) {
    SCOPED_TRACE(count);
    auto view = sheet(count);
    view->show();
    settle();
    EXPECT_EQ(view->contentView()->backgroundColor(), kit::Color::whiteColor());
    EXPECT_EQ(view->contentView()->frame().size.height, height);
    EXPECT_EQ(inWindow(view->contentView()).origin.y + height, 667) << "the panel's bottom meets the window's";
    view->hide();
    settle();
  }

  struct Case {
    double width;
    std::vector<double> columns;
  };
  // The outer buttons keep 27 from both edges and the middle one halves what is left. At 375 the
  // step is (375 - 2 × 27 - 70) / 2 = 125.5, which gives 27, 152.5 and 278, and 278 + 70 + 27 is
  // 375 again.
  const std::vector<Case> cases = {{320, {27, 125, 223}}, {375, {27, 152.5, 278}}, {414, {27, 172, 317}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // The window is resized before the sheet is built, and every width gets a new sheet, so no
    // frame is carried over from the width before.
    window->setFrame(kit::Rect{0, 0, c.width, 667});
    auto view = sheet(4);
    view->show();
    settle();
    const auto& buttons = view->buttonViews();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(buttons[i]->frame().origin.x, c.columns[i], 0.01) << i;
      EXPECT_EQ(buttons[i]->frame().origin.y, 0);
      EXPECT_EQ(buttons[i]->frame().size, (kit::Size{70, 70}));
    }
    // The second row starts 82 down, the same step by which the panel grows: 70 of button and 12
    // of gap.
    EXPECT_EQ(buttons[3]->frame().origin, (kit::Point{27, 82})) << "the fourth alone at the left";
    view->hide();
    settle();
  }
}

TEST_F(ShareSheet, ATargetRunsOnceThenTheSheetLeaves) {
  auto plain = kit::make<VZActivityView>();
  plain->initWithTitle("选择分享方式", window);
  plain->show();
  EXPECT_EQ(plain->contentView()->backgroundColor(), colorWithHex(0xF5F5F5)) << "with no colour set";
  plain->hide();
  settle();
  auto view = sheet(2);
  view->show();
  view->show();
  EXPECT_EQ(view->superview(), window);
  size_t sheets = 0;
  // The comparison adds 1 for each entry that is this sheet, so a sheet added twice would give 2.
  for (const auto& sub : window->subviews()) sheets += sub == view;
  EXPECT_EQ(sheets, 1u) << "a second show does nothing";
  auto panel = view->contentView();
  view->show();
  EXPECT_EQ(view->contentView(), panel) << "the panel is built once per showing";
  settle();

  // The caption is the target's too: a tap on it runs the handler, it does not just close the sheet.
  kit::input::tap(inWindow(view->buttonViews()[0]->textLabel()).center());
  EXPECT_EQ(taps, std::vector<std::string>{"微信朋友圈 微信朋友圈"});
  EXPECT_FALSE(view->isShowing());
  settle();
  // The list is emptied so that the next comparison covers the second showing alone. The same
  // sheet is shown again without adding its buttons a second time.
  taps.clear();
  view->show();
  settle();

  kit::input::tap(view->buttonViews()[1]->imageButton());
  EXPECT_EQ(taps, std::vector<std::string>{"微信好友 微信好友"});
  EXPECT_FALSE(view->isShowing());
  EXPECT_EQ(view->superview(), window) << "it slides away first";
  // Directly after the tap the sheet no longer counts as showing but is still in the window. It
  // must be gone 0.31 seconds later.
  lqtest::clock().advance(0.31);
  EXPECT_FALSE(view->superview());

  // Cancel and a tap on the dim close it without a handler; so does a target without one.
  for (int way = 0; way < 2; ++way) {
    view->show();
    settle();
    if (way == 0) {
      kit::input::tap(view->cancelButton());
    } else {
      // Two targets make a panel 184 high, whose top is at 667 - 184 = 483, so a point at y 100
      // lies on the dim well above it.
      kit::input::tap(kit::Point{180, 100});
    }
    EXPECT_FALSE(view->isShowing()) << way;
    settle();
    EXPECT_FALSE(view->superview()) << way;
  }
  // The one entry is the 微信好友 tap made after the list was cleared, so neither way of closing ran a
  // handler.
  EXPECT_EQ(taps.size(), 1u);
}

TEST_F(ShareSheet, SwipeClosesOnlyWithTheGestureOnAndAKeptSheetComesBackTheSame) {
  auto view = sheet(5);
  view->show();
  settle();
  std::vector<kit::Rect> places;
  // The frames are copied as values, because the same button views are laid out again on the
  // second showing.
  for (const auto& b : view->buttonViews()) places.push_back(b->frame());
  kit::input::swipe(kit::Point{180, 100}, kit::Point{180, 300});
  EXPECT_TRUE(view->isShowing()) << "off by default";
  view->setUseGesturer(true);
  // The same downward swipe is made twice, with only the switch changed in between, and the switch
  // works on a sheet that is already up. With five targets the panel starts at 667 - 266 = 401, so
  // the swipe from 100 to 300 stays above it.
  kit::input::swipe(kit::Point{180, 100}, kit::Point{180, 300});
  EXPECT_FALSE(view->isShowing());
  settle();

  view->show();
  settle();
  // The count must hold before the loop indexes five entries, so a mismatch stops the test here.
  // It also shows that a second showing neither drops nor doubles the buttons.
  ASSERT_EQ(view->buttonViews().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(view->buttonViews()[i]->frame(), places[i]) << i;
    EXPECT_EQ(view->buttonViews()[i]->superview(), view->iconView());
  }
  EXPECT_TRUE(lqtest::showsReadably(*window, {"选择分享方式", "微信朋友圈", "微博", "QQ好友", "取消"}));
}

}  // namespace
