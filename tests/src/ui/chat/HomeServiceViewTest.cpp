// The Home tab's customer-service popup: its choices, its closing by tap and drag, and the
// animations' end states.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/chat/VZHomeServiceView.h"
#include "ui/chat/VZServiceCell.h"

namespace {

// Keeps one window per test and opens popups in it. The window is hidden again in TearDown, and
// gestures are sent as window coordinates through it.
class HomeServiceViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto screen = kit::make<kit::ViewController>();
    screen->init();
    window = lqtest::keyWindow(screen);
    // The accumulator is static and shared by all popups. A flick leaves it non-zero, so without
    // this reset the result of one test would depend on the one before.
    VZHomeServiceView::setDragAccumulatorForTests(0);
  }
  void TearDown() override { window->setHidden(true); }

  std::shared_ptr<VZHomeServiceView> open(std::vector<std::string> titles = {"意见反馈", "查看反馈"}) {
    auto popup = kit::make<VZHomeServiceView>();
    popup->initWithTitles(titles, std::nullopt);
    popup->show();
    // Lets the opening animation finish and then forces a layout, so that frames are final and row
    // cells exist before a test reads or taps them.
    lqtest::clock().advance(0.4);
    window->layoutIfNeeded();
    return popup;
  }
  static bool onScreen(const std::shared_ptr<VZHomeServiceView>& popup) { return popup->superview() != nullptr; }

  // A drag on the sheet from y 300 down by `distance` points over `seconds`, in ten moves.
  void dragSheet(double distance, double seconds, bool lift = true) {
    // The duration sets the speed, which decides between a slow drag and a flick. With lift false
    // the finger stays down, and the caller continues the same gesture through the finger member.
    const kit::Point start{150, 300};
    finger = kit::input::touchDown(start, window);
    for (int i = 1; i <= 10; ++i) {
      lqtest::clock().advance(seconds / 10);
      kit::input::touchMove(finger, {start.x, start.y + distance * i / 10});
    }
    if (lift) kit::input::touchUp(finger);
  }

  std::shared_ptr<kit::Window> window;
  kit::input::TouchId finger = 0;
};

TEST_F(HomeServiceViewTest, ChoicesHandTheirIndexToTheBlockThenCloseAtOnce) {
  // Indices run through the two header buttons first and then the rows, so 2 is row 0 and 3 is row
  // 1.
  for (long expected : {0L, 1L, 2L, 3L}) {
    SCOPED_TRACE(expected);
    auto popup = open();
    std::vector<long> chosen;
    bool openWhenChosen = false;
    popup->setSelectRowAtIndex([&](long index) {
      chosen.push_back(index);
      // Records the state from inside the block, because after the tap the popup is already gone
      // and the order could no longer be told.
      openWhenChosen = onScreen(popup);
    });
    if (expected < 2) {
      kit::input::tap(popup->headerButtons().at(static_cast<size_t>(expected)));
    } else {
      auto cell = popup->tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(expected - 2, 0));
      ASSERT_TRUE(cell);
      kit::input::tap(cell);
    }
    EXPECT_EQ(chosen, std::vector<long>{expected});
    EXPECT_TRUE(openWhenChosen) << "the block runs before the popup closes";
    EXPECT_FALSE(onScreen(popup)) << "closed at once, without an animation";
  }

  auto popup = open();
  kit::input::tap(popup->headerButtons().at(0));
  EXPECT_FALSE(onScreen(popup)) << "without a block a choice only closes";
}

TEST_F(HomeServiceViewTest, ShowsHeaderButtonsAndOneRowPerTitleUnderThePointer) {
  auto popup = open();
  EXPECT_EQ(popup->sheetTop(), VZHomeServiceView::kShownTop);
  EXPECT_EQ(popup->tableView()->frame(), (kit::Rect{0, 76, 375, 667 - 76}));
  EXPECT_EQ(popup->trangele()->frame(), (kit::Rect{375 - 39, 68, 21, 12}));
  EXPECT_DOUBLE_EQ(popup->bgView()->alpha(), 0.65);
  EXPECT_EQ(popup->headerButtons().at(0)->tag(), 1000);
  EXPECT_EQ(popup->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"客服中心", "在线客服", "客服电话", "意见反馈", "查看反馈"}));
  popup->dismiss(false);

  auto bare = open({});
  EXPECT_EQ(bare->tableView()->numberOfRowsInSection(0), 0) << "only the header and its two buttons";
  EXPECT_EQ(bare->headerButtons().size(), 2u);
}

TEST_F(HomeServiceViewTest, TapsAboveTheSheetCloseItAnimatedAndLowerOnesDoNot) {
  auto popup = open();
  // The limit for a closing tap lies between y 60 and y 70; the sheet itself starts at 76.
  kit::input::tap(kit::Point{20, 70}, window);  // on the dimmer, below the strip
  lqtest::clock().advance(0.3);
  EXPECT_TRUE(onScreen(popup));

  kit::input::tap(kit::Point{20, 60}, window);
  EXPECT_TRUE(onScreen(popup)) << "animates out first";
  // The alpha reads 0 as soon as the animation starts, since the property holds the end value. The
  // view leaves its superview when the animation is over.
  EXPECT_DOUBLE_EQ(popup->bgView()->alpha(), 0);
  lqtest::clock().advance(0.25);
  EXPECT_FALSE(onScreen(popup));
}

TEST_F(HomeServiceViewTest, SlowDragsSpringBackUpTo126AndCloseBeyondAFlickClosesAnywhere) {
  struct Row {
    double distance, seconds;
    bool closes;
  };
  // The sheet rests at 76. A slow drag of 50 ends at 126 and springs back, 51 ends at 127 and
  // closes. The third row gets only to 101, but 25 points in 0.02 s is 1250 points a second, which
  // closes it as a flick.
  for (const Row& row : {Row{50, 1, false}, Row{51, 1, true}, Row{25, 0.02, true}}) {
    SCOPED_TRACE(row.distance);
    auto popup = open();
    dragSheet(row.distance, row.seconds);
    lqtest::clock().advance(0.3);
    EXPECT_EQ(onScreen(popup), !row.closes);
    if (!row.closes) {
      EXPECT_EQ(popup->sheetTop(), VZHomeServiceView::kShownTop) << "sprung back";
      EXPECT_DOUBLE_EQ(popup->bgView()->alpha(), 0.65);
      // After a spring-back the pointer rests at 67, one point above the 68 it has when the popup
      // first opens.
      EXPECT_EQ(popup->trangele()->frame().origin.y, 67);
    }
    // A popup that sprang back must go before the next row, or it would still be in the window
    // with the new one.
    if (onScreen(popup)) popup->dismiss(false);
  }
}

TEST_F(HomeServiceViewTest, DraggingDownFadesTheDimmerAndStretchesThePointer) {
  auto popup = open();
  dragSheet(20, 1, false);
  // 76 + 20 = 96. The pointer's lower end stays 4 points below the sheet's top: 68 + 32 = 100
  // here, and 108 + 12 = 120 once the sheet is at 116.
  EXPECT_EQ(popup->sheetTop(), 96);
  EXPECT_NEAR(popup->bgView()->alpha(), 1 - (96.0 / 126) * 0.65, 1e-9) << "not the 0.65 at rest";
  EXPECT_EQ(popup->trangele()->frame(), (kit::Rect{375 - 39, 68, 21, 32})) << "reaches down to the sheet";
  // Continues the held drag in slow steps from 320 to 340, 40 points below the start, so the sheet
  // ends at 76 + 40.
  for (int i = 1; i <= 5; ++i) {
    lqtest::clock().advance(0.1);
    kit::input::touchMove(finger, {150, 320 + 4.0 * i});
  }
  EXPECT_EQ(popup->sheetTop(), 116);
  EXPECT_EQ(popup->trangele()->frame(), (kit::Rect{375 - 39, 108, 21, 12})) << "follows the sheet";
  kit::input::touchUp(finger);
}

TEST_F(HomeServiceViewTest, DraggingUpAtRestScrollsTheRowsAndTheAccumulatorOutlivesAFlick) {
  auto popup = open();
  // The sheet can't rise above its shown top, so the upward movement goes to the rows instead. The
  // accumulator takes the full 20 points while the list has scrolled by 16.
  dragSheet(-20, 1, false);
  EXPECT_EQ(popup->sheetTop(), VZHomeServiceView::kShownTop);
  EXPECT_DOUBLE_EQ(VZHomeServiceView::dragAccumulator(), 20);
  EXPECT_DOUBLE_EQ(popup->tableView()->contentOffset().y, 16);
  // A flick down now closes the popup; only a spring-back resets the shared accumulator.
  for (int i = 1; i <= 2; ++i) {
    lqtest::clock().advance(0.01);
    // The finger is at 280 after the upward drag. Two steps of 15 points, 0.01 s apart, make 1500
    // points a second.
    kit::input::touchMove(finger, {150, 280 + 15.0 * i});
  }
  kit::input::touchUp(finger);
  lqtest::clock().advance(0.3);
  EXPECT_FALSE(onScreen(popup));
  EXPECT_NE(VZHomeServiceView::dragAccumulator(), 0) << "carried over to the next popup";

  auto next = open();
  // A slow drag of 20 stays under the limit and springs back, which clears the value inherited
  // from the closed popup.
  dragSheet(20, 1);
  lqtest::clock().advance(0.3);
  EXPECT_DOUBLE_EQ(VZHomeServiceView::dragAccumulator(), 0);
}

TEST_F(HomeServiceViewTest, RowsGreyTheirCardWhileTouched) {
  auto popup = open();
  auto cell = std::dynamic_pointer_cast<VZServiceCell>(
      popup->tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRow(0, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->titleLabel()->text(), "意见反馈");
  const kit::Point centre = cell->backView()->convertPoint({40, 20}, nullptr);
  auto id = kit::input::touchDown(centre, window);
  EXPECT_EQ(cell->backView()->backgroundColor(), colorWithHex(0xDFDFDF));
  // Cancelling ends the touch without a tap, so the white has to come back even when no row is
  // chosen.
  kit::input::touchCancel(id);
  EXPECT_EQ(cell->backView()->backgroundColor(), kit::Color::whiteColor());
}

}  // namespace
