/*
 * Puts red packet records into two views, a horizontal strip of cards and a sheet with a table of
 * rows, and checks what they show and report. packet() builds the records for both, and one Taps
 * object serves as delegate to either, noting the index of each card or row it is told about. The
 * sheet is filled and given its delegate before it is shown, and the test clock must pass the
 * slide before the sheet's frames and rows are read. Taps go through the window, so a view has to
 * be in it and in reach first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/lists/TableView.h"
#include "kit/views/Input.h"
#include "service/records/VZRedPacketItem.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/lists/VScrollView.h"
#include "ui/promo/VZGoodsDetailGetRedCell.h"
#include "ui/promo/VZGoodsDetailStoreRedView.h"
#include "ui/promo/VZGoodsDetailStoreRedViewDelegate.h"
#include "ui/promo/redCard.h"
#include "ui/promo/redPacketView.h"

namespace {

// The remaining count is optional text, so a record can carry no count, an empty one or words
// instead of a number. A call with two arguments gives a packet worth 10 with a minimum order of
// 100.
std::shared_ptr<VZRedPacketItem> packet(std::optional<std::string> left, std::optional<int64_t> showRed,
                                        std::string value = "10", std::optional<std::string> minimum = "100") {
  auto red = kit::make<VZRedPacketItem>();
  // Must come before value is moved into red_value below, as a moved-from string has no dependable
  // content. Packets of equal value share an id: two arguments give "r10" each time.
  red->red_id = "r" + value;
  red->red_remain_num = std::move(left);
  red->show_red = showRed;
  red->red_value = std::move(value);
  red->red_min_order_val = std::move(minimum);
  return red;
}

// Compares the encoded pictures, not the pointers, so separately loaded copies still match. A null
// image or a name that loads nothing gives false, so two missing pictures do not pass as equal.
bool samePicture(const kit::ImagePtr& image, const std::string& name) {
  auto named = kit::Image::imageNamed(name);
  return image && named && kit::pngRepresentation(*image) == kit::pngRepresentation(*named);
}

struct Taps : redPacketViewDelegate, VZGoodsDetailStoreRedViewDelegate {
  std::vector<long> cards, rows;
  void redPackeClickAtIndex(long index) override { cards.push_back(index); }
  void clickGetRedWith(long index) override { rows.push_back(index); }
};

class StoreRedViews : public lqtest::WindowTest {};

TEST_F(StoreRedViews, ACardsLookAndTapsFollowCopiesLeftAndWhetherTheUserTookOne) {
  // A showRed of 0 decides the status text before the count does: with "0" left it still reads
  // 已领取, not 已抢光. Whether a tap is reported depends on the count alone, so a taken packet with
  // copies left still reports.
  const struct {
    const char* name;
    std::optional<std::string> left;
    std::optional<int64_t> showRed;
    const char* picture;
    const char* status;
    bool taps;
  } rows[] = {
      {"copies left, not taken", "3", 1, "store_red.png", "领取红包", true},
      {"none left", "0", 1, "3tag_nored_card.png", "已抢光", false},
      {"empty count", "", 1, "3tag_nored_card.png", "已抢光", false},
      {"no count", std::nullopt, 1, "3tag_nored_card.png", "已抢光", false},
      {"a count the reading could not find", "(null)", 1, "3tag_nored_card.png", "已抢光", false},
      {"taken, copies left", "3", 0, "3tag_nored_card.png", "已领取", true},
      {"taken, none left", "0", 0, "3tag_nored_card.png", "已领取", false},
  };
  std::vector<std::shared_ptr<VZRedPacketItem>> reds;
  for (const auto& row : rows) reds.push_back(packet(row.left, row.showRed));
  auto strip = kit::make<redPacketView>();
  strip->initWithFrame({0, 100, 375, 58}, reds);
  auto taps = std::make_shared<Taps>();
  strip->setDelegate(taps);
  window->addSubview(strip);
  // Stops the test here on a mismatch, because the loop uses one index for both the cards and the
  // rows.
  ASSERT_EQ(strip->cards().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const auto& card = strip->cards()[i];
    EXPECT_TRUE(samePicture(card->image(), rows[i].picture));
    EXPECT_EQ(card->statusLabel()->text(), rows[i].status);
    EXPECT_EQ(card->priceLabel()->text(), "10");
    // A real tap on the card, scrolled into view first.
    strip->redScrollView()->setContentOffset({std::max(0.0, card->frame().x() - 10), 0});
    // Emptied for each card, so the check below sees this tap alone: {5} for the sixth row, {} for
    // the second.
    taps->cards.clear();
    kit::input::tap(card);
    lqtest::clock().advance(0.5);
    EXPECT_EQ(taps->cards, rows[i].taps ? std::vector<long>{static_cast<long>(i)} : std::vector<long>{});
  }
}

TEST_F(StoreRedViews, TenCardsScrollALittlePastTheLast) {
  std::vector<std::shared_ptr<VZRedPacketItem>> reds;
  for (int i = 0; i < 10; ++i) reds.push_back(packet("1", 1));
  auto strip = kit::make<redPacketView>();
  strip->initWithFrame({0, 0, 375, 58}, reds);
  // The last card ends at 982, which leaves 1065 - 982 = 83 points of scrolling room behind it.
  EXPECT_EQ(strip->redScrollView()->contentSize().width, 1065);
  EXPECT_EQ(strip->cards().back()->frame().maxX(), 982);
  // The tenth card has index 9, so 109 corresponds to tags counted from 100.
  EXPECT_EQ(strip->cards().back()->tag(), 109);
  EXPECT_EQ(strip->redScrollView()->contentInset().top, 0);
}

class StoreRedPanel : public lqtest::WindowTest {
 protected:
  // Returns a sheet that has finished sliding in. The layout calls come after the clock, so that
  // callers find cells and measured frames in place.
  std::shared_ptr<VZGoodsDetailStoreRedView> open(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
    auto panel = kit::make<VZGoodsDetailStoreRedView>();
    panel->initWithFrame({0, 0, 375, 667});
    panel->assigmentStoreRedViewWith(reds);
    panel->setDelegate(taps);
    panel->showStoreRedView();
    lqtest::clock().advance(VZGoodsDetailStoreRedView::kAnimationDuration);
    panel->layoutIfNeeded();
    panel->storeRedTableView()->layoutIfNeeded();
    return panel;
  }
  // Gives null when the table has no cell at that index or the cell is of another class, so
  // callers assert or rely on the row being there.
  std::shared_ptr<VZGoodsDetailGetRedCell> row(const VZGoodsDetailStoreRedView& panel, int64_t index) {
    return std::dynamic_pointer_cast<VZGoodsDetailGetRedCell>(
        panel.storeRedTableView()->cellForRowAtIndexPath(kit::IndexPath{0, index}));
  }
  // Shared by all sheets a test opens; the dismissal test counts on that when it checks rows after
  // each of its two passes.
  std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(StoreRedPanel, ItSlidesUpOverTheDimmedScreenAndADismissalTellsTheHostNothing) {
  for (const char* way : {"close button", "dimmed background"}) {
    SCOPED_TRACE(way);
    auto panel = open({packet("3", 1)});
    EXPECT_EQ(panel->superview().get(), window.get());
    // The white part is the bottom 244 points of the 667 high sheet, so it starts at 423.
    EXPECT_EQ(panel->whiteBackView()->frame().y(), 667 - 244);
    EXPECT_EQ(panel->blackView()->alpha(), 1);
    EXPECT_TRUE(lqtest::showsReadably(*window, {"店铺红包", "10元", "(满100元可用)", "领取"}));
    // The conversion to std::string makes this compare text; two const char pointers would compare
    // addresses.
    if (way == std::string("close button")) {
      kit::input::tap(panel->cancleButton());
    } else {
      // At y 100 the point is well above the white part, which starts at 423, so it lands on the
      // dimmed area.
      kit::input::tap(kit::Point{187, 100});
    }
    // The frame already holds its end value right after the tap, while removal from the window
    // waits for the clock.
    EXPECT_EQ(panel->whiteBackView()->frame().y(), 667);
    EXPECT_EQ(panel->superview().get(), window.get());  // still sliding away
    lqtest::clock().advance(VZGoodsDetailStoreRedView::kAnimationDuration);
    EXPECT_FALSE(panel->superview());
    EXPECT_TRUE(taps->rows.empty());
  }
}

TEST_F(StoreRedPanel, RowsShowTheirStateAfterReuseAndEveryRowReportsItsIndex) {
  auto panel = open({packet("3", 1, "9.6", std::nullopt), packet("3", 0, "4.5", "<null>"), packet("0", 1, "20", "50")});
  // Prices lose their decimals: 9.6 reads 10元 and 4.5 reads 4元, which fits rounding a half to the
  // even neighbour, not upwards. A missing minimum and the text "<null>" both read 无限制. An empty
  // fill stands for a clear background.
  const struct {
    const char* price;
    const char* description;
    const char* title;
    uint32_t titleColour;
    std::optional<uint32_t> fill;
    double corner;
  } expected[] = {
      {"10元", "无限制", "领取", 0xFFFFFF, 0xFF4770, 2},
      {"4元", "无限制", "已领取", 0x999999, std::nullopt, 0},
      {"20元", "(满50元可用)", "已抢光", 0x999999, std::nullopt, 0},
  };
  auto check = [&](const VZGoodsDetailGetRedCell& cell, size_t i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cell.redPriceLabel()->text(), expected[i].price);
    EXPECT_EQ(cell.redDeslabel()->text(), expected[i].description);
    EXPECT_EQ(cell.getRedButton()->titleForState(kit::ControlStateNormal), expected[i].title);
    EXPECT_EQ(cell.getRedButton()->titleColorForState(kit::ControlStateNormal), colorWithHex(expected[i].titleColour));
    // A button without a background colour and one set to clear count as the same look.
    EXPECT_EQ(cell.getRedButton()->backgroundColor().value_or(kit::Color::clearColor()),
              expected[i].fill ? colorWithHex(*expected[i].fill) : kit::Color::clearColor());
    EXPECT_EQ(cell.getRedButton()->layer()->cornerRadius(), expected[i].corner);
    // The button is disabled in each state, so it is the row that has to take the taps further
    // down.
    EXPECT_FALSE(cell.getRedButton()->isEnabled());
    // The description starts 10 points after the measured price and ends 20 before the button.
    EXPECT_EQ(cell.redDeslabel()->frame().x(), cell.redPriceLabel()->frame().maxX() + 10);
    EXPECT_EQ(cell.redDeslabel()->frame().maxX(), cell.getRedButton()->frame().x() - 20);
  };
  for (size_t i = 0; i < 3; ++i) {
    auto cell = row(*panel, static_cast<int64_t>(i));
    ASSERT_TRUE(cell);
    check(*cell, i);
  }
  // One cell filled as each packet in turn keeps nothing of the earlier look.
  auto reused = row(*panel, 0);
  // Going from 0 to 2 must drop the fill and the rounded corner, and the final step from 1 to 0
  // must bring them back.
  for (size_t i : {0, 2, 1, 0}) {
    reused->assigmetnGetRedcellWith(*panel->redDataArray()[i]);
    // The description's place depends on the width of the new price, so the frames have to be laid
    // out again before they are compared.
    reused->layoutIfNeeded();
    check(*reused, i);
  }
  // Tapped from last to first, so a view that merely counted taps would give another list. Row 2
  // has no copies left and still reports, unlike such a card in the strip.
  for (int64_t i : {2, 1, 0}) {
    kit::input::tap(row(*panel, i));
  }
  EXPECT_EQ(taps->rows, (std::vector<long>{2, 1, 0}));
  EXPECT_EQ(panel->superview().get(), window.get());  // a take leaves the panel open
}

TEST_F(StoreRedPanel, AnEmptyListOpensAnEmptySheet) {
  auto panel = open({});
  // With no packets the sheet still opens and shows its title, over a table of zero rows.
  EXPECT_EQ(panel->storeRedTableView()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(lqtest::showsReadably(*window, {"店铺红包"}));
}

}  // namespace
