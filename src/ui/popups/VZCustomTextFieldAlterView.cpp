/*
 * Runs a text-entry dialog from layout to dismissal. Setup builds a dimming layer and a box parked
 * below the screen, and showing attaches the dialog to the key window and springs the box to the
 * centre. From then on the box's position is the shared state: the opening spring, the editing
 * raise and the closing slide all move it, so the raise and the slide first remove running
 * animations. The OK, cancel and dimmer paths all end editing, and may then lead to
 * customTextFieldHide(), which removes the dialog once the slide is over.
 */
#include "ui/popups/VZCustomTextFieldAlterView.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/views/SpringAnimation.h"
#include "ui/popups/VZFloatingCard.h"

namespace {
constexpr double kBoxHeight = 170, kButtonHeight = 35, kButtonGap = 12, kButtonSide = 18;

kit::Size screenSize() {
  return kit::Screen::main().bounds().size;
}
}  // namespace

void VZCustomTextFieldAlterView::initWithOkName(const std::string& okName, const std::string& cancleName,
                                                const std::string& titleName, const std::string& placeholder) {
  const kit::Size s = screenSize();
  // The frame has to be set before the parts are built, since the dimming layer is sized from
  // bounds().
  initWithFrame({0, 0, s.width, s.height});
  setUpWithOkName(okName, cancleName, titleName, placeholder);
}

void VZCustomTextFieldAlterView::setUpWithOkName(const std::string& okName, const std::string& cancleName,
                                                 const std::string& titleName, const std::string& placeholder) {
  const kit::Size s = screenSize();
  auto weak = weakSelf<VZCustomTextFieldAlterView>();

  blackView_ = vzfloatingcard::dimmer(*this, bounds(), [weak] {
    if (auto self = weak.lock()) self->tapBackKeyBoard();
  });
  addSubview(blackView_);

  // The box waits 150 points below the bottom edge. Its 30-point side margins already centre it
  // across the screen, so the spring moves it straight up.
  backView_ = vzfloatingcard::card({30, s.height + 150, s.width - 60, kBoxHeight}, 2);
  addSubview(backView_);
  const double w = backView_->frame().width(), b = kBoxHeight;

  titleLabel_ = vzlabel::make({15, 32, w - 30, 20}, 15, 0x333333);
  titleLabel_->setText(titleName);
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  backView_->addSubview(titleLabel_);

  auto fieldFrame = vzview::filled({15, titleLabel_->frame().maxY() + 15, w - 22, 35}, colorWithHex(0xEAEAEA));
  fieldFrame->layer()->setCornerRadius(2);
  backView_->addSubview(fieldFrame);

  inPutTextField_ = kit::make<kit::TextField>();
  inPutTextField_->initWithFrame({10, 0, fieldFrame->frame().width() - 20, 35});
  inPutTextField_->setPlaceholder(placeholder);
  inPutTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
  inPutTextField_->setReturnKeyType(kit::ReturnKeyType::Done);
  inPutTextField_->setFont(vzfont::appFont(14));
  inPutTextField_->setDelegate(std::weak_ptr<kit::TextFieldDelegate>(self<VZCustomTextFieldAlterView>()));
  fieldFrame->addSubview(inPutTextField_);

  // Two equal buttons share what the margins and the gap leave. On a screen 320 wide the box is
  // 260, so each gets (260 - 36 - 12) / 2 = 106: cancel spans 18 to 124 and OK 136 to 242. Their
  // top is 170 - 35 - 10 = 125.
  const double buttonWidth = (w - 2 * kButtonSide - kButtonGap) / 2;
  const double buttonY = b - kButtonHeight - 10;
  cancleButton_ =
      vzfloatingcard::cancelButton(*this, {kButtonSide, buttonY, buttonWidth, kButtonHeight}, cancleName, [weak] {
        if (auto self = weak.lock()) self->cancleAction();
      });
  backView_->addSubview(cancleButton_);
  okButton_ = vzfloatingcard::confirmButton(
      *this, {cancleButton_->frame().maxX() + kButtonGap, buttonY, buttonWidth, kButtonHeight}, okName, [weak] {
        if (auto self = weak.lock()) self->okAction();
      });
  backView_->addSubview(okButton_);
}

void VZCustomTextFieldAlterView::customTextFieldShow() {
  auto window = kit::Window::keyWindow();
  // Without a key window the dialog is neither attached nor animated, and the caller isn't told.
  if (!window) return;
  window->addSubview(self<VZCustomTextFieldAlterView>());
  vzfloatingcard::springIn(*blackView_, *backView_, kSpringKey);
}

void VZCustomTextFieldAlterView::moveBoxCenterTo(kit::Point center) {
  kit::View::animateWithDuration(kAnimationDuration, [&] { backView_->setCenter(center); });
}

void VZCustomTextFieldAlterView::endEditingOfField() {
  // The check makes repeated calls harmless: OK and cancel end editing themselves, and
  // customTextFieldHide() then does it once more.
  if (inPutTextField_->isEditing()) inPutTextField_->resignFirstResponder();
}

bool VZCustomTextFieldAlterView::textFieldShouldBeginEditing(kit::TextField&) {
  // The user may tap the field while the box is still springing in. Left running, that spring
  // would go on pulling the box to the screen's centre, against the raise below.
  lq::removeAllAnimations(*backView_);
  const kit::Size s = screenSize();
  // On a screen 568 high the box's centre goes from 284 up to 219 to make room for the keyboard.
  moveBoxCenterTo({s.width / 2, s.height / 2 - kEditingRaise});
  return true;
}

bool VZCustomTextFieldAlterView::textFieldShouldReturn(kit::TextField&) {
  // Return just puts the keyboard away and lowers the box again. The text goes to the delegate
  // through okAction() alone.
  endEditingOfField();
  const kit::Size s = screenSize();
  moveBoxCenterTo({s.width / 2, s.height / 2});
  return true;
}

void VZCustomTextFieldAlterView::tapBackKeyBoard() {
  // While the field is being edited, a tap on the dimmed area closes the keyboard, and it takes
  // another tap to dismiss the dialog. That dismissal makes no delegate call, unlike the cancel
  // button.
  if (inPutTextField_->isEditing()) {
    endEditingOfField();
    const kit::Size s = screenSize();
    moveBoxCenterTo({s.width / 2, s.height / 2});
  } else {
    customTextFieldHide();
  }
}

void VZCustomTextFieldAlterView::okAction() {
  // The delegate may let go of the last reference to the dialog during its callback, and this one
  // keeps the object alive until the method ends.
  auto keep = self<VZCustomTextFieldAlterView>();
  endEditingOfField();
  const std::string text = inPutTextField_->text();
  // Text and blankness are both settled before the delegate is called, so a delegate that changes
  // the field can't alter whether the dialog closes.
  const bool blank = !VZStringUtil::shareInstance()->isNONil(text);
  if (auto d = delegate()) d->clickOkButtonOfCustomTextFieldWithText(text);
  if (!blank) customTextFieldHide();
}

void VZCustomTextFieldAlterView::cancleAction() {
  auto keep = self<VZCustomTextFieldAlterView>();
  lq::removeAllAnimations(*backView_);
  endEditingOfField();
  if (auto d = delegate()) d->clickCancleButtonOfCustomTextField();
  customTextFieldHide();
}

void VZCustomTextFieldAlterView::customTextFieldHide() {
  lq::removeAllAnimations(*backView_);
  endEditingOfField();
  const double H = screenSize().height;
  // The completion holds the dialog weakly, so it doesn't prolong the dialog's life and does
  // nothing if the dialog has already gone.
  auto weak = weakSelf<VZCustomTextFieldAlterView>();
  kit::View::animateWithDuration(
      kAnimationDuration,
      [&] {
        blackView_->setAlpha(0);
        kit::Rect f = backView_->frame();
        // Only y changes, so the box drops straight down until its top is 100 points below the
        // screen.
        backView_->setFrame({f.x(), H + 100, f.width(), f.height()});
      },
      [weak](bool) {
        if (auto self = weak.lock()) self->removeFromSuperview();
      });
}
