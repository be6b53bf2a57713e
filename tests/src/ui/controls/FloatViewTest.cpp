/*
 * Tests a floating button that can be dragged, snaps to a screen edge, makes way for the keyboard
 * and opens a menu for choosing the network environment. Dragging saves the button's resting
 * frame, and the keyboard code returns the button to that frame. The menu sits on a dimming board
 * and writes the choice to the shared VZInterface. Menu animations block further taps, so tests
 * settle the clock before they go on.
 */
#include <gtest/gtest.h>

#include "kit/system/Device.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "service/VZInterface.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/controls/FloatView.h"

namespace {

class FloatButton : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    floatView = FloatView::defaultFloatViewWithButtonImageNameArray(
        std::vector<std::string>{"正式环境", "测试环境", "开发环境"}, window);
  }
  const std::shared_ptr<kit::ImageView>& button() { return floatView->floatImageView(); }
  void settle() { lqtest::clock().advance(1); }

  // Fixes the screen at 320 by 568 before SetUp creates the button. The expected frames and
  // centres below depend on this size.
  kit::ScopedScreen screen{{320, 568}, 2};
  std::shared_ptr<FloatView> floatView;
};

TEST_F(FloatButton, SnapsToTheNearestEdge) {
  struct Row {
    const char* name;
    kit::Rect end;
    kit::Point center;
  };
  // The button is 60 wide, so centres at an edge are 30, 320 - 30 = 290 or 568 - 30 = 538. In the
  // middle band the button's centre decides the side: 230 is right of 160, 120 is left of it.
  const std::vector<Row> rows = {
      {"top band, off the left: top-left corner", {-10, 20, 60, 60}, {30, 30}},
      {"top band, off the right: top-right corner", {280, 40, 60, 60}, {290, 30}},
      {"top band inside: top edge", {100, 10, 60, 60}, {130, 30}},
      {"middle, right half: right edge", {200, 300, 60, 60}, {290, 330}},
      {"middle, already at the left edge: stays", {0, 300, 60, 60}, {30, 330}},
      {"middle, left half: left edge", {90, 300, 60, 60}, {30, 330}},
      {"bottom band (540 >= 528): bottom edge", {100, 480, 60, 60}, {130, 538}},
      {"bottom band, off the left: bottom-left corner", {-5, 500, 60, 60}, {30, 538}},
  };
  for (const auto& row : rows) {
    button()->setFrame(row.end);
    // Calls the end of a drag directly, so the start frame can lie partly off the screen.
    floatView->moveEndWithMoveView(*button());
    EXPECT_EQ(button()->center(), row.center) << row.name;
  }
}

TEST_F(FloatButton, DragMovesAndSnapsAndTheKeyboardPushesItUp) {
  EXPECT_EQ(button()->frame(), (kit::Rect{0, 120, 60, 60}));
  EXPECT_EQ(button()->superview(), window);
  EXPECT_NE(button()->image(), nullptr);

  // Keyboard first: a button low on the screen moves above it and comes back where it was saved.
  button()->setFrame({0, 500, 60, 60});
  kit::input::showKeyboard({0, 568 - 216, 320, 216});
  EXPECT_TRUE(floatView->isKeyboardShown());
  EXPECT_EQ(floatView->keyBoardSize(), (kit::Size{320, 216}));
  // The keyboard's top is at 568 - 216 = 352, and 352 - 60 = 292 puts the button right on it.
  EXPECT_EQ(button()->frame(), (kit::Rect{0, 292, 60, 60}));
  kit::input::hideKeyboard();
  // Setting the frame directly doesn't save it, so the button returns to 120 and not to 500.
  EXPECT_EQ(button()->frame(), (kit::Rect{0, 120, 60, 60})) << "never dragged: the first place";
  settle();

  // Moves the button by 100 and 200 points to {100, 320}. Its centre at x 130 is left of 160, so
  // it slides to x 0 and keeps its height.
  kit::input::drag(kit::Point{30, 150}, kit::Point{130, 350});
  settle();
  EXPECT_EQ(button()->frame(), (kit::Rect{0, 320, 60, 60})) << "let go in the left half: left edge";
  EXPECT_EQ(floatView->showKeyBoardWindowRect(), (kit::Rect{0, 320, 60, 60}));
}

TEST_F(FloatButton, MenuListsTheEnvironmentsAndSwitchesTheUrlTable) {
  // The current type picks the button that is preselected in the menu, here the one with index 1.
  VZInterface::sharedInstance()->setNetworkType(1);
  kit::input::tap(button());
  EXPECT_TRUE(floatView->isMenuShown());
  EXPECT_TRUE(floatView->isAnimating());
  kit::input::tap(button());
  EXPECT_TRUE(floatView->isMenuShown()) << "taps during the animation do nothing";
  settle();
  EXPECT_FALSE(floatView->isAnimating());

  const auto& buttons = floatView->buttonArray();
  ASSERT_EQ(buttons.size(), 3u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // Centred across the screen, (320 - 120) / 2 = 100, with a step of 45 that leaves 5 points
    // between buttons of 40.
    EXPECT_EQ(buttons[i]->frame(), (kit::Rect{100, 65 + 45.0 * static_cast<double>(i), 120, 40})) << i;
    EXPECT_EQ(buttons[i]->isSelected(), i == 1) << i;
    EXPECT_EQ(buttons[i]->tag(), static_cast<long>(i));
  }
  EXPECT_EQ(buttons[1]->currentTitleColor(), kit::Color::redColor());
  EXPECT_EQ(buttons[0]->currentTitleColor(), kit::Color::blackColor());
  EXPECT_EQ(buttons[2]->currentTitle(), "开发环境");
  EXPECT_EQ(floatView->boardView()->frame(), kit::Screen::main().bounds());
  EXPECT_DOUBLE_EQ(floatView->boardView()->alpha(), 0.7);

  // Pans are ignored while the menu is open.
  kit::input::drag(kit::Point{30, 150}, kit::Point{200, 400});
  EXPECT_EQ(button()->frame(), (kit::Rect{0, 120, 60, 60}));

  kit::input::tap(buttons[2]);
  EXPECT_EQ(VZInterface::sharedInstance()->networkType(), 2);
  settle();
  EXPECT_FALSE(floatView->isMenuShown());
  EXPECT_TRUE(floatView->buttonArray().empty());
  EXPECT_TRUE(floatView->boardView()->isHidden());
  EXPECT_TRUE(floatView->boardView()->gestureRecognizers().empty());
  // The menu buttons must be gone from the window itself, not just from the array.
  for (const auto& v : window->subviews()) EXPECT_EQ(dynamic_cast<kit::Button*>(v.get()), nullptr);
}

TEST_F(FloatButton, OneInstanceKeepsItsFirstTitles) {
  // The instance already exists, so neither the new title nor the null window replaces what it was
  // created with.
  auto again = FloatView::defaultFloatViewWithButtonImageNameArray(std::vector<std::string>{"x"}, nullptr);
  EXPECT_EQ(again, floatView);
  EXPECT_EQ(again->buttonImgArray().size(), 3u);
}

}  // namespace
