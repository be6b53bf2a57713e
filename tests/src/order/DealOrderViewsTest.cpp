// The views of a group-deal order: the quantity stepper and what it publishes, the phone block's
// two modes, the sign-in hint, the deal header and the confirmation page's summary block.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/text/Text.h"
#include "kit/views/Input.h"
#include "lq/data/Model.h"
#include "order/deals/confirmTop.h"
#include "order/deals/loginView.h"
#include "order/deals/orderHeader.h"
#include "order/deals/summitOrderView.h"
#include "order/deals/verifyPhoneNumber.h"
#include "service/orders/VZCouponsItem.h"
#include "support/TestWindow.h"
#include "ui/controls/countDownButton.h"

namespace ordertest {
namespace {

// Builds the order views directly with hand-given frames and drives them by simulated taps, typing
// and pasting, with no service behind them. stepper() makes a quantity block whose observer writes
// each new total into published, and empties that list last, so it holds only what the following
// steps cause. The stepper table runs its steps on a fresh block per case and compares the field,
// the shown total and the published values. The other tests make their own views and record what
// the handlers receive in local lists.
class DealOrderViews : public lqtest::WindowTest {
 protected:
  // A quantity block at a unit price, in the window, its field ready for typing.
  std::shared_ptr<summitOrderView> stepper(const std::string& price, uint64_t max) {
    auto v = kit::make<summitOrderView>();
    // The height of 10 has no effect on the result: the block takes its own height, as the unit
    // price test checks with 300.
    v->initWithFrame({0, 0, 375, 10});
    v->setMaxCount(max);
    // Only the new total is kept here; an absent one is recorded as "nil".
    v->addTotalStringObserver(this, [this](const std::optional<std::string>& now, const std::optional<std::string>&) {
      published.push_back(now.value_or("nil"));
    });
    v->setPer_price(price);
    // In the window the field can take the focus and the buttons can be tapped.
    window->addSubview(v);
    // Setting the price has already published a total, which must not count towards a case.
    published.clear();
    return v;
  }
  std::vector<std::string> published;
};

// One step of a stepper case: a button, or text typed, pasted or deleted at a place in the field.
struct Step {
  // Type and Paste read text and at; the two buttons and DeleteAll ignore both.
  enum Kind { Minus, Plus, Type, Paste, DeleteAll } kind;
  std::string text;
  int64_t at = -1;  // caret position for Type/Paste; -1 the end
};

TEST_F(DealOrderViews, StepperKeepsTheQuantityInRangeAndPublishesEveryChange) {
  struct Case {
    const char* name;
    uint64_t max;
    std::string start;
    std::vector<Step> steps;
    // The shown total has two decimals while the published one drops trailing zeros: 2 × 59.90
    // shows "￥119.80" and publishes "119.8".
    std::string field, total;
    // A refused edit publishes nothing, but a step that ends on the same quantity publishes again.
    // Typing 0 after 5 with a maximum of 10 makes 50, which falls back to 5 and republishes
    // "299.5"; a second minus at 0 publishes "0" once more.
    std::vector<std::string> published;
  } cases[] = {
      {"minus to 0 and stays", 100, "1", {{Step::Minus}, {Step::Minus}}, "0", "￥0.00", {"0", "0"}},
      {"plus stops at the maximum, republishing",
       3,
       "1",
       {{Step::Plus}, {Step::Plus}, {Step::Plus}},
       "3",
       "￥179.70",
       {"119.8", "179.7", "179.7"}},
      {"typed 2", 100, "", {{Step::Type, "2"}}, "2", "￥119.80", {"119.8"}},
      {"5a pasted is refused whole", 100, "1", {{Step::Paste, "5a"}}, "1", "￥59.90", {}},
      {"a letter typed is refused", 100, "1", {{Step::Type, "x"}}, "1", "￥59.90", {}},
      {"05 reads 5", 100, "5", {{Step::Type, "0", 0}}, "5", "￥299.50", {"299.5"}},
      {"emptied reads 0", 100, "12", {{Step::DeleteAll}}, "0", "￥0.00", {"0"}},
      {"above the maximum falls back", 10, "5", {{Step::Type, "0"}}, "5", "￥299.50", {"299.5"}},
  };
  for (const auto& c : cases) {
    auto v = stepper("59.90", c.max);
    // Text set in code publishes nothing: the refused edits start from "1" and still expect an
    // empty list.
    if (!c.start.empty()) v->orderCount()->setText(c.start);
    if (c.start.empty()) v->orderCount()->setText("");
    // Typing, pasting and deleting name no field; they go to the one that has the focus.
    v->orderCount()->becomeFirstResponder();
    for (const auto& s : c.steps) {
      // Measured again for each step, since the step before may have changed the text.
      const int64_t end = kit::text::length(v->orderCount()->text());
      switch (s.kind) {
        case Step::Minus:
          kit::input::tap(v->minusBtn());
          break;
        case Step::Plus:
          kit::input::tap(v->plusBtn());
          break;
        case Step::Type:
        case Step::Paste:
          // An empty range is just a caret; a negative place means the end of the text. Typing "0"
          // at place 0 of "5" gives "05", which the field turns into "5".
          v->orderCount()->setSelectedRange({s.at < 0 ? end : s.at, 0});
          s.kind == Step::Type ? kit::input::type(s.text) : kit::input::paste(s.text);
          break;
        case Step::DeleteAll:
          // With the whole text selected, one backward delete empties the field, which then reads
          // "0".
          v->orderCount()->setSelectedRange({0, end});
          kit::input::deleteBackward();
          break;
      }
    }
    EXPECT_EQ(v->orderCount()->text(), c.field) << c.name;
    EXPECT_EQ(v->orderTotal()->text(), c.total) << c.name;
    EXPECT_EQ(published, c.published) << c.name;
    // Gives up the focus and leaves the window, so the next case's block receives the input.
    v->orderCount()->resignFirstResponder();
    v->removeFromSuperview();
  }
}

TEST_F(DealOrderViews, UnitPriceIsPublishedAsItsOwnTextAndObserversHearTheOldValue) {
  auto v = kit::make<summitOrderView>();
  v->initWithFrame({0, 0, 320, 300});
  // The given height of 300 is replaced by the block's own.
  EXPECT_DOUBLE_EQ(v->frame().size.height, summitOrderView::kHeight);
  EXPECT_EQ(v->maxCount(), 100u);
  std::vector<std::pair<std::string, std::string>> heard;
  v->addTotalStringObserver(this, [&](const std::optional<std::string>& now, const std::optional<std::string>& old) {
    heard.emplace_back(now.value_or("nil"), old.value_or("nil"));
  });
  // With no quantity set the total is one unit, and it is published as the price's own text,
  // "59.90", not shortened to "59.9".
  v->setPer_price("59.90");
  EXPECT_EQ(v->orderPrice()->text(), "￥59.90");
  EXPECT_EQ(v->orderTotal()->text(), "￥59.90");
  v->orderCountChange(v->plusBtn());
  // The next plus still raises the total to 3 × 59.90 = 179.7, but the observer no longer hears
  // it.
  v->removeTotalStringObserver(this);
  v->orderCountChange(v->plusBtn());
  // The first old value is "nil" because there was no total before the price was set.
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"59.90", "nil"}, {"119.8", "59.90"}}));
  EXPECT_EQ(v->totalString(), "179.7");
}

TEST_F(DealOrderViews, PhoneBlockShowsOnlyThePartsOfItsMode) {
  auto v = kit::make<verifyPhoneNumber>();
  v->initWithFrame({0, 0, 375, 91});
  window->addSubview(v);
  // Bound comes up twice, so the change back from the taller mode is checked as well as the first
  // setting.
  struct Mode {
    bool bound;
    double height;
  } modes[] = {{true, 45}, {false, 91}, {true, 45}};
  for (const auto& m : modes) {
    v->setHasBind(m.bound);
    EXPECT_DOUBLE_EQ(v->frame().size.height, m.height) << m.bound;
    EXPECT_EQ(v->label()->isHidden(), !m.bound) << m.bound;
    EXPECT_EQ(v->verifyBtn()->isHidden(), m.bound) << m.bound;
    EXPECT_EQ(v->codeField()->isHidden(), m.bound) << m.bound;
    EXPECT_EQ(v->line()->isHidden(), m.bound) << m.bound;
    EXPECT_EQ(v->phoneField()->isUserInteractionEnabled(), !m.bound) << m.bound;
    // The bound number sits at the right, 10 pt in; the typed one at the left.
    const auto f = v->phoneField()->frame();
    // The right edge is 375 - 10 = 365 when bound; otherwise the left edge is 15.
    EXPECT_DOUBLE_EQ(m.bound ? f.maxX() : f.origin.x, m.bound ? 365 : 15) << m.bound;
  }
  EXPECT_DOUBLE_EQ(v->codeField()->frame().origin.x, 15);
}

TEST_F(DealOrderViews, BlocksKeepTheirFirstHandlerAndANilOneChangesNothing) {
  std::vector<std::string> ran;
  auto phone = kit::make<verifyPhoneNumber>();
  phone->initWithFrame({0, 0, 375, 91});
  phone->setHasBind(false);
  window->addSubview(phone);
  phone->phoneField()->setText("13800138000");
  phone->setHandle([&](const std::string& text) { ran.push_back("code " + text); });
  // Passing null must leave the handler set just before in place, which the tap below proves.
  phone->setHandle(nullptr);
  kit::input::tap(phone->verifyBtn());

  auto hint = kit::make<loginView>();
  hint->initWithFrame({245, 100, 130, 16});
  window->addSubview(hint);
  hint->setLblock([&] { ran.push_back("login"); });
  hint->setLblock(nullptr);
  kit::input::tap(hint->loginButton());
  // One entry from each block, in the order of the taps; the phone block passes on the text of its
  // number field.
  EXPECT_EQ(ran, (std::vector<std::string>{"code 13800138000", "login"}));
  // The link words are red and underlined, the lead grey.
  const auto& text = *hint->hintLabel()->attributedText();
  // The last character belongs to the link words and the first to the lead.
  EXPECT_EQ(text.attributesAt(text.length() - 1).underline, kit::UnderlineStyle::Single);
  EXPECT_EQ(text.attributesAt(0).underline, kit::UnderlineStyle::None);
}

TEST_F(DealOrderViews, HeaderShowsTheDealAndATapWithoutHandlerDoesNothing) {
  auto deal = kit::make<VZCouponsItem>();
  // The price arrives as "59.9" and the header shows it with two decimals.
  lq::mapInto(*deal, {{"coupons_id", 7}, {"coupons_name", "法式渐变美甲双人套餐"}, {"real_price", "59.9"}});
  std::vector<int64_t> tapped;
  // The round without a handler comes first and must add nothing, so the list ends with the single
  // 7 from the second round.
  for (bool withHandler : {false, true}) {
    auto header = kit::make<orderHeader>();
    header->initWithFrame(
        {0, 15, 375, 92}, deal,
        withHandler ? orderHeader::Handler([&](const auto& item) { tapped.push_back(*item->coupons_id); }) : nullptr);
    window->addSubview(header);
    EXPECT_EQ(header->realPrice()->text(), "￥59.90");
    EXPECT_DOUBLE_EQ(header->frame().size.height, 92);
    EXPECT_DOUBLE_EQ(header->headerImage()->frame().origin.y, 9.5);
    // The tap lands on the name label inside the header and must still reach the header's handler.
    kit::input::tap(header->couponsName());
    header->removeFromSuperview();
  }
  EXPECT_EQ(tapped, std::vector<int64_t>{7});
}

TEST_F(DealOrderViews, SummaryBlockShortenedToTwoRowsHidesTheDiscount) {
  auto top = kit::make<confirmTop>();
  top->initWithFrame({0, 15, 375, 10});
  // The block sets its own height of 133 whatever frame it is made with; only a later setFrame
  // shortens it.
  EXPECT_DOUBLE_EQ(top->frame().size.height, 133);
  EXPECT_DOUBLE_EQ(top->redValueLabel()->frame().maxX(), 365);
  top->setFrame({0, 15, 375, confirmTop::kTwoRowsHeight});
  EXPECT_TRUE(top->clipsToBounds());
  // The discount row stays where it was laid out: its middle is now at or below the bottom edge,
  // and clipping is what hides it.
  EXPECT_GE(top->redValueLabel()->frame().midY(), top->bounds().size.height);
}

}  // namespace
}  // namespace ordertest
