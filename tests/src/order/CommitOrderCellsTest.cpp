/*
 * Checks cells of the commit-order form by what they report and what the page keeps. Two tests
 * build a cell on its own through makeCell and act on it directly, with no page or service behind
 * it. The last test opens the whole page through the shared fixture, because switching between
 * shop and home changes the booking table, the pay table and the stored form together. Its steps
 * depend on their order: log in, open, wait for loading, type, and only then switch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommitOrderFixture.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Switch.h"
#include "kit/text/Text.h"
#include "lq/views/AttributedLabel.h"
#include "order/commit/VZCommitOrderTypeCell.h"
#include "order/commit/VZInsuranceContentCell.h"
#include "order/commit/VZInsuranceSwitchCell.h"
#include "service/orders/AffirExtinfo.h"
#include "support/TestWindow.h"

namespace ordertest {
namespace {

template <class Cell>
std::shared_ptr<Cell> makeCell(const std::string& identifier) {
  auto cell = kit::make<Cell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, identifier);
  return cell;
}

TEST(CommitOrderCells, TermsRowReportsItsTwoLinks) {
  auto window = lqtest::keyWindow();
  auto cell = makeCell<VZInsuranceContentCell>("insuranceContent");
  cell->setFrame({0, 0, 375, 70});
  window->addSubview(cell);
  window->layoutIfNeeded();
  const auto& label = cell->insruanceLabel();
  ASSERT_EQ(label->tappableRanges().size(), 2u);
  // Has to equal the label's text up to the first link, line break and trailing space included,
  // because its length is taken as that link's start. kit::text::length is used since size() on a
  // std::string would count bytes.
  const std::string lead = "本保险保费由甲漆坊承担，无需消费者额外支付。\n选择即为默认同意 ";
  EXPECT_EQ(label->tappableRanges()[0].range.location, kit::text::length(lead));
  EXPECT_EQ(label->tappableRanges()[1].range.length, 6);
  const auto underline = label->attributedText()->attributesAt(kit::text::length(lead) + 1);
  EXPECT_EQ(underline.underline, kit::UnderlineStyle::Single);
  EXPECT_TRUE(underline.foregroundColor);

  // Aims at the second character of the range, well inside the link, and returns a point in the
  // label's coordinates. With no rectangle the expectation fails, yet a default point is returned
  // so that rects[0] is never read from an empty list.
  auto centreOf = [&](kit::Range range) {
    auto rects = label->rectsForCharacterRange({range.location + 1, 1});
    EXPECT_FALSE(rects.empty());
    return rects.empty() ? kit::Point{} : kit::Point{rects[0].midX(), rects[0].midY()};
  };
  // Without a block a tap does nothing; with one, each link reports its number.
  EXPECT_TRUE(label->tapAtPoint(centreOf(label->tappableRanges()[0].range)));
  std::vector<int64_t> reported;
  cell->setCheckBlock([&](int64_t link) { reported.push_back(link); });
  for (const auto& entry : label->tappableRanges()) {
    // These taps enter through the window, unlike the direct tapAtPoint call above, so the point
    // must first be converted from label to window coordinates.
    const kit::Point inLabel = centreOf(entry.range);
    kit::input::tap(label->convertPoint(inLabel, window.get()), window);
  }
  EXPECT_EQ(reported, (std::vector<int64_t>{1, 2}));
  EXPECT_FALSE(label->tapAtPoint({2, 2}));  // the lead text is no link
  window->setHidden(true);
}

TEST(CommitOrderCells, InsuranceSwitchCallsItsBlockOnceWithTheNewState) {
  auto cell = makeCell<VZInsuranceSwitchCell>("insurance");
  std::vector<bool> states;
  cell->setInsruaceBlock([&](kit::Switch& s) { states.push_back(s.isOn()); });
  cell->insruanceSwitch()->setOn(true);
  // The block is expected from this event alone. If setOn also called it, states would hold two
  // entries and the comparison below would fail.
  cell->insruanceSwitch()->sendActionsForControlEvents(kit::ControlEventValueChanged);
  EXPECT_EQ(states, std::vector<bool>{true});
  EXPECT_GT(cell->freeTip()->frame().origin.x, cell->instrolLabel()->frame().origin.x + 100);
}

class CommitOrderTypeSwitch : public CommitOrderBase {};

TEST_F(CommitOrderTypeSwitch, FirstSwitchAsksOnceAndKeepsWhatWasTyped) {
  logIn();
  open(1, {3, 0, 0});
  ASSERT_TRUE(loaded());
  type(0, "小美");
  remarks("店里的备注");
  auto typeCell = std::dynamic_pointer_cast<VZCommitOrderTypeCell>(
      page->commitOrderTableView()->cellForRowAtIndexPath(kit::IndexPath{0, 0}));
  ASSERT_TRUE(typeCell);
  EXPECT_TRUE(typeCell->orderToStoreButton()->isSelected());

  kit::input::tap(typeCell->orderToHomeButton());
  auto alerts = kit::Alert::presented();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "选择预约上门后美甲师会前往您输入的服务地址进行美甲服务！");
  alerts[0]->clickButtonAtIndex(0);  // "取消"
  EXPECT_EQ(page->orderType(), 1);

  // The question counts as asked even though it was cancelled: this second tap raises no alert and
  // moves the type from 1 to 2 at once.
  kit::input::tap(typeCell->orderToHomeButton());
  EXPECT_TRUE(kit::Alert::presented().empty());
  EXPECT_EQ(page->orderType(), 2);
  EXPECT_EQ(page->commitOrderTableView()->numberOfRowsInSection(1), 3);
  EXPECT_EQ(page->payTypeTableView()->numberOfRowsInSection(0), 1);
  // The home form is showing by now, so the typed shop values have to be found in the stored shop
  // form instead of in the cells.
  EXPECT_EQ(page->affirExtinfoOfStore()->username, "小美");
  EXPECT_EQ(page->affirExtinfoOfStore()->user_description, "店里的备注");

  // Passing false returns to the shop, type 1. The cells are looked up again afterwards, as the
  // table's rows differ between the two types.
  page->selectToHomeOrStoreType(false);
  EXPECT_EQ(page->orderType(), 1);
  EXPECT_EQ(infoCell(1, 0)->contentTextField()->text(), "小美");
  EXPECT_EQ(remarksCell()->contentTextView()->text(), "店里的备注");
  EXPECT_EQ(page->payTypeTableView()->numberOfRowsInSection(0), 2);
}

}  // namespace
}  // namespace ordertest
