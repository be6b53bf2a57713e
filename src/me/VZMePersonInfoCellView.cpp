/*
 * Builds a profile row from its frame: a white button over the full size, then the title, the
 * right-aligned value and the arrow laid on top of it.
 */
#include "me/VZMePersonInfoCellView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "me/VZMeParts.h"

void VZMePersonInfoCellView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpViewWithFrame(frame);
}

void VZMePersonInfoCellView::setUpViewWithFrame(const kit::Rect& frame) {
  const double w = frame.size.width, h = frame.size.height;
  const double screenWidth = kit::Screen::main().bounds().size.width;
  backButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  backButton_->setFrame({0, 0, w, h});
  backButton_->setBackgroundColor(kit::Color::whiteColor());
  // Added first, so that the labels and the arrow are drawn over the button's white background.
  addSubview(backButton_);

  const kit::Font font = vzfont::appFont(14);
  nameLabel_ = vzlabel::make({15, (h - 20) / 2, 70, 20}, font, colorWithHex(0x333333));
  addSubview(nameLabel_);

  // The width comes from the screen, the arrow's place from the row, so the two fit when the row
  // spans the screen. At 320 points the value runs from 100 to 283 and the arrow starts at 290.
  contentLabel_ = vzlabel::make({100, (h - 20) / 2, screenWidth - 137, 20}, font, colorWithHex(0x999999));
  contentLabel_->setTextAlignment(kit::TextAlignment::Right);
  addSubview(contentLabel_);

  arrowImage_ = vzview::picture({w - 30, 12, 20, 20}, kit::Image::imageNamed("3tagMeRightArrow"));
  arrowImage_->setBackgroundColor(kit::Color::clearColor());
  addSubview(arrowImage_);
}
