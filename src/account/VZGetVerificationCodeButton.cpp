/*
 * Draws the code button as a coloured background holding an inner button for the title and an
 * arrow picture at its right end. The five state operations all go through setLook, which sets
 * colour, arrow visibility and tappability together, so none of these is left over from the state
 * before. The arrow's rotation is separate and changes only in the two turning operations. A tap
 * switches to the turned-down look by itself; every later state is up to the owner.
 */
#include "account/VZGetVerificationCodeButton.h"

#include <numbers>

#include "account/VZAccountParts.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"

namespace {
constexpr const char* kCodeTitle = "获取验证码";
constexpr double kArrowSide = 14;
constexpr double kInset = 8;
constexpr double kTurnSeconds = 0.3;
}  // namespace

void VZGetVerificationCodeButton::initWithFrame(const kit::Rect& frame, Block clickCode) {
  kit::View::initWithFrame(frame);
  // An empty block is ignored, so one set earlier stays in place.
  if (clickCode) clickVerificationCodeBlock_ = std::move(clickCode);
  const double w = frame.size.width, h = frame.size.height;
  layer()->setCornerRadius(2);

  getCodeButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // In a frame of 90 by 32 the inner button spans 8 to 82, and the arrow takes 68 to 82 at a top
  // of 9, lying over the button's right end.
  getCodeButton_->initWithFrame({kInset, 0, w - 2 * kInset, h});
  getCodeButton_->layer()->setCornerRadius(2);
  getCodeButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  getCodeButton_->titleLabel()->setFont(vzfont::appFont(13));
  getCodeButton_->addTarget(
      this, [this] { getCodeAction(); }, kit::ControlEventTouchUpInside);
  addSubview(getCodeButton_);

  pullDownImageView_ = vzview::picture({w - kArrowSide - kInset, (h - kArrowSide) / 2, kArrowSide, kArrowSide},
                                       kit::Image::imageNamed("verify_pull_down"));
  addSubview(pullDownImageView_);

  // Comes last because it touches both the inner button and the arrow, which must exist by then.
  setUnEnableCodeButton();
}

void VZGetVerificationCodeButton::setLook(uint32_t background, bool arrowShown, bool tappable) {
  setBackgroundColor(colorWithHex(background));
  pullDownImageView_->setHidden(!arrowShown);
  getCodeButton_->setEnabled(tappable);
}

void VZGetVerificationCodeButton::turnArrow(double radians) {
  auto arrow = pullDownImageView_;
  kit::View::animateWithDuration(kTurnSeconds, [arrow, radians] {
    // The transform is set outright, not added to the present one, so asking for the same turn
    // twice leaves the arrow where it is.
    arrow->setTransform(radians == 0 ? kit::AffineTransform::identity() : kit::AffineTransform::rotation(radians));
  });
}

void VZGetVerificationCodeButton::getCodeAction() {
  // The look changes before the block runs, so a state the block sets is not overwritten
  // afterwards.
  setUpDownImageView();
  if (clickVerificationCodeBlock_) clickVerificationCodeBlock_();
}

void VZGetVerificationCodeButton::setUnEnableCodeButton() {
  setLook(vzaccount::kActionOff, true, false);
  getCodeButton_->setTitle(std::string(kCodeTitle), kit::ControlStateNormal);
  getCodeButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
}

void VZGetVerificationCodeButton::setEnableCodeButton() {
  setLook(vzaccount::kActionOn, true, true);
  getCodeButton_->setTitle(std::string(kCodeTitle), kit::ControlStateNormal);
  getCodeButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Left);
}

void VZGetVerificationCodeButton::setShowNumberWith(const std::string& text) {
  // Taps are off while the text shows, so no new request can start from here until the owner sets
  // another state.
  setLook(vzaccount::kActionOn, false, false);
  getCodeButton_->setTitle(text, kit::ControlStateNormal);
  getCodeButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Center);
}

void VZGetVerificationCodeButton::setUpDownImageView() {
  // Uses the off colour but stays tappable, unlike setUnEnableCodeButton, and leaves the title
  // alone.
  setLook(vzaccount::kActionOff, true, true);
  turnArrow(std::numbers::pi / 2);
}

void VZGetVerificationCodeButton::setUpRightIamgeView() {
  setLook(vzaccount::kActionOn, true, true);
  turnArrow(0);
}
