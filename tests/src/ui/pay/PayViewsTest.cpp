// The views every paying page is built from: the pay-type row, the pay bar and the wallet's
// pay-password sheet.
#include <gtest/gtest.h>

#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/RunLoop.h"
#include "kit/views/Animation.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/pay/VZBalancePayPasswordCell.h"
#include "ui/pay/VZBalancePayPasswordView.h"
#include "ui/pay/VZPayTypeCell.h"
#include "ui/pay/payView.h"

namespace {

// The cell is in no window, so its layout is run by hand. The positions checked below are worked
// out from the 65 pt height.
std::shared_ptr<VZPayTypeCell> payTypeCell() {
  auto cell = kit::make<VZPayTypeCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "payIdentifier");
  cell->setFrame({0, 0, 375, 65});
  cell->layoutSubviews();
  return cell;
}

TEST(PayTypeCell, EachIndexFillsItsRowAndAnIndexWithoutAPayTypeLeavesTheReusedRowBlank) {
  struct Row {
    int64_t index;
    const char* name;
    const char* hint;
  } rows[] = {
      {0, "微信支付", "推荐有微信账号的用户使用"},
      {1, "支付宝支付", "推荐有支付宝账号的用户使用"},
      {2, "到店付款", "注：到店付款订单无法使用红包优惠"},
      {3, "支付宝网页", "推荐没有安装支付宝客户端用户使用"},
      {5, "百度支付", "推荐有百度支付账号的用户使用"},
      {6, "我的余额支付", ""},
      {4, "", ""},
      {7, "", ""},
      {-1, "", ""},
  };
  for (const auto& row : rows) {
    auto cell = payTypeCell();
    // The row is filled with another pay type and reused first, so that for 4, 7 and -1 a leftover
    // name, hint or icon would be seen.
    cell->loadObjct(1);
    cell->prepareForReuse();
    cell->loadObjct(row.index);
    EXPECT_EQ(cell->typeNameLabel()->text(), row.name) << row.index;
    EXPECT_EQ(cell->typeSuggest()->text(), row.hint) << row.index;
    // An icon is expected exactly when the name is not empty.
    EXPECT_EQ(bool(cell->typeImageView()->image()), *row.name != '\0') << row.index << ": its icon is drawn";
    EXPECT_FALSE(cell->SelectBtn()->isHidden()) << row.index;
  }
  // Alipay on the web shares the Alipay icon.
  auto app = payTypeCell(), web = payTypeCell();
  app->loadObjct(1);
  web->loadObjct(3);
  ASSERT_TRUE(app->typeImageView()->image() && web->typeImageView()->image());
  EXPECT_EQ(app->typeImageView()->image()->size(), web->typeImageView()->image()->size());
}

TEST(PayTypeCell, TheBalanceRowShowsTheBalanceInYuanWithTheAmountSmallerAndGrey) {
  auto cell = payTypeCell();
  cell->loadObjct(6);
  EXPECT_EQ(cell->typeNameLabel()->text(), "我的余额支付");
  // The name's position without a balance, to show later that adding the amount doesn't move it.
  const double plainTop = cell->typeNameLabel()->frame().origin.y;
  cell->setBalance(12345);
  // The row is filled again after the balance is set, and the amount is checked in the refilled
  // text.
  cell->loadObjct(6);
  const auto& shown = cell->typeNameLabel()->attributedText();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->string(), "我的余额支付(￥123.45)");
  // Positions count characters, not bytes: the name takes 0 to 5, the bracket is 6 and the
  // currency sign 7, the first character of the amount proper.
  const auto name = shown->attributesAt(0), amount = shown->attributesAt(7);
  EXPECT_EQ(name.foregroundColor, colorWithHex(0x333333));
  EXPECT_EQ(amount.foregroundColor, colorWithHex(0x999999));
  ASSERT_TRUE(name.font && amount.font);
  EXPECT_EQ(name.font->pointSize, 14);
  EXPECT_EQ(amount.font->pointSize, 12);
  EXPECT_EQ(cell->typeNameLabel()->frame().origin.y, plainTop);
  // The name moves down to the middle of the row: it has no hint under it.
  auto other = payTypeCell();
  other->loadObjct(1);
  EXPECT_GT(plainTop, other->typeNameLabel()->frame().origin.y);
  // Five fen: the amount from fen, never through a float.
  cell->setBalance(5);
  cell->loadObjct(6);
  EXPECT_EQ(cell->typeNameLabel()->attributedText()->string(), "我的余额支付(￥0.05)");
}

TEST(PayTypeCell, TheMarkFollowsTheSelectionAndPopsWhenChosen) {
  auto cell = payTypeCell();
  // Kept so that the chosen mark can be told apart from it by identity.
  const auto empty = cell->SelectBtn()->currentImage();
  ASSERT_TRUE(empty) << "the empty mark is drawn";
  cell->setSelected(true, false);
  EXPECT_TRUE(cell->SelectBtn()->isSelected());
  ASSERT_TRUE(cell->SelectBtn()->currentImage());
  EXPECT_NE(cell->SelectBtn()->currentImage(), empty) << "the chosen mark is another picture";
  cell->loadObjct(0);
  EXPECT_TRUE(cell->SelectBtn()->isSelected()) << "a selected row filled again keeps its mark";
  cell->setSelected(false, false);
  EXPECT_FALSE(cell->SelectBtn()->isSelected());
  EXPECT_FALSE(cell->SelectBtn()->isUserInteractionEnabled()) << "the mark takes no touches";

  // Unlike setSelected above, this also starts the pop animation. The layer holds it under the key
  // "totate", and a lookup has to use that exact spelling.
  cell->transformed(true);
  EXPECT_TRUE(cell->SelectBtn()->isSelected());
  auto pop = std::dynamic_pointer_cast<kit::BasicAnimation>(cell->SelectBtn()->layer()->animationForKey("totate"));
  ASSERT_TRUE(pop);
  EXPECT_EQ(pop->keyPath(), "transform");
  EXPECT_EQ(pop->duration(), 0.3);
  // The mark starts at 1.3 times its size.
  EXPECT_EQ(pop->fromValue(), kit::Value(kit::Transform3D::scale(1.3, 1.3, 1)));
  // Just past the 0.3 s duration. The finished animation must have left the layer, so that it
  // doesn't linger under its key.
  lqtest::clock().advance(0.31);
  EXPECT_FALSE(cell->SelectBtn()->layer()->animationForKey("totate"));
}

TEST(PayTypeCell, ThePaymentModesOfTheCommitPageUseTheirLargerIcon) {
  // These modes are numbered apart from the indexes of loadObjct: 1 means paying in the shop here,
  // while there it is index 2.
  for (int64_t mode : {0, 1}) {
    auto cell = payTypeCell();
    cell->loadAffirmOrderObject(mode);
    EXPECT_EQ(cell->typeNameLabel()->text(), mode == 0 ? "在线支付" : "到店付款");
    EXPECT_TRUE(cell->typeImageView()->image());
    // The icon is centred vertically: (65 - 33) / 2 = 16.
    EXPECT_EQ(cell->typeImageView()->frame(), (kit::Rect{13, 16, 33, 33})) << mode;
    EXPECT_EQ(cell->typeNameLabel()->frame().origin.y, 29) << "(65 - 15) / 2 + 4";
    EXPECT_EQ(cell->SelectBtn()->frame().origin.y, 24.5) << "(65 - 20) / 2 + 2";
  }
  // A mode without a payment type leaves the name empty.
  auto cell = payTypeCell();
  cell->loadAffirmOrderObject(2);
  EXPECT_EQ(cell->typeNameLabel()->text(), "");
}

TEST(PayBar, IsAlways53HighAndItsButtonRunsTheHandlerWhenOneIsGiven) {
  // Declared before the bar, because the handler keeps a reference to it and must not outlive it.
  int taps = 0;
  auto bar = kit::make<payView>();
  // The frame asks for 60 pt; the bar keeps the origin and width and sets its own height.
  bar->initWithFrame({0, 600, 375, 60}, "付款", [&] { ++taps; });
  EXPECT_EQ(bar->frame(), (kit::Rect{0, 600, 375, 53}));
  // The button is placed from the right edge, at x = 266, and centred in the bar: 9 + 35 + 9 = 53.
  EXPECT_EQ(bar->payButton()->frame(), (kit::Rect{375 - 15 - 94, 9, 94, 35}));
  EXPECT_EQ(bar->payButton()->titleForState(kit::ControlStateNormal), "付款");
  EXPECT_EQ(bar->totalLabel()->text(), "");
  bar->payButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  bar->payButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_EQ(taps, 2);

  auto idle = kit::make<payView>();
  idle->initWithFrame({0, 0, 320, 53}, "提交订单", nullptr);
  idle->payButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);  // nothing to run, nothing breaks
  // On a 320 pt bar the same margin puts the button at 211, so its position follows the given
  // width.
  EXPECT_EQ(idle->payButton()->frame().origin.x, 320 - 15 - 94);
}

// Shows one sheet with fixed amounts for each test and acts as its delegate, collecting the
// passwords handed over.
class PasswordSheet : public ::testing::Test, public VZBalancePayPasswordViewDelegate {
 protected:
  void SetUp() override {
    window = lqtest::keyWindow();
    sheet = kit::make<VZBalancePayPasswordView>();
    sheet->initWithFrame(window->bounds(), 123456, "10.05");
    // The deleter does nothing because the framework destroys the fixture. The member keeps the
    // delegate alive as long as the test runs.
    owner = std::shared_ptr<VZBalancePayPasswordViewDelegate>(this, [](auto*) {});
    sheet->setDelelgate(owner);
    sheet->showBalancePayPasswordView();
  }
  void TearDown() override { window->setHidden(true); }
  bool verificationBalancePayPasswordWith(const std::string& password) override {
    handed.push_back(password);
    return true;
  }
  // The assertion requires the field to accept the call, not to keep each character. On failure it
  // leaves this helper only, and the test goes on.
  void type(const std::string& text) { ASSERT_TRUE(sheet->passwordField()->insertText(text)); }
  // One character per box: "*" filled, "_" empty and "?" for a box that isn't there.
  std::string boxes() const {
    std::string shown;
    for (int64_t i = 0; i < VZBalancePayPasswordView::kDigits; ++i) {
      auto box = sheet->boxAt(i);
      shown += !box ? "?" : box->isFilled() ? "*" : "_";
    }
    return shown;
  }

  std::shared_ptr<kit::Window> window;
  std::shared_ptr<VZBalancePayPasswordView> sheet;
  std::shared_ptr<VZBalancePayPasswordViewDelegate> owner;
  std::vector<std::string> handed;
};

TEST_F(PasswordSheet, ShowsTheBalanceAndPriceAndHandsOverTheSixthDigitOnce) {
  EXPECT_EQ(sheet->superview().get(), window.get());
  EXPECT_TRUE(sheet->passwordField()->isFirstResponder());
  EXPECT_EQ(sheet->passwordField()->keyboardType(), kit::KeyboardType::NumberPad);
  EXPECT_TRUE(sheet->passwordField()->isSecureTextEntry());
  EXPECT_EQ(sheet->balanceLabel()->text(), "我的余额: ￥1234.56");
  EXPECT_EQ(sheet->priceLabel()->attributedText()->string(), "应付金额: ￥10.05");
  type("12");
  // The letter is dropped and the 3 kept, so the field holds 123 and three boxes are filled.
  type("a3");  // only digits go in
  EXPECT_EQ(boxes(), "***___");
  type("456");
  EXPECT_EQ(boxes(), "******");
  ASSERT_EQ(handed, std::vector<std::string>{"123456"});
  // The call still succeeds; the digit count and the unchanged list show that the 7 went nowhere.
  type("7");  // a seventh digit is refused
  EXPECT_EQ(sheet->enteredDigits(), 6);
  EXPECT_EQ(handed.size(), 1u);

  sheet->clearInputPassWord();
  EXPECT_EQ(boxes(), "______");
  // All six digits arrive in one insertion, which must hand over just as typing them singly does.
  // It also shows that the sheet works again after being cleared.
  type("654321");
  EXPECT_EQ(handed.back(), "654321");
}

TEST_F(PasswordSheet, CancelRemovesTheSheetAndClosesThePad) {
  // Sends the button's event directly, without a touch, so this covers the button's action and not
  // whether a tap reaches it.
  sheet->cancelButton()->sendActionsForControlEvents(kit::ControlEventTouchUpInside);
  EXPECT_FALSE(sheet->superview());
  EXPECT_FALSE(sheet->passwordField()->isFirstResponder());
  EXPECT_TRUE(handed.empty());
}

}  // namespace
