/*
 * Lays out an icon button over a caption and, on a tap, runs the handler and then hides the sheet
 * the view belongs to.
 */
#include "share/ButtonView.h"

#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "share/VZActivityView.h"

void ButtonView::initWithText(const std::string& text, kit::ImagePtr image, Handler handler) {
  initWithFrame(kit::Rect{0, 0, 70, 80});
  text_ = text;
  handler_ = std::move(handler);
  button_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button_->setFrame(kit::Rect{10, 0, 50, 50});
  button_->setImage(std::move(image), kit::ControlStateNormal);
  // The view owns the button, so a strong capture would keep both alive for good.
  std::weak_ptr<ButtonView> weak = self<ButtonView>();
  button_->addTarget(
      this,
      [weak] {
        if (auto view = weak.lock()) view->buttonTapped();
      },
      kit::ControlEventTouchUpInside);
  addSubview(button_);
  label_ = kit::make<kit::Label>();
  label_->initWithFrame(kit::Rect{0, 55, 70, 20});
  label_->setText(text);
  label_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(label_);
}

void ButtonView::buttonTapped() {
  // The handler may drop the last outside reference to this view, and activityView_ is still read
  // after it.
  auto keep = self<ButtonView>();
  if (handler_) handler_(*this);
  if (auto sheet = activityView_.lock()) sheet->hide();
}
