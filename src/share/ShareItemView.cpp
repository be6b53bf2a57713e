#include "share/ShareItemView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "share/VZCommonShareView.h"

void ShareItemView::initWithText(const std::string& text, kit::ImagePtr image, Action action) {
  initWithFrame(kit::Rect{0, 0, 70, 70});
  action_ = std::move(action);
  imageBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  imageBtn_->setFrame(kit::Rect{10, 0, 50, 50});
  imageBtn_->setImage(image, kit::ControlStateNormal);
  imageBtn_->setImage(image, kit::ControlStateHighlighted);
  std::weak_ptr<ShareItemView> weak = self<ShareItemView>();
  imageBtn_->addTarget(
      this,
      [weak] {
        if (auto view = weak.lock()) view->handleImageBtnAction();
      },
      kit::ControlEventTouchUpInside);
  addSubview(imageBtn_);
  textLbl_ = kit::make<kit::Label>();
  textLbl_->initWithFrame(kit::Rect{0, 50, 70, 20});
  textLbl_->setText(text);
  textLbl_->setFont(vzfont::appFont(11));
  textLbl_->setTextColor(colorWithHex(0x333333));
  textLbl_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(textLbl_);
}

void ShareItemView::handleImageBtnAction() {
  auto keep = self<ShareItemView>();
  if (action_) action_(*this);
  if (auto panel = shareView_.lock()) panel->hideWithAnimation(true);
}
