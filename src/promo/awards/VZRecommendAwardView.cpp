/*
 * Builds the row's icon, title, badge and arrow when the view gets its frame, and places them on
 * each layout pass from the current bounds. The subviews start with empty frames, so nothing has a
 * position until layoutSubviews has run, and a change of size needs no rebuild.
 */
#include "promo/awards/VZRecommendAwardView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/text/Font.h"
#include "kit/views/Layer.h"

void VZRecommendAwardView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpRecommendView();
}

void VZRecommendAwardView::setUpRecommendView() {
  vzview::panel(*this);

  leftImageView_ = vzview::picture({}, kit::Image::imageNamed("me_recommed_award"));
  addSubview(leftImageView_);

  titleLabel_ = vzlabel::make({}, 14, 0x333333);
  titleLabel_->setText("推荐有奖");
  addSubview(titleLabel_);

  hotLabel_ = vzlabel::make({}, kit::Font::boldSystem(9), kit::Color::whiteColor());
  hotLabel_->setText("HOT");
  hotLabel_->setBackgroundColor(colorWithHex(0xE50202));
  hotLabel_->setTextAlignment(kit::TextAlignment::Center);
  // Half of the badge's 15-point height, which makes its ends round.
  hotLabel_->layer()->setCornerRadius(7.5);
  hotLabel_->setClipsToBounds(true);
  addSubview(hotLabel_);

  rightArrowImageView_ = vzview::picture({}, kit::Image::imageNamed("3tagMeRightArrow"));
  addSubview(rightArrowImageView_);
}

void VZRecommendAwardView::layoutSubviews() {
  kit::View::layoutSubviews();
  const kit::Size s = bounds().size;
  // Centres a subview by height: in a 45-point row the 19-point icon gets y = (45 - 19) / 2 = 13.
  auto centred = [&](double x, double w, double h) { return kit::Rect{x, (s.height - h) / 2, w, h}; };
  leftImageView_->setFrame(centred(15, 19, 19));
  titleLabel_->setFrame(centred(45, 70, 15));
  rightArrowImageView_->setFrame(centred(s.width - 10 - 20, 20, 20));
  // Placed from the arrow's frame, so the arrow must be framed first: at width 320 the arrow
  // starts at 290 and the badge at 290 - 8 - 28 = 254.
  hotLabel_->setFrame(centred(rightArrowImageView_->frame().x() - 8 - 28, 28, 15));
}
