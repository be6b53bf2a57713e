/*
 * Builds the set-pay-password form from top to bottom and passes Save to the page. Each block is
 * placed from the bottom edge of the one above, so the order of creation in initWithFrame matters.
 * The form does not compare or check the two texts: the page listens to the fields, switches Save
 * on and off through setSaveButtonAbilityWith, and receives both texts through the weak delegate.
 */
#include "wallet/password/VZSetPayPasswordView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/core/Guard.h"
#include "kit/views/Layer.h"
#include "wallet/password/VZCustomPayPasswordView.h"

namespace {

// Both rows hide what is typed; `top` is true for the upper row only.
std::shared_ptr<VZCustomPayPasswordView> passwordRow(const kit::Rect& frame, bool top, const char* placeholder) {
  auto row = kit::make<VZCustomPayPasswordView>();
  row->initWithFrame(frame, top, true);
  row->contentTextField()->setPlaceholder(std::string(placeholder));
  row->contentTextField()->setSecureTextEntry(true);
  return row;
}

}  // namespace

void VZSetPayPasswordView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double w = frame.width();
  noticeLabel_ = vzlabel::make({15, 20, w - 30, 12}, 12, 0xFF4770);
  noticeLabel_->setText("为了您的账户安全，请设置支付密码！");
  addSubview(noticeLabel_);
  // The notice ends at 20 + 12 = 32, so this row starts at 52 and, being 44 high, is meant to end
  // at 96, where the second row begins.
  payPasswordView_ = passwordRow({0, noticeLabel_->frame().maxY() + 20, w, 44}, true, "请输入6位数字的支付密码");
  addSubview(payPasswordView_);
  againPasswordView_ = passwordRow({0, payPasswordView_->frame().maxY(), w, 44}, false, "请再次输入");
  addSubview(againPasswordView_);
  saveButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  saveButton_->initWithFrame({15, againPasswordView_->frame().maxY() + 33, w - 30, 39});
  saveButton_->setTitle("保存", kit::ControlStateNormal);
  saveButton_->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
  saveButton_->titleLabel()->setFont(vzfont::appFont(15));
  saveButton_->layer()->setCornerRadius(2);
  // The button belongs to this view, so its action holds the view weakly; a strong capture would
  // keep both alive in a cycle.
  saveButton_->addTarget(this,
                         std::function<void()>(kit::guard(weakSelf<VZSetPayPasswordView>(), [this] { saveAction(); })),
                         kit::ControlEventTouchUpInside);
  addSubview(saveButton_);
  // Comes after the button is created, because the call dereferences saveButton_.
  setSaveButtonAbilityWith(false);
}

void VZSetPayPasswordView::setSaveButtonAbilityWith(bool enabled) {
  saveButton_->setEnabled(enabled);
  saveButton_->setBackgroundColor(colorWithHex(enabled ? 0xFF4770 : 0xFBAEBF));
}

// With no live delegate the tap does nothing.
void VZSetPayPasswordView::saveAction() {
  if (auto d = delegate())
    d->clickSaveWith(payPasswordView_->contentTextField()->text(), againPasswordView_->contentTextField()->text());
}
