/*
 * Builds the tile from an icon at the caller's frame and a text at a fixed place, the text being a
 * label laid inside a button.
 */
#include "promo/tickets/VZCustomTicketView.h"

#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

void VZCustomTicketView::initWithFrame(const kit::Rect& frame, const kit::ImagePtr& image, const std::string& text,
                                       const kit::Rect& imageFrame) {
  kit::View::initWithFrame(frame);
  auto icon = vzview::picture(imageFrame, image);
  icon->setBackgroundColor(kit::Color::clearColor());
  addSubview(icon);

  textButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  textButton_->setFrame({40, 10, 200, 22});
  textButton_->setTitleColor(kit::Color::blackColor(), kit::ControlStateNormal);
  textButton_->setBackgroundColor(kit::Color::clearColor());
  // The text sits in a label of its own and not in the button's title, so setting a title later
  // would not replace it. The label fills the button's 200 by 22 points.
  auto label = vzlabel::make({0, 0, 200, 22}, vzfont::appFont(15), kit::Color::blackColor());
  label->setText(text);
  label->setTextAlignment(kit::TextAlignment::Left);
  textButton_->addSubview(label);
  addSubview(textButton_);
}
