/*
 * Creates the badge's arrow and centred text with empty frames and places both at layout time from
 * the current bounds, so the owner can size the badge after building it.
 */
#include "promo/awards/VZHadMoneyView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/Layer.h"

void VZHadMoneyView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  layer()->setCornerRadius(3.5);
  rightArrowImageView_ = vzview::picture({}, kit::Image::imageNamed("3tagMeRightArrow"));
  addSubview(rightArrowImageView_);
  textLabel_ = vzlabel::clear({}, 12, 0x999999);
  textLabel_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(textLabel_);
}

void VZHadMoneyView::layoutSubviews() {
  kit::View::layoutSubviews();
  const kit::Size s = bounds().size;
  rightArrowImageView_->setFrame({s.width - 20, (s.height - 20) / 2, 20, 20});
  // The text box runs 5 points into the arrow's box: in a badge 85 wide the text spans 0 to 70 and
  // the arrow 65 to 85.
  textLabel_->setFrame({0, (s.height - 14) / 2, s.width - 20 + 5, 14});
}
