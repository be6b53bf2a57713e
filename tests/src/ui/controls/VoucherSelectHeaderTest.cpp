/*
 * Checks a tab header whose tabs carry counts and whose underline slides to the chosen tab. A
 * selection, by tap or from code, starts a 0.2 s slide, and the selected index changes when that
 * slide ends, so the tests advance the test clock before they read it. Taps are reported to a
 * delegate, which here records the indexes it hears. Counts reach a tab through setNumber, whose
 * last argument picks how the count is shown.
 */
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/core/Make.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"

namespace {

class Taps : public selectedHeaderDelegate {
 public:
  void didSelectedItemIndex(long index) override { heard.push_back(index); }
  std::vector<long> heard;
};

// Puts a header with three tabs in a window, so that taps can be sent to its buttons, and connects
// the recorder as its delegate. The fixture keeps its own pointer to the recorder to read it back.
class CountingHeader : public lqtest::WindowTest {
 protected:
  void SetUp() override {
    lqtest::WindowTest::SetUp();
    header = kit::make<VZMyVoucherSelectHeader>();
    header->initWithFrame({0, 100, 375, 40}, {"全部", "待使用", "已使用"});
    header->setDelegate(taps);
    window->addSubview(header);
  }

  // A badge is found by its tag, which is the tab's own plus 500: tab 2 has tag 3002 and its badge
  // 3502. The result is null when the tab has no badge. The tab must exist, since the index is not
  // checked.
  std::shared_ptr<kit::Button> badgeOf(long tab) {
    auto& b = header->buttons()[static_cast<size_t>(tab)];
    return std::dynamic_pointer_cast<kit::Button>(b->viewWithTag(b->tag() + 500));
  }

  std::shared_ptr<VZMyVoucherSelectHeader> header;
  std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(CountingHeader, BuildsEqualTabsWithUnderlinesSizedByTheirTitles) {
  ASSERT_EQ(header->buttons().size(), 3u);
  EXPECT_EQ(header->buttons()[1]->frame(), (kit::Rect{125, 0, 125, 40}));
  EXPECT_EQ(header->buttons()[2]->tag(), 3002);
  // The underline is as wide as its title and centred under the tab: a tab is 375 / 3 = 125 wide,
  // so a title of 36 starts at 62.5 - 18 = 44.5. Its 2 of height end at the header's bottom edge,
  // 40.
  EXPECT_EQ(header->floatViewOffsets()[0], (kit::Rect{44.5, 38, 36, 2}));
  EXPECT_EQ(header->floatViewOffsets()[1], (kit::Rect{125 + 62.5 - 27, 38, 54, 2}));
  EXPECT_EQ(header->floatView()->frame(), header->floatViewOffsets()[0]);
  EXPECT_EQ(header->floatView()->backgroundColor(), colorWithHex(0xFF4770));
  EXPECT_TRUE(header->buttons()[0]->isSelected());
  EXPECT_EQ(header->buttons()[0]->titleLabel()->font(), kit::Font::named("FZLanTingHeiS-EL-GB", 15));
  EXPECT_EQ(header->layer()->borderWidth(), 0.5);

  auto bare = kit::make<VZMyVoucherSelectHeader>();
  bare->initWithFrame({0, 0, 375, 40}, {});
  EXPECT_TRUE(bare->subviews().empty());
}

TEST_F(CountingHeader, CountsCapAt99AndZeroClears) {
  // The arguments are the count, the tab and the style. Style 1 appends the count in brackets,
  // style 0 puts it on a second line and style 2 hangs a badge on the tab.
  header->setNumber(150, 1, 1);
  EXPECT_EQ(header->countArray()[1], "99");
  EXPECT_EQ(header->buttons()[1]->attributedTitleForState(kit::ControlStateNormal)->string(), "待使用(99)");
  header->setNumber(7, 0, 0);
  const auto two = *header->buttons()[0]->attributedTitleForState(kit::ControlStateNormal);
  EXPECT_EQ(two.string(), "全部\n(7)");
  EXPECT_EQ(two.attributesAt(0).foregroundColor, colorWithHex(0xFF4770)) << "the selected tab in the accent";
  EXPECT_EQ(two.attributesAt(4).font, kit::Font::named("FZLanTingHeiS-EL-GB", 13));

  header->setNumber(5, 2, 2);
  ASSERT_TRUE(badgeOf(2));
  EXPECT_EQ(badgeOf(2)->titleForState(kit::ControlStateNormal), "5");
  EXPECT_EQ(badgeOf(2)->frame().size, (kit::Size{16, 16}));
  header->setNumber(0, 2, 2);
  EXPECT_FALSE(badgeOf(2)) << "0 removes the badge";
  EXPECT_EQ(header->buttons()[2]->titleForState(kit::ControlStateNormal), "已使用");
  header->setNumber(0, 1, 1);
  EXPECT_FALSE(header->buttons()[1]->attributedTitleForState(kit::ControlStateNormal)) << "0 leaves the bare title";

  // 150 is stored as 99, and currentNum() gives that capped count as soon as tab 1 is chosen,
  // before the clock moves.
  header->setNumber(150, 1, 1);
  header->setSelectIndex(1);
  EXPECT_EQ(header->currentNum(), 99);
  // An index past the last tab must be ignored, not make the list of counts grow.
  header->setNumber(3, 9, 0);  // no such tab
  EXPECT_EQ(header->countArray().size(), 3u);
}

TEST_F(CountingHeader, TapRules) {
  header->setNumber(4, 1, 2);
  kit::input::tap(header->buttons()[0]);
  EXPECT_TRUE(taps->heard.empty()) << "the selected tab";

  kit::input::tap(header->buttons()[1]);
  EXPECT_EQ(taps->heard, std::vector<long>{1});
  EXPECT_FALSE(badgeOf(1)) << "selecting a tab removes its badge";
  // The delegate hears of the tap and the badge goes at once, while the index still names the old
  // tab until the slide is over.
  EXPECT_EQ(header->selectIndex(), 0) << "committed when the slide ends";
  kit::input::tap(header->buttons()[2]);
  EXPECT_EQ(taps->heard, std::vector<long>{1}) << "within 0.2 s of the last selection";
  lqtest::clock().advance(0.2);
  EXPECT_EQ(header->selectIndex(), 1);
  EXPECT_EQ(header->floatView()->frame(), header->floatViewOffsets()[1]);
  EXPECT_FALSE(header->buttons()[0]->isSelected());
  EXPECT_TRUE(header->buttons()[1]->isSelected());

  // From code: the same animation, no delegate; bad indexes change nothing.
  for (long index : {-1L, 3L, 1L}) header->setSelectIndex(index);
  EXPECT_EQ(header->selectIndex(), 1);
  // floatViewOffsets() hands out the header's own list, so writing to an entry before the
  // selection changes where the underline lands.
  header->floatViewOffsets()[2] = {300, 30, 10, 2};
  header->setSelectIndex(2);
  lqtest::clock().advance(0.2);
  EXPECT_EQ(header->selectIndex(), 2);
  EXPECT_EQ(header->floatView()->frame(), (kit::Rect{300, 30, 10, 2})) << "a replaced offset is used";
  EXPECT_EQ(taps->heard, std::vector<long>{1});
}

TEST_F(CountingHeader, ZoomLineAndBlur) {
  // Turning the zoom on enlarges the tab already selected by 1.1, whereas a tab chosen afterwards
  // gets 1.13 and the one it replaces goes back to its plain size.
  header->setZoomCurrentSelectedTitle(true);
  EXPECT_EQ(header->buttons()[0]->transform(), kit::AffineTransform::scale(1.1, 1.1));
  header->setSelectIndex(1);
  EXPECT_EQ(header->buttons()[0]->transform(), kit::AffineTransform{});
  EXPECT_EQ(header->buttons()[1]->transform(), kit::AffineTransform::scale(1.13, 1.13));

  header->setIsNeedLineView(true);
  EXPECT_EQ(header->bottomline()->frame(), (kit::Rect{0, 39.5, 375, 0.5}));
  EXPECT_EQ(header->viewWithTag(100000), header->bottomline());
  // The line is hidden but kept, unlike the blur view below, which is gone once it is turned off.
  header->setIsNeedLineView(false);
  EXPECT_TRUE(header->bottomline()->isHidden());

  header->setIsNeedBlur(true);
  ASSERT_TRUE(header->blurView());
  // The first subview is the rearmost one, so the blur lies behind the tabs.
  EXPECT_EQ(header->subviews().front(), header->blurView());
  header->setIsNeedBlur(false);
  EXPECT_FALSE(header->blurView());
  EXPECT_EQ(header->backgroundColor(), kit::Color::clearColor());

  header->setGetRandomColor(true);
  header->setGetRandomColor(false);
  const std::vector<kit::Color> palette{colorWithHex(0xAC8FB7), colorWithHex(0xFF9989), colorWithHex(0x7ECEF4),
                                        colorWithHex(0x85D2C5), colorWithHex(0xFADC9C)};
  // The colour is drawn at random, so the check is that ten draws in a row stay within the
  // palette, not which colour comes out.
  for (int i = 0; i < 10; ++i)
    EXPECT_NE(std::find(palette.begin(), palette.end(), header->getColor()), palette.end()) << "cannot be turned off";
}

}  // namespace
