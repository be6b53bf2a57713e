/*
 * Puts up a dimmed sheet whose password boxes mirror an invisible text field. The field takes the
 * keys, and each edit runs reloadPasswordCollection, which cleans the text, redraws the boxes and
 * hands a complete password to the delegate. The field's text is the one store of what was typed;
 * the cells and enteredDigits read it afresh. Showing and hiding switch the shared keyboard
 * manager off and on, so a shown sheet has to be closed through hidenBalancePayPasswordView.
 */
#include "ui/pay/VZBalancePayPasswordView.h"

#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/core/IndexPath.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/text/Text.h"
#include "kit/views/Layer.h"
#include "kit/views/Window.h"
#include "lq/views/KeyboardManager.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/pay/VZBalancePayPasswordCell.h"

namespace {

// The number pad and its caption bar, with a margin: the card rests above them on any device.
constexpr double kPadHeight = 225, kCaptionHeight = 31, kPadMargin = 20;
// The six boxes side by side; the row's frame is theirs, first box to sixth.
constexpr double kBoxSide = 35;
constexpr double kCancelWidth = 105, kCancelHeight = 35;

// Only the digits of a text: the number pad gives nothing else, and a pasted text cannot bring
// in a character the pad could never type again.
std::string digitsOf(const std::string& text) {
  std::string digits;
  for (char c : text) {
    // Works byte by byte: in UTF-8 no byte of a multi-byte character equals an ASCII digit, so
    // such characters drop out whole. "12a3" becomes "123".
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

void setKeyboardManagerOn(bool on) {
  // The manager is shared, so its setting outlasts this sheet and has to be put back on closing.
  auto manager = lq::KeyboardManager::sharedManager();
  manager->setEnable(on);
  manager->setEnableAutoToolbar(on);
}

}  // namespace

void VZBalancePayPasswordView::initWithFrame(const kit::Rect& frame, std::optional<int64_t> balance,
                                             std::optional<std::string> payPrice) {
  kit::View::initWithFrame(frame);
  // Both values are stored before the views are built, since setUpPayViews reads them for the
  // labels and for the position of the boxes.
  balance_ = balance;
  payPrice_ = std::move(payPrice);
  setUpPayViews();
}

void VZBalancePayPasswordView::setUpPayViews() {
  const double w = bounds().width(), h = bounds().height();
  dimmer_ = vzview::filled({0, 0, w, h}, kit::Color::blackColor());
  dimmer_->setAlpha(0.7);
  addSubview(dimmer_);

  const double cw = kCardWidth;
  // The card's lower edge lies 225 + 31 + 20 = 276 pt above the bottom of the view, whatever the
  // card's height, which leaves the pad and its caption bar their room.
  contentView_ = kit::make<kit::View>();
  contentView_->initWithFrame(
      {(w - cw) / 2, h - kPadHeight - kCaptionHeight - kPadMargin - kCardHeight, cw, kCardHeight});
  contentView_->setBackgroundColor(kit::Color::whiteColor());
  contentView_->layer()->setCornerRadius(2);
  addSubview(contentView_);

  auto title = vzlabel::make({15, 13, cw - 30, 15}, 15, 0x333333);
  title->setText("请输入支付密码");
  title->setTextAlignment(kit::TextAlignment::Center);
  contentView_->addSubview(title);
  auto divider = vzfeed::strip(contentView_, {0, title->frame().maxY() + 13, cw, 0.5}, 0xDFDFDF);

  // This label and the price label are made even when they have no text, because the views below
  // are placed from their frames.
  balanceLabel_ = vzlabel::make({60, divider->frame().maxY() + 13, cw - 60, 15}, 14, 0x333333);
  if (balance_) balanceLabel_->setText("我的余额: ￥" + vzmoney::yuanText(*balance_));
  contentView_->addSubview(balanceLabel_);
  priceLabel_ = vzlabel::make({60, balanceLabel_->frame().maxY() + 9, cw - 60, 15}, 14, 0x333333);
  if (payPrice_) {
    kit::AttributedString price("应付金额:", {.foregroundColor = colorWithHex(0x333333)});
    price.append(kit::AttributedString(" ￥" + *payPrice_, {.foregroundColor = colorWithHex(0xFF4770)}));
    priceLabel_->setAttributedText(price);
  }
  contentView_->addSubview(priceLabel_);

  inputTextField_ = kit::make<kit::TextField>();
  inputTextField_->initWithFrame({30, priceLabel_->frame().maxY() + 20, 50, 20});
  // Alpha 0 keeps the field out of sight while it still takes the focus and the keys; the boxes
  // show the progress in its place.
  inputTextField_->setAlpha(0);
  inputTextField_->setKeyboardType(kit::KeyboardType::NumberPad);
  inputTextField_->setSecureTextEntry(true);
  inputTextField_->setInputAccessoryView(captionBar(w));
  // The view owns the field and the field keeps this action, so the guard is given a weak
  // reference; a strong one would close a cycle.
  inputTextField_->addTarget(
      this,
      std::function<void()>(kit::guard(weakSelf<VZBalancePayPasswordView>(), [this] { reloadPasswordCollection(); })),
      kit::ControlEventEditingChanged);
  contentView_->addSubview(inputTextField_);

  // With neither balance nor price the boxes move up into the empty space, 39 pt under the
  // divider. Otherwise they start 13 + 15 + 9 + 15 + 18 = 70 pt under it, even if just one of the
  // two is given.
  const double boxesTop = (!balance_ && !payPrice_) ? divider->frame().maxY() + 39 : priceLabel_->frame().maxY() + 18;
  auto layout = kit::make<kit::CollectionViewFlowLayout>();
  layout->setItemSize({kBoxSide, kBoxSide});
  // The row is exactly 6 * 35 = 210 pt wide, so with any spacing between the items the sixth box
  // would no longer fit on the line.
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  passwordCollectionView_ = kit::make<kit::CollectionView>();
  const double boxesWidth = kDigits * kBoxSide;
  passwordCollectionView_->initWithFrame({(cw - boxesWidth) / 2, boxesTop, boxesWidth, kBoxSide}, layout);
  passwordCollectionView_->setBackgroundColor(kit::Color::whiteColor());
  passwordCollectionView_->layer()->setBorderWidth(0.5);
  passwordCollectionView_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  passwordCollectionView_->layer()->setCornerRadius(2);
  passwordCollectionView_->setScrollEnabled(false);
  passwordCollectionView_->setShowsHorizontalScrollIndicator(false);
  passwordCollectionView_->setShowsVerticalScrollIndicator(false);
  passwordCollectionView_->registerClass<VZBalancePayPasswordCell>(kCellIdentifier);
  passwordCollectionView_->setDataSource(weakSelf<VZBalancePayPasswordView>());
  passwordCollectionView_->setDelegate(weakSelf<VZBalancePayPasswordView>());
  contentView_->addSubview(passwordCollectionView_);

  cancelButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  cancelButton_->initWithFrame({(cw - kCancelWidth) / 2, kCardHeight - 8 - kCancelHeight, kCancelWidth, kCancelHeight});
  cancelButton_->setTitle("取消", kit::ControlStateNormal);
  cancelButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  cancelButton_->titleLabel()->setFont(vzfont::appFont(14));
  cancelButton_->setBackgroundColor(colorWithHex(0xFF4770));
  cancelButton_->layer()->setCornerRadius(2);
  cancelButton_->addTarget(
      this, std::function<void()>(kit::guard(weakSelf<VZBalancePayPasswordView>(), [this] { cancleAction(); })),
      kit::ControlEventTouchUpInside);
  contentView_->addSubview(cancelButton_);
}

std::shared_ptr<kit::View> VZBalancePayPasswordView::captionBar(double width) const {
  auto bar = kit::Button::buttonWithType(kit::ButtonType::Custom);
  bar->initWithFrame({0, 0, width, kCaptionHeight});
  bar->setBackgroundColor(kit::Color::whiteColor());
  bar->layer()->setBorderWidth(0.5);
  bar->layer()->setBorderColor(colorWithHex(0xB1B5B9));
  bar->setImage(vzscreenscale::scaledResource("pay_safety_icon"), kit::ControlStateNormal);
  bar->setTitle(" 甲漆坊安全键盘", kit::ControlStateNormal);
  bar->setTitleColor(colorWithHex(0x71B568), kit::ControlStateNormal);
  bar->titleLabel()->setFont(vzfont::appFont(14));
  // The button serves only to set an icon beside a text; without touches it does not react like a
  // control.
  bar->setUserInteractionEnabled(false);
  return bar;
}

void VZBalancePayPasswordView::showBalancePayPasswordView() {
  // Comes before the field takes focus: the card is already placed clear of the pad, so the
  // manager must not handle this keyboard as well.
  setKeyboardManagerOn(false);
  if (auto window = VZRoutes::mainWindow()) {
    // A repeated call finds the sheet already in the window and just raises it, then asks for the
    // focus again.
    if (superview().get() == window.get()) {
      window->bringSubviewToFront(self<kit::View>());
    } else {
      window->addSubview(self<kit::View>());
    }
  }
  // Focus is asked for last, when the sheet has been added and the field is part of the window's
  // views.
  inputTextField_->becomeFirstResponder();
}

void VZBalancePayPasswordView::hidenBalancePayPasswordView() {
  // The window may hold the last reference, and removeFromSuperview would then destroy the sheet
  // while this method still runs.
  auto keep = self<VZBalancePayPasswordView>();
  setKeyboardManagerOn(true);
  inputTextField_->forceResignFirstResponder();
  removeFromSuperview();
}

void VZBalancePayPasswordView::cancleAction() {
  hidenBalancePayPasswordView();
}

bool VZBalancePayPasswordView::accessibilityPerformEscape() {
  // False tells the system that the gesture was not handled, as there is no sheet to close.
  if (!superview()) return false;
  cancleAction();
  return true;
}

void VZBalancePayPasswordView::clearInputPassWord() {
  inputTextField_->setText("");
  // The reload is asked for directly, so emptying the dots does not depend on the field reporting
  // a change, and the delegate is not called.
  passwordCollectionView_->reloadData();
}

int64_t VZBalancePayPasswordView::enteredDigits() const {
  return kit::text::length(inputTextField_->text());
}

void VZBalancePayPasswordView::reloadPasswordCollection() {
  // One to five digits only redraw the boxes; the sixth also calls the delegate. Deleting a digit
  // and typing another completes the password anew and calls it again.
  const std::string typed = inputTextField_->text();
  const std::string digits = digitsOf(typed);
  if (digits.size() > size_t(kDigits)) {
    // A seventh key: the text keeps its first six digits, nothing is handed over again.
    inputTextField_->setText(digits.substr(0, kDigits));
    return;
  }
  // Written back only if something was dropped, so ordinary typing leaves the field alone.
  if (digits != typed) inputTextField_->setText(digits);
  // Redrawn before the delegate is called: if the delegate clears the input at once, its reload
  // comes later and the boxes end up pale.
  passwordCollectionView_->reloadData();
  if (digits.size() != size_t(kDigits)) return;
  // The delegate gets the local copy, which stays whole even if the field is emptied during the
  // call.
  if (auto d = delegate()) d->verificationBalancePayPasswordWith(digits);
}

std::shared_ptr<VZBalancePayPasswordCell> VZBalancePayPasswordView::boxAt(int64_t item) const {
  // Null when the collection has no cell for the item.
  return std::dynamic_pointer_cast<VZBalancePayPasswordCell>(
      passwordCollectionView_->cellForItemAtIndexPath(kit::IndexPath::indexPathForRow(item, 0)));
}

int64_t VZBalancePayPasswordView::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return kDigits;
}

std::shared_ptr<kit::CollectionViewCell> VZBalancePayPasswordView::cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                                          const kit::IndexPath& ip) {
  // The cast relies on setUpPayViews registering this class under kCellIdentifier; change the two
  // together.
  auto cell = std::dynamic_pointer_cast<VZBalancePayPasswordCell>(
      cv.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, ip));
  cell->layer()->setBorderWidth(0.5);
  cell->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  // Each box reads the field's present text, so a plain reloadData is enough to bring all the dots
  // up to date.
  cell->configPayPasswordCellWith(inputTextField_->text(), ip);
  return cell;
}

void VZBalancePayPasswordView::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) {
  // A tap on any box gives the focus back to the field, which brings the pad up again if it was
  // lost.
  showBalancePayPasswordView();
}
