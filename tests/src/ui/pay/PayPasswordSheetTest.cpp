// The pay-password sheet: the six digits handed over once, the boxes, clearing, cancelling, the
// keyboard manager while it is up, its lines and where its boxes sit.
#include <gtest/gtest.h>

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "lq/views/KeyboardManager.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "ui/pay/VZBalancePayPasswordCell.h"
#include "ui/pay/VZBalancePayPasswordView.h"

namespace {

// The fixture is the sheet's delegate itself, so the passwords handed over land in its own list.
class PayPasswordSheet : public ::testing::Test, public VZBalancePayPasswordViewDelegate {
 protected:
  void SetUp() override {
    window = lqtest::keyWindow();
    // Both manager settings start switched on; otherwise the tests could not tell that the sheet
    // turns them off and puts them back.
    lq::KeyboardManager::sharedManager()->setEnable(true);
    lq::KeyboardManager::sharedManager()->setEnableAutoToolbar(true);
    // The test framework owns the fixture, so this pointer gets a deleter that does nothing; the
    // default one would delete the fixture a second time. Keeping it as a member keeps the
    // delegate alive for the whole test.
    owner = std::shared_ptr<VZBalancePayPasswordViewDelegate>(this, [](auto*) {});
  }
  void TearDown() override { window->setHidden(true); }
  // The delegate is set before the sheet is shown, so there is a receiver before the first digit.
  // A second call replaces the sheet pointer, so a test takes the old sheet down first.
  void open(std::optional<int64_t> balance, std::optional<std::string> price) {
    sheet = kit::make<VZBalancePayPasswordView>();
    sheet->initWithFrame(window->bounds(), balance, std::move(price));
    sheet->setDelelgate(owner);
    sheet->showBalancePayPasswordView();
  }
  // Accepts each password and records it in order, so a repeated hand-over shows up as an extra
  // entry.
  bool verificationBalancePayPasswordWith(const std::string& password) override {
    handed.push_back(password);
    return true;
  }
  // Draws the boxes as text: two digits entered give "**____". A box that doesn't exist becomes
  // "?", which fails the comparison instead of dereferencing null.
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

TEST_F(PayPasswordSheet, KeysFillTheBoxesAndTheSixthHandsOverOnce) {
  open(12345, "10.00");
  ASSERT_TRUE(sheet->inputTextField()->isFirstResponder());
  // One step and the state expected after it. The steps build on each other, so their order
  // matters.
  struct Key {
    const char* key;  // digits typed, or "<" for delete, "clear" for clearInputPassWord
    const char* boxes;
    size_t handedOver;
  };
  // The field goes 12345, 123456, still 123456 after the 7, 12345 after the delete, then 123459. A
  // hand-over belongs to the moment the sixth digit arrives, so the surplus 7 must not cause one.
  const Key keys[] = {
      {"12345", "*****_", 0}, {"6", "******", 1}, {"7", "******", 1},  // a seventh is cut, no second hand-over
      {"<", "*****_", 1},     {"9", "******", 2},                      // delete and retype hands over again
      {"clear", "______", 2}, {"1", "*_____", 2},
  };
  for (const auto& k : keys) {
    const std::string key = k.key;
    if (key == "<") {
      ASSERT_TRUE(sheet->inputTextField()->deleteBackward());
    } else if (key == "clear") {
      sheet->clearInputPassWord();
    } else {
      // This holds for the seventh digit too: the field takes the key and the text stays at six
      // digits.
      ASSERT_TRUE(sheet->inputTextField()->insertText(key));
    }
    EXPECT_EQ(boxes(), k.boxes) << "after " << key;
    EXPECT_EQ(handed.size(), k.handedOver) << "after " << key;
  }
  EXPECT_EQ(handed, (std::vector<std::string>{"123456", "123459"}));
  // Clearing has to empty the field as well as the boxes, or the new 1 would follow the old
  // digits.
  EXPECT_EQ(sheet->inputTextField()->text(), "1");
}

TEST_F(PayPasswordSheet, TheKeyboardManagerRestsWhileTheSheetIsUpAndCancelTellsNobody) {
  open(100, "1.00");
  auto manager = lq::KeyboardManager::sharedManager();
  EXPECT_FALSE(manager->enable());
  EXPECT_FALSE(manager->enableAutoToolbar());
  ASSERT_TRUE(sheet->inputTextField()->insertText("12"));

  // A tap on a box brings the pad back and keeps the digits.
  sheet->inputTextField()->forceResignFirstResponder();
  kit::input::tap(sheet->boxAt(3));
  EXPECT_TRUE(sheet->inputTextField()->isFirstResponder());
  EXPECT_EQ(sheet->enteredDigits(), 2);
  // A tap on the dimmed area does nothing.
  kit::input::tap(kit::Point{10, 10}, window);
  EXPECT_EQ(sheet->superview().get(), window.get());

  kit::input::tap(sheet->cancelButton());
  EXPECT_FALSE(sheet->superview());
  EXPECT_FALSE(sheet->inputTextField()->isFirstResponder());
  // Cancelling restores both settings that SetUp switched on. Left off, they would stay off for
  // the rest of the app, since the manager is shared.
  EXPECT_TRUE(manager->enable());
  EXPECT_TRUE(manager->enableAutoToolbar());
  EXPECT_TRUE(handed.empty());
}

TEST_F(PayPasswordSheet, TheLinesFromFenAndTheSecurityCaseWithoutThem) {
  // The balance is a whole number of fen, 12345 for 123.45 yuan, while the price is already text
  // in yuan.
  open(12345, "25.00");
  EXPECT_EQ(sheet->balanceLabel()->text(), "我的余额: ￥123.45");
  EXPECT_EQ(sheet->priceLabel()->attributedText()->string(), "应付金额: ￥25.00");
  const kit::Rect card = sheet->contentView()->frame();
  EXPECT_DOUBLE_EQ(window->bounds().height() - card.maxY(), 276) << "clear of the pad and its caption";
  // Kept to compare with the sheets opened below, which have fewer lines.
  const double withLines = sheet->passwordCollectionView()->frame().minY();
  EXPECT_DOUBLE_EQ(withLines, sheet->priceLabel()->frame().maxY() + 18);
  // Takes this sheet down before the next open drops the test's pointer to it.
  sheet->cancleAction();

  // This amount shows rounding: a float near 131072 moves in steps of 1/64, so 131072.07 would
  // become 131072.0625 and print as .06. Splitting the fen as whole numbers keeps the .07.
  open(13107207, std::nullopt);
  EXPECT_EQ(sheet->balanceLabel()->text(), "我的余额: ￥131072.07");
  EXPECT_TRUE(sheet->priceLabel()->text().empty());
  EXPECT_DOUBLE_EQ(sheet->passwordCollectionView()->frame().minY(), withLines) << "one line is enough for the row";
  sheet->cancleAction();

  // Neither value given is the case with no lines, which differs from a balance of zero.
  open(std::nullopt, std::nullopt);
  EXPECT_TRUE(sheet->balanceLabel()->text().empty());
  EXPECT_TRUE(sheet->priceLabel()->text().empty());
  EXPECT_LT(sheet->passwordCollectionView()->frame().minY(), withLines) << "the boxes move up into the empty lines";
  EXPECT_LE(sheet->passwordCollectionView()->frame().maxY(), sheet->cancelButton()->frame().minY());
}

// The row's frame is the six boxes' own: it starts at the first box and ends at the sixth, with no
// empty strip inside it, and stands centred on the card.
TEST_F(PayPasswordSheet, TheRowsFrameEndsWithItsSixthBox) {
  open(12345, "25.00");
  window->layoutIfNeeded();
  const auto& row = sheet->passwordCollectionView();
  // The row and its boxes have different parents, so their frames are converted to the card's
  // coordinates before edges are compared.
  const kit::Rect framed = row->convertRect(row->bounds(), sheet->contentView().get());
  auto boxFrame = [&](int64_t i) {
    auto box = sheet->boxAt(i);
    return box ? box->convertRect(box->bounds(), sheet->contentView().get()) : kit::Rect{};
  };
  // boxFrame gives an empty rectangle for a missing box. Both end boxes are required here, so the
  // edge checks compare real frames.
  ASSERT_TRUE(sheet->boxAt(0) && sheet->boxAt(VZBalancePayPasswordView::kDigits - 1));
  EXPECT_DOUBLE_EQ(boxFrame(0).minX(), framed.minX()) << "the first box starts the frame";
  EXPECT_DOUBLE_EQ(boxFrame(VZBalancePayPasswordView::kDigits - 1).maxX(), framed.maxX())
      << "the frame ends with the sixth box";
  // Each box starts exactly where the one before it ends: no gap and no overlap.
  for (int64_t i = 1; i < VZBalancePayPasswordView::kDigits; ++i)
    EXPECT_DOUBLE_EQ(boxFrame(i).minX(), boxFrame(i - 1).maxX()) << "box " << i;
  EXPECT_DOUBLE_EQ(framed.midX(), sheet->contentView()->bounds().midX());
}

}  // namespace
