/*
 * Builds the cancel and confirm buttons and the title label, and routes both buttons through one
 * click method that picks the handler by sender. The handler receives the owner's button, which is
 * held weakly and so arrives as null when none was set or it has been destroyed.
 */
#include "photo/editing/editTopView.h"

#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/text/Font.h"

void editTopView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::hex(0x2D2D2D));
  const double w = frame.size.width, h = frame.size.height;
  auto textButton = [&](const kit::Rect& r, const std::string& title) {
    auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
    button->setFrame(r);
    button->setTitle(title, kit::ControlStateNormal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlStateNormal);
    button->setBackgroundColor(kit::Color::clearColor());
    addSubview(button);
    return button;
  };
  cancelBtn_ = textButton({10, 0, 50, h}, "取消");
  confirmBtn_ = textButton({w - 55, 0, 50, h}, "确定");
  cancelBtn_->addTarget(
      this, [this] { buttonClick(cancelBtn_.get()); }, kit::ControlEventTouchUpInside);
  confirmBtn_->addTarget(
      this, [this] { buttonClick(confirmBtn_.get()); }, kit::ControlEventTouchUpInside);
  // The title leaves 100 points free on both sides: a 320 wide bar gives it 120, from x = 100 to
  // 220.
  titleLabel_ = vzlabel::clear({100, 0, w - 200, h}, vzfont::appFont(18), kit::Color::hex(0xF62C5B));
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(titleLabel_);
}

void editTopView::buttonClick(const kit::Button* sender) {
  const Handler& handler = sender == cancelBtn_.get() ? cancle_ : confirm_;
  if (handler) handler(editBtn());
}

void editTopView::setTitle(std::optional<std::string> title) {
  title_ = std::move(title);
  // The label is created in initWithFrame, so a title with a value must not be set before that
  // call.
  if (title_) titleLabel_->setText(*title_);
}
