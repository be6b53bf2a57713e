/*
 * Builds a bottom sheet that collects a six-digit password and passes it to a delegate. The whole
 * view tree is made once at initialisation; showing only attaches it to the main window and
 * focuses a hidden text field. Each edit of that field runs passwordChanged, which filters the
 * text, redraws the dots and hands over a complete code. The flag handedOver_ keeps one complete
 * code from being delivered twice, and is lowered when the sheet is shown or cleared or the code
 * gets shorter.
 */
#include "wallet/VZBalancePayPasswordView.h"

#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "ui/VZRoutes.h"

namespace {

constexpr double kPanelHeight = 236, kTitleHeight = 46, kBoxSide = 44, kBoxesTop = 120, kMargin = 15;

std::shared_ptr<kit::Label> makeLabel(const kit::Rect& frame, double size, uint32_t colour) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setFont(vzfont::appFont(size));
  label->setTextColor(colorWithHex(colour));
  return label;
}

// Only the digits of a text, at most `limit` of them.
std::string digitsOf(const std::string& text, size_t limit) {
  std::string digits;
  for (char c : text) {
    // Compares bytes, so letters, spaces and the bytes of multi-byte UTF-8 characters, full-width
    // digits included, all drop out.
    if (c >= '0' && c <= '9' && digits.size() < limit) digits.push_back(c);
  }
  return digits;
}

}  // namespace

void VZBalancePayPasswordView::initWithFrame(const kit::Rect& frame, int64_t balance, const std::string& payPrice) {
  kit::View::initWithFrame(frame);
  setUpSheet(balance, payPrice);
}

// Works from bounds(), so the base initWithFrame must have run first. With a height of 667 the
// panel starts at 667 - 236 = 431 and touches the bottom edge.
void VZBalancePayPasswordView::setUpSheet(int64_t balance, const std::string& payPrice) {
  const double w = bounds().width(), h = bounds().height();
  setBackgroundColor(kit::Color{0, 0, 0, 0.4});

  panel_ = kit::make<kit::View>();
  panel_->initWithFrame({0, h - kPanelHeight, w, kPanelHeight});
  panel_->setBackgroundColor(kit::Color::whiteColor());
  addSubview(panel_);

  auto title = makeLabel({0, 0, w, kTitleHeight}, 16, 0x333333);
  title->setText("请输入支付密码");
  title->setTextAlignment(kit::TextAlignment::Center);
  panel_->addSubview(title);
  cancelButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancelButton_->initWithFrame({0, 0, 60, kTitleHeight});
  cancelButton_->setTitle("取消", kit::ControlStateNormal);
  cancelButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  cancelButton_->titleLabel()->setFont(vzfont::appFont(15));
  // The view owns the button, so the action holds the view weakly; a strong reference would form a
  // cycle and keep both alive.
  cancelButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZBalancePayPasswordView>(), [this] { cancleAction(); })),
      kit::ControlEventTouchUpInside);
  panel_->addSubview(cancelButton_);
  auto line = kit::make<kit::View>();
  line->initWithFrame({0, kTitleHeight - 0.5, w, 0.5});
  line->setBackgroundColor(colorWithHex(0xDFDFDF));
  panel_->addSubview(line);

  balanceLabel_ = makeLabel({kMargin, kTitleHeight + 14, w - 2 * kMargin, 20}, 14, 0x666666);
  // The balance is a number of fen and needs formatting, whereas payPrice below is already text
  // and is shown as given.
  balanceLabel_->setText("我的余额：￥" + vzmoney::yuanText(balance));
  panel_->addSubview(balanceLabel_);
  priceLabel_ = makeLabel({kMargin, kTitleHeight + 40, w - 2 * kMargin, 20}, 14, 0x666666);
  kit::AttributedString price("支付金额：", {.foregroundColor = colorWithHex(0x666666)});
  price.append(kit::AttributedString("￥" + payPrice, {.foregroundColor = colorWithHex(0xFF4770)}));
  priceLabel_->setAttributedText(price);
  panel_->addSubview(priceLabel_);

  // The field takes the number pad's digits; the boxes show one dot per digit.
  passwordField_ = kit::make<kit::TextField>();
  passwordField_->initWithFrame({0, kBoxesTop, 1, 1});
  passwordField_->setKeyboardType(kit::KeyboardType::NumberPad);
  passwordField_->setSecureTextEntry(true);
  // Hidden because the field only receives typing; the user sees the boxes instead.
  passwordField_->setHidden(true);
  passwordField_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZBalancePayPasswordView>(), [this] { passwordChanged(); })),
      kit::ControlEventEditingChanged);
  panel_->addSubview(passwordField_);
  // Centres the row of touching boxes: with a width of 375 it starts at (375 - 6 * 44) / 2 = 55.5.
  const double boxesLeft = (w - kDigits * kBoxSide) / 2;
  for (int i = 0; i < kDigits; ++i) {
    auto box = makeLabel({boxesLeft + i * kBoxSide, kBoxesTop, kBoxSide, kBoxSide}, 20, 0x333333);
    box->setTextAlignment(kit::TextAlignment::Center);
    box->layer()->setBorderWidth(0.5);
    box->layer()->setBorderColor(colorWithHex(0xCDCDCD));
    panel_->addSubview(box);
    // Added from left to right, so that index i stands for digit i when redrawBoxes fills in the
    // dots.
    digitBoxes_.push_back(box);
  }
}

// Does nothing without a main window. The digits already in the field are left alone;
// clearInputPassWord is what empties them.
void VZBalancePayPasswordView::showBalancePayPasswordView() {
  auto window = VZRoutes::mainWindow();
  if (!window) return;
  setFrame(window->bounds());
  window->addSubview(self<kit::View>());
  handedOver_ = false;
  passwordField_->becomeFirstResponder();
}

void VZBalancePayPasswordView::hidenBalancePayPasswordView() {
  // Leaving the superview may release the last other owner, so this reference keeps the object
  // alive until the method returns.
  auto keep = self<VZBalancePayPasswordView>();
  passwordField_->forceResignFirstResponder();
  removeFromSuperview();
}

void VZBalancePayPasswordView::cancleAction() {
  hidenBalancePayPasswordView();
}

// Lowers handedOver_ as well, so that the same password can be entered and delivered again, for
// instance after a failed check.
void VZBalancePayPasswordView::clearInputPassWord() {
  passwordField_->setText("");
  handedOver_ = false;
  redrawBoxes();
}

int64_t VZBalancePayPasswordView::enteredDigits() const {
  return kit::text::length(passwordField_->text());
}

void VZBalancePayPasswordView::passwordChanged() {
  const std::string digits = digitsOf(passwordField_->text(), kDigits);
  // Written back only when filtering changed something: "12a4567" becomes "124567". An unchanged
  // text is not set again.
  if (digits != passwordField_->text()) passwordField_->setText(digits);
  redrawBoxes();
  if (digits.size() < size_t(kDigits)) {
    handedOver_ = false;
    return;
  }
  // A seventh digit is cut off above and leaves six, so without this check the delegate would be
  // called again for the same code.
  if (handedOver_) return;
  // Raised before the delegate runs, because the delegate may call clearInputPassWord; raising it
  // afterwards would undo that reset and block the next attempt.
  handedOver_ = true;
  if (auto d = delegate()) d->verificationBalancePayPasswordWith(digits);
}

void VZBalancePayPasswordView::redrawBoxes() {
  // The size in bytes equals the number of digits, since passwordChanged leaves only ASCII digits
  // in the field.
  const size_t entered = passwordField_->text().size();
  for (size_t i = 0; i < digitBoxes_.size(); ++i) digitBoxes_[i]->setText(i < entered ? "●" : "");
}
