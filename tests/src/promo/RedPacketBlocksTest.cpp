/*
 * Checks the building blocks of the red packet rows: the block with its code entry, the simple row
 * that runs a callback and the code's text field. The block takes its code label, arrow and toggle
 * from its owner, which the fixture plays, and reports taps to a delegate that notes them in
 * order. Opening the code entry shifts the lower rows and the height together, and a flag shared
 * by all blocks refuses another toggle until the animation time has passed. Tests therefore
 * advance the clock after a toggle before they use the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/Input.h"
#include "promo/redpackets/RedCodeField.h"
#include "promo/redpackets/redPacket.h"
#include "promo/redpackets/toRedView.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/controls/customDelegate.h"

namespace {

// Keeps the calls in order as plain words, so a test can compare the whole sequence. The comma
// operator lets each method record its call and still answer true.
struct Owner : customDelegate {
  std::vector<std::string> calls;
  bool choseRedPacket() override { return calls.push_back("chose"), true; }
  bool clickCodeButton(kit::Button& toggle) override {
    // The word depends on the toggle's state at the time of the call, so "open" also proves that
    // the toggle was switched before the delegate was told.
    return calls.push_back(toggle.isSelected() ? "open" : "close"), true;
  }
  bool clickSureBtnAddRedCode() override { return calls.push_back("exchange"), true; }
};

class RedPacketBlocks : public lqtest::WindowTest {
 protected:
  // Gives the block the views its owner must supply before the code entry can be used. The height
  // of 10 is deliberately unlike the expected 134.5, which shows that the block sets its own. Each
  // call replaces the fixture's toggle, so a test with two blocks must save the first one.
  std::shared_ptr<redPacket> makeBlock() {
    auto block = kit::make<redPacket>();
    block->initWithFrame({0, 100, 375, 10});
    auto code = kit::make<kit::Label>();
    code->initWithFrame({15, 45, 100, 44});  // the owner's code row, over the discount row
    code->setText("红包兑换码");
    block->addSubview(code);
    block->setCodeLabel(code);
    auto arrow = kit::make<kit::ImageView>();
    arrow->initWithFrame({350, 150, 7, 13});
    block->addSubview(arrow);
    block->setArrowView(arrow);
    toggle = kit::Button::buttonWithType(kit::ButtonType::Custom);
    toggle->setFrame({300, 45, 75, 44});
    block->addSubview(toggle);
    block->setCodeButton(toggle);
    block->setDelegate(owner);
    window->addSubview(block);
    return block;
  }
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<kit::Button> toggle;
};

TEST_F(RedPacketBlocks, TheCodeEntryMovesTheLowerRowsAndTheHeightTogetherAndBack) {
  auto block = makeBlock();
  EXPECT_EQ(block->frame().size.height, 134.5);
  EXPECT_TRUE(lqtest::showsReadably(*block, {"红包", "未使用", "总共优惠", "还需支付"}));
  // Positions are noted while closed, so the test can check both the shift of 40 and the exact
  // return.
  const double line = block->codeLine()->frame().y(), need = block->needMore()->frame().y(),
               money = block->needMoreMoney()->frame().y();
  EXPECT_EQ(line, 90);

  block->inputCode(*toggle);
  EXPECT_TRUE(redPacket::isAnimating());
  // The frames already have their final values while the animation is still running: 134.5 + 40 =
  // 174.5. The field begins at 89, where the code row ends, 45 + 44.
  EXPECT_EQ(block->frame().size.height, 174.5);
  EXPECT_EQ(block->codeLine()->frame().y(), line + 40);
  EXPECT_EQ(block->needMore()->frame().y(), need + 40);
  EXPECT_EQ(block->needMoreMoney()->frame().y(), money + 40);
  EXPECT_EQ(block->codeField()->frame(), (kit::Rect{15, 89, 295, 30}));
  EXPECT_EQ(block->sureBtn()->frame().x(), 15 + 295 + 10);
  EXPECT_EQ(block->arrowView()->transform(), kit::AffineTransform::rotation(std::numbers::pi / 2));
  EXPECT_TRUE(block->codeField()->isFirstResponder());
  // Moving the clock by the full duration clears the flag; without this the next toggle would be
  // ignored.
  lqtest::clock().advance(redPacket::kAnimationDuration);
  EXPECT_FALSE(redPacket::isAnimating());
  EXPECT_TRUE(lqtest::showsReadably(*block, {"兑换"}));

  block->inputCode(*toggle);
  lqtest::clock().advance(redPacket::kAnimationDuration);
  EXPECT_EQ(block->frame().size.height, 134.5);
  EXPECT_EQ(block->codeLine()->frame().y(), line);
  EXPECT_EQ(block->needMore()->frame().y(), need);
  EXPECT_EQ(block->needMoreMoney()->frame().y(), money);
  EXPECT_TRUE(block->arrowView()->transform().isIdentity());
  EXPECT_TRUE(block->codeField()->isHidden());
  EXPECT_TRUE(block->sureBtn()->isHidden());
  EXPECT_FALSE(block->codeField()->isFirstResponder());
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"open", "close"}));
}

TEST_F(RedPacketBlocks, ASecondToggleDuringTheAnimationChangesNothing) {
  auto block = makeBlock();
  const auto first = toggle;
  auto other = makeBlock();  // the flag is shared by every block
  block->inputCode(*first);
  // The other block is closed and has not been touched, yet it is refused too, because the first
  // one is still animating.
  other->inputCode(*toggle);
  block->inputCode(*first);
  EXPECT_TRUE(first->isSelected());
  EXPECT_FALSE(toggle->isSelected());
  EXPECT_EQ(block->frame().size.height, 174.5);
  EXPECT_EQ(other->frame().size.height, 134.5);
  lqtest::clock().advance(redPacket::kAnimationDuration);
  // Refused toggles must not reach the delegate either, so a single "open" remains.
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"open"}));
}

TEST_F(RedPacketBlocks, RowsReportTheirTapsAndADelegateThatAnswersNothingIsHarmless) {
  auto block = makeBlock();
  // Window coordinates: the block starts at y 100, so this is 22 points into it, above the code
  // row that begins at 45.
  kit::input::tap(kit::Point{187, 122});  // the red-packet row
  block->inputCode(*toggle);
  lqtest::clock().advance(redPacket::kAnimationDuration);
  block->codeField()->setText(" AB12 ");
  kit::input::tap(block->sureBtn());
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"chose", "open", "exchange"}));
  EXPECT_FALSE(block->codeField()->isFirstResponder());

  // The base class is used without overrides, so the block must manage with a delegate that
  // handles none of its calls.
  auto silent = std::make_shared<customDelegate>();
  block->setDelegate(silent);
  block->selectRedPacket();
  block->certainCode();
  // The entry was opened above, so this toggle closes it and the height returns to 134.5.
  block->inputCode(*toggle);
  lqtest::clock().advance(redPacket::kAnimationDuration);
  EXPECT_EQ(block->frame().size.height, 134.5);
}

TEST_F(RedPacketBlocks, TheRowRunsItsBlockAndANilBlockKeepsTheEarlierOne) {
  auto row = kit::make<toRedView>();
  row->initWithFrame({0, 0, 375, 44});
  window->addSubview(row);
  EXPECT_TRUE(lqtest::showsReadably(*row, {"获取可用红包", "未使用"}));
  kit::input::tap(row);  // no block: nothing happens
  int runs = 0;
  row->setRblock([&] { ++runs; });
  // Passing null must not clear the block set just before; the single run counted below comes from
  // the tap after this line.
  row->setRblock(nullptr);
  kit::input::tap(kit::Point{300, 22});
  EXPECT_EQ(runs, 1);
}

TEST(RedCodeField, TheEditedTextKeepsTwoPointsFromEachSide) {
  auto field = kit::make<RedCodeField>();
  field->initWithFrame({15, 0, 295, 30});
  // Two points go on each side, so the width is 295 - 2 * 2 = 291, while the height is unchanged.
  EXPECT_EQ(field->editingRectForBounds({0, 0, 295, 30}), (kit::Rect{2, 0, 291, 30}));
}

}  // namespace
