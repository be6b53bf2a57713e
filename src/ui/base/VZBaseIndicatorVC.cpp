/*
 * Creates a hidden loading animation with the view and shows or hides it on request. Starting and
 * stopping do nothing until the view has loaded.
 */
#include "ui/base/VZBaseIndicatorVC.h"

#include "kit/core/Make.h"
#include "kit/system/Device.h"

void VZBaseIndicatorVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // The numbers are those of the 4-inch screen (640 × 1136 pixels) and of the 3.5-inch one for
  // every other screen.
  const kit::Size pixels = kit::Screen::main().pixelSize();
  const bool tall = pixels.width == 640 && pixels.height == 1136;
  // The centre is half of this height: (548 - 93) / 2 = 227.5 on the tall screen, (460 - 93) / 2 =
  // 183.5 elsewhere.
  const double h = (tall ? 548 : 460) - 93;
  activityView_ = kit::make<VZActivityIndicatorView>();
  activityView_->initWithFrame({0, 0, 80, 140});
  activityView_->setCenter({view()->frame().size.width / 2, h / 2});
  activityView_->setHidden(true);
  view()->addSubview(activityView_);
}

void VZBaseIndicatorVC::didReceiveMemoryWarning() {
  VZBaseVC::didReceiveMemoryWarning();
}

void VZBaseIndicatorVC::startLoadingAnimating() {
  if (!activityView_) return;
  activityView_->setHidden(false);
  // Subviews added after viewDidLoad lie above the animation and would cover it.
  view()->bringSubviewToFront(activityView_);
  activityView_->startAnimating();
}

void VZBaseIndicatorVC::stopLoadingAnimating() {
  if (!activityView_) return;
  activityView_->setHidden(true);
  view()->sendSubviewToBack(activityView_);
  activityView_->stopAnimating();
}
