/*
 * Builds a form in two passes: the views are created with empty frames, then placed from the top
 * down, each starting from the bottom edge of the one above. The notice's measured height
 * therefore moves everything below it. Taps on the two buttons go on to a delegate that is held
 * weakly, so without one they only lower the keyboard.
 */
#include "wallet/security/VZSetSecurityView.h"

#include <cmath>
#include <limits>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "wallet/VZWalletForms.h"
#include "wallet/security/VZSecurityForms.h"

void VZSetSecurityView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpViews();
  // Must follow setUpViews(), since it measures the notice and places the views created there. It
  // runs once, from the bounds set at init.
  makeConstraints();
}

void VZSetSecurityView::setUpViews() {
  tipsLabel_ = vzlabel::make({}, 12, 0x666666);
  tipsLabel_->setNumberOfLines(0);
  tipsLabel_->setText("为了您的账户安全请设置支付密码，设置支付密码前需要设置密保问题，密保问题仅在忘记密码时验证。");
  addSubview(tipsLabel_);

  issueButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  issueButton_->initWithFrame({});
  issueButton_->setTitle("请选择密保问题", kit::ControlStateNormal);
  issueButton_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  issueButton_->titleLabel()->setFont(vzfont::appFont(14));
  vzview::panel(*issueButton_);
  issueButton_->layer()->setCornerRadius(2);
  // The view owns the button that keeps this handler, so the guard gets a weak reference; a strong
  // one would close a cycle.
  issueButton_->addTarget(this,
                          std::function<void()>(kit::guard(weakSelf<VZSetSecurityView>(), [this] { selectIssue(); })),
                          kit::ControlEventTouchUpInside);
  addSubview(issueButton_);
  rightArrowImageView_ = vzview::picture({}, kit::Image::imageNamed("3tagMeRightArrow"));
  issueButton_->addSubview(rightArrowImageView_);

  answerTextField_ = vzsecurityform::answerField({});
  addSubview(answerTextField_);
  saveButton_ = vzsecurityform::formButton({}, "保存");
  saveButton_->addTarget(this,
                         std::function<void()>(kit::guard(weakSelf<VZSetSecurityView>(), [this] { saveAction(); })),
                         kit::ControlEventTouchUpInside);
  addSubview(saveButton_);
}

void VZSetSecurityView::makeConstraints() {
  const double w = bounds().width();
  const double tipsWidth = w - 44;
  // Only the width bounds the measuring. The height is rounded up to keep the last line whole:
  // 43.2 becomes 44.
  const kit::Size tips = VZStringUtil::getSizeWith(tipsLabel_->text(), tipsLabel_->font(),
                                                   {tipsWidth, std::numeric_limits<double>::max()});
  tipsLabel_->setFrame({22, 24, tipsWidth, std::ceil(tips.height)});
  issueButton_->setFrame({15, tipsLabel_->frame().maxY() + 32, w - 30, 41});
  rightArrowImageView_->setFrame({issueButton_->frame().width() - 10 - 20, (41 - 20) / 2.0, 20, 20});
  answerTextField_->setFrame({15, issueButton_->frame().maxY() + 10, w - 30, 41});
  answerTextField_->leftView()->setFrame({0, 0, 10, 41});
  saveButton_->setFrame({15, answerTextField_->frame().maxY() + 41, w - 30, 39});
  resetIssueButtonTitleEdgeInset();
}

void VZSetSecurityView::resetIssueButtonTitleEdgeInset() {
  const std::string title = issueButton_->titleForState(kit::ControlStateNormal).value_or("");
  const double titleWidth = VZStringUtil::getSizeWith(title, vzfont::appFont(14), {1000, 15}).width;
  // The right inset takes the room the title leaves: on a 320-point screen a title 100 wide gets
  // 178. It fits one title only, so this must run again after the title changes.
  issueButton_->setTitleEdgeInsets({0, 0, 0, vzwallet::screenWidth() - 42 - titleWidth});
}

void VZSetSecurityView::selectIssue() {
  answerTextField_->resignFirstResponder();
  if (auto d = delegate()) d->clickSelectIssue();
}

void VZSetSecurityView::saveAction() {
  answerTextField_->resignFirstResponder();
  if (auto d = delegate()) d->clickSaveButton();
}

void VZSetSecurityView::setSaveButtonAbilityWith(bool enabled) {
  vzsecurityform::setButtonAbility(*saveButton_, enabled);
}
