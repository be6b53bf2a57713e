/*
 * Builds one row from left to right, each piece placed from the right edge of the one before. Only
 * the tick's vertical position follows the frame's height. The buttons get no actions here; an
 * owner attaches them through the getters.
 */
#include "certify/VZCustomAgreeView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"

void VZCustomAgreeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const double height = frame.size.height;

  agreeButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // In a row 21 points high the tick's top is (21 - 11) / 2 + 1 = 6.
  agreeButton_->setFrame({13, (height - 11) / 2 + 1, 11, 11});
  agreeButton_->setImage(kit::Image::imageNamed("3tagAgreeBtnHit@2x"), kit::ControlStateNormal);
  addSubview(agreeButton_);

  agreeLabel_ = vzlabel::clear({agreeButton_->frame().maxX() + 10, 0, 25, 20}, 12, 0x333333);
  agreeLabel_->setText("同意");
  addSubview(agreeLabel_);

  protocolButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // Starts 5 points inside the label's box: the label spans 34 to 59, the button 54 to 174.
  protocolButton_->setFrame({agreeLabel_->frame().maxX() - 5, 1, 120, 20});
  protocolButton_->setTitle("甲漆坊平台用户协议", kit::ControlStateNormal);
  protocolButton_->titleLabel()->setFont(vzfont::appFont(12));
  protocolButton_->setBackgroundColor(kit::Color::clearColor());
  protocolButton_->setTitleColor(kit::Color::redColor(), kit::ControlStateNormal);
  protocolButton_->setTitleColor(kit::Color::grayColor(), kit::ControlStateHighlighted);
  addSubview(protocolButton_);
}
