/*
 * Builds a small loading block, a dot animation over a caption, inside one holder view.
 * Initialising creates the children once at fixed positions; the animation calls are then handed
 * on to the indicator.
 */
#include "ui/controls/VZActivityIndicatorView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/core/Make.h"

void VZActivityIndicatorView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setUpViewWithFrame(frame);
}

void VZActivityIndicatorView::setUpViewWithFrame(const kit::Rect&) {
  activityView_ = vzview::filled({0, 0, 80, 140}, kit::Color::clearColor());
  activityView_->layer()->setCornerRadius(5);
  addSubview(activityView_);

  activityIndicator_ = kit::make<KMActivityIndicator>();
  activityIndicator_->initWithFrame({0, 0, 80, 80});
  activityView_->addSubview(activityIndicator_);

  // The caption hangs from the indicator's frame, so that frame has to be set first: 0 + 80 puts
  // the caption at y 80, and it ends at 120 inside the 140-point holder.
  const kit::Rect dots = activityIndicator_->frame();
  titleLabel_ = kit::make<kit::Label>();
  titleLabel_->initWithFrame({-10, dots.y() + dots.size.height, 120, 40});
  titleLabel_->setTextAlignment(kit::TextAlignment::Center);
  titleLabel_->setFont(vzfont::appFont(12));
  // Zero lifts the line limit, so the caption may wrap.
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(kCaption);
  titleLabel_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  titleLabel_->setTextColor(colorWithHex(0xFF4770));
  activityView_->addSubview(titleLabel_);
}

// Needs the indicator made in setUpViewWithFrame, so the view must be initialised before this
// call.
void VZActivityIndicatorView::startAnimating() {
  activityIndicator_->startAnimating();
}

void VZActivityIndicatorView::stopAnimating() {
  activityIndicator_->stopAnimating();
}

bool VZActivityIndicatorView::isAnimating() const {
  return activityIndicator_->isAnimating();
}
