#include "promo/tickets/VZCustomTicketView.h"

#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

void VZCustomTicketView::initWithFrame(const kit::Rect& frame, const kit::ImagePtr& image, const std::string& text,
                                       const kit::Rect& imageFrame) {
  kit::View::initWithFrame(frame);
  auto icon = kit::make<kit::ImageView>();
  icon->initWithFrame(imageFrame);
  icon->setImage(image);
  icon->setBackgroundColor(kit::Color::clearColor());
  addSubview(icon);

  textButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  textButton_->setFrame({40, 10, 200, 22});
  textButton_->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
  textButton_->setBackgroundColor(kit::Color::clearColor());
  auto label = kit::make<kit::Label>();
  label->initWithFrame({0, 0, 200, 22});
  label->setText(text);
  label->setTextAlignment(kit::TextAlignment::Left);
  label->setTextColor(kit::Color::blackColor());
  label->setFont(vzfont::appFont(15));
  textButton_->addSubview(label);
  addSubview(textButton_);
}
