/*
 * Tests two popup menus, a bubble and a radio set, that are built from a point, titles and icons
 * and shown on a backdrop. A template in the fixture creates either one and collects the chosen
 * rows, while a fixed text measurer makes widths computable by hand. The tests cover frames first,
 * then cells, then the order of showing, tapping, closing and releasing.
 */
#include <gtest/gtest.h>

#include "kit/system/Device.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/controls/VZRadioSet.h"
#include "ui/lists/VZStoreMoreInfoCell.h"
#include "ui/popups/VZpopView.h"

namespace {

using Strings = std::vector<std::string>;

class PopupMenus : public lqtest::WindowTest {
 protected:
  // Works for both menus because they share the same initializer and row setter. The handler
  // writes to the fixture, so it must not run after the test has ended.
  template <class Menu>
  std::shared_ptr<Menu> menu(kit::Point at, Strings titles, Strings icons) {
    auto m = kit::make<Menu>();
    m->initWithPoint(at, std::move(titles), std::move(icons));
    m->setSelectRowAtIndex([this](int64_t row) { rows.push_back(row); });
    return m;
  }
  // A null backdrop counts as not on screen, so this can be asked before or after a menu was
  // shown.
  bool onScreen(const std::shared_ptr<kit::Button>& backdrop) const {
    return backdrop && backdrop->superview() == window;
  }

  std::vector<int64_t> rows;
  // Every ASCII character is half the font size wide: 8 characters at 14 points are 56 wide,
  // 7 characters at 16 points too.
  kit::ScopedTextMeasurer fixed{std::make_shared<kit::FixedTextMeasurer>(0.5, 1.2)};
};

TEST_F(PopupMenus, FramesFollowTitlesIconsAndScreenEdges) {
  kit::ScopedScreen narrow({320, 568}, 2);
  struct Row {
    const char* name;
    kit::Rect pop, radio;
    kit::Point at;
    Strings popTitles, radioTitles, icons;
  };
  const Strings icons3 = {"a", "b", "c"};
  // Bubble width is text + 25, plus 36 with icons: 56 + 25 + 36 = 117, or 81 without. The radio
  // set adds 50 and 35: 56 + 50 + 35 = 141, or 106. Heights are 42 per row + 11 (3 rows: 137) and
  // 28 per row + 20 (3 rows: 104). With no titles the icon count matches too, 0 and 0, so the icon
  // width stays: 61 and 85.
  const std::vector<Row> rows = {
      {"pushed in from the right",
       {198, 64, 117, 137},
       {174, 9, 141, 104},
       {300, 64},
       {"abcdefgh", "ab", "abc"},
       {"abcdefg", "ab", "abc"},
       icons3},
      {"centred on the point",
       {101.5, 300, 117, 137},
       {89.5, 245, 141, 104},
       {160, 300},
       {"abcdefgh", "ab", "abc"},
       {"abcdefg", "ab", "abc"},
       icons3},
      {"icons of another count: text only",
       {119.5, 300, 81, 137},
       {107, 245, 106, 104},
       {160, 300},
       {"abcdefgh", "ab", "abc"},
       {"abcdefg", "ab", "abc"},
       {"a"}},
      {"no titles", {5, 300, 61, 11}, {5, 287, 85, 20}, {0, 300}, {}, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto pop = menu<VZpopView>(row.at, row.popTitles, row.icons);
    // Centred on x, then kept 5 points inside the screen: at 160 it starts at 160 - 58.5 = 101.5;
    // at 300 it would end at 358.5, so it moves to 320 - 5 - 117 = 198; at 0 it moves to 5. The
    // top edge is the point's y.
    EXPECT_EQ(pop->frame(), row.pop);
    EXPECT_EQ(pop->tableView()->frame(), (kit::Rect{0, 9, row.pop.width(), row.pop.height() - 9}));
    EXPECT_EQ(pop->tableView()->numberOfRowsInSection(0), static_cast<int64_t>(row.popTitles.size()));
    auto radio = menu<VZRadioSet>(row.at, row.radioTitles, row.icons);
    // The same sideways rule, but vertically the middle lies 3 points above the point: 300 - 104 /
    // 2 - 3 = 245, and with no rows 300 - 10 - 3 = 287.
    EXPECT_EQ(radio->frame(), row.radio);
    EXPECT_EQ(radio->tableView()->frame(), (kit::Rect{10, 4, row.radio.width() - 20, row.radio.height()}));
  }
}

TEST_F(PopupMenus, BubbleRowsShowIconsTitlesAndNoLineUnderTheLast) {
  auto pop = menu<VZpopView>({200, 64}, {"分享", "举报", "收藏"}, {"3tagStar", "3tagStar", "3tagStar"});
  pop->show();
  lqtest::clock().advance(1);
  const auto& table = pop->tableView();
  for (int64_t r = 0; r < 3; ++r) {
    auto cell = std::dynamic_pointer_cast<VZStoreMoreInfoCell>(table->cellForRowAtIndexPath({0, r}));
    ASSERT_TRUE(cell) << r;
    EXPECT_EQ(cell->reuseIdentifier(), "StoreMoreInfoCell");
    EXPECT_EQ(cell->contentLabel()->text(), (Strings{"分享", "举报", "收藏"}[r]));
    EXPECT_EQ(cell->lineView()->isHidden(), r == 2) << r;
    EXPECT_NE(cell->leftIcon()->image(), nullptr);
    EXPECT_EQ(cell->backgroundColor(), kit::Color::clearColor());
    // Centred in a row of 42 points: (42 - 19) / 2 = 11.5.
    EXPECT_EQ(cell->leftIcon()->frame(), (kit::Rect{17, 11.5, 19, 19}));
    EXPECT_EQ(cell->lineView()->frame().height(), 0.5);
    EXPECT_EQ(cell->lineView()->frame().x(), 13);
    EXPECT_EQ(cell->lineView()->frame().maxX(), cell->contentView()->bounds().width() - 13);
  }
}

TEST_F(PopupMenus, BubbleReportsTheTappedRowAndIgnoresTapsWhileOpening) {
  auto pop = menu<VZpopView>({200, 64}, {"a", "b", "c"}, {});
  pop->show();
  // Holding the backdrop here lets the test look at it after the menu has closed.
  auto backdrop = pop->handerView();
  ASSERT_TRUE(onScreen(backdrop));
  EXPECT_EQ(pop->superview(), backdrop);
  EXPECT_EQ(backdrop->frame(), kit::Screen::main().bounds());

  pop->show();
  EXPECT_EQ(pop->handerView(), backdrop) << "a second show while opening does nothing";
  kit::input::tap(kit::Point{10, 600});
  lqtest::clock().advance(0.27);
  EXPECT_TRUE(onScreen(backdrop)) << "the backdrop ignores taps while the menu opens";
  // 0.27 + 0.02 = 0.29 seconds, by which the opening is over and the scale is back to identity.
  lqtest::clock().advance(0.02);
  EXPECT_FALSE(pop->isAnimating());
  EXPECT_EQ(pop->transform(), kit::AffineTransform::identity());

  pop->tableView()->tapRowForTests({0, 1});
  EXPECT_EQ(rows, std::vector<int64_t>{1});
  lqtest::clock().advance(0.3);
  EXPECT_FALSE(onScreen(backdrop));
  EXPECT_EQ(pop->superview(), nullptr);
  std::weak_ptr<VZpopView> weakPop = pop;

  // Shown again, a tap elsewhere closes it without a row.
  pop->show();
  lqtest::clock().advance(0.3);
  kit::input::tap(kit::Point{10, 600});
  lqtest::clock().advance(0.3);
  EXPECT_FALSE(onScreen(pop->handerView()));
  EXPECT_EQ(rows, std::vector<int64_t>{1});
  // The local backdrop pointer is still alive at this point, so the menu can expire only if that
  // backdrop has let go of it.
  pop.reset();
  EXPECT_TRUE(weakPop.expired()) << "a closed menu and its backdrop do not keep each other";
}

TEST_F(PopupMenus, RadioSetTellsItsDismissBlockOfEveryClosing) {
  auto radio = menu<VZRadioSet>({160, 300}, {"a", "b"}, {});
  std::vector<std::string> log;
  // Replaces the fixture's handler, so that both callbacks write to one log and their order can be
  // compared.
  radio->setSelectRowAtIndex([&](int64_t row) { log.push_back("row " + std::to_string(row)); });
  radio->setDismissBlock([&] { log.push_back("dismissed"); });
  radio->show();
  radio->tableView()->tapRowForTests({0, 0});
  // Read before the clock moves: the row comes first, and the dismiss block does not wait for the
  // closing animation.
  EXPECT_EQ(log, (Strings{"row 0", "dismissed"}));
  lqtest::clock().advance(0.3);
  EXPECT_FALSE(onScreen(radio->handerView()));

  radio->show();
  auto first = radio->handerView();
  radio->show();
  EXPECT_FALSE(onScreen(first)) << "showing again leaves one backdrop";
  radio->dismiss(false);
  EXPECT_FALSE(onScreen(radio->handerView())) << "not animated: gone at once";
  EXPECT_EQ(log.back(), "dismissed");
  // "row 0", "dismissed", "dismissed": the second show() replaced the first backdrop without
  // calling the block, and dismiss(false) added the third entry.
  EXPECT_EQ(log.size(), 3u);
  EXPECT_TRUE(window->subviews().empty());
}

}  // namespace
