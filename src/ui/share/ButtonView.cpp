#include "ui/share/ButtonView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Touch.h"
#include "ui/share/VZShareHiding.h"

void ButtonView::initWithText(const std::string& text, kit::ImagePtr image, Handler handler) {
  initWithFrame(kit::Rect{0, 0, 70, 70});
  text_ = text;
  handler_ = std::move(handler);
  button_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button_->setFrame(kit::Rect{10, 0, 50, 50});
  button_->setImage(image, kit::ControlStateNormal);
  button_->setImage(image, kit::ControlStateHighlighted);
  std::weak_ptr<ButtonView> weak = self<ButtonView>();
  button_->addTarget(
      this,
      [weak] {
        if (auto view = weak.lock()) view->buttonTapped();
      },
      kit::ControlEventTouchUpInside);
  addSubview(button_);
  label_ = kit::make<kit::Label>();
  label_->initWithFrame(kit::Rect{0, 55, 70, 15});
  label_->setText(text);
  label_->setFont(vzfont::appFont(11));
  label_->setTextColor(colorWithHex(0x333333));
  label_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(label_);
}

void ButtonView::buttonTapped() {
  auto keep = self<ButtonView>();
  if (handler_) handler_(*this);
  if (auto sheet = activityView_.lock()) sheet->hide();
}

bool ButtonView::allowsGestureRecognizerOfAncestor(const kit::GestureRecognizer& recognizer) const {
  auto tap = dynamic_cast<const kit::TapGestureRecognizer*>(&recognizer);
  return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

void ButtonView::touchesEnded(const kit::TouchList& touches, const kit::Event* event) {
  for (const auto& touch : touches) {
    if (touch && pointInside(touch->locationInView(this), event)) {
      buttonTapped();
      return;
    }
  }
  kit::View::touchesEnded(touches, event);
}
