#include "publish/VZPostController.h"

#include "app/TesselTabBarController.h"
#include "app/UIViewController+TesselTabBarControllerSupport.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/views/View.h"

VZPostController::~VZPostController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void VZPostController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  backdrop_ = kit::make<kit::ImageView>();
  backdrop_->initWithFrame(view()->bounds());
  backdrop_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  backdrop_->setImage(blurImage_);
  view()->insertSubview(backdrop_, 0);

  auto& center = kit::NotificationCenter::defaultCenter();
  center.removeObserver(this);
  auto weak = weakSelf<VZPostController>();
  center.addObserver(this, "ChangeTabNotificationName",
                     kit::guard(weak, [this](const kit::Notification&) { changeTab(); }));
  center.addObserver(this, "ApplicationOpenExternal",
                     kit::guard(weak, [this](const kit::Notification&) { tapRemoveView(); }));
}

void VZPostController::setBlurImage(kit::ImagePtr image) {
  blurImage_ = std::move(image);
  if (backdrop_) backdrop_->setImage(blurImage_);
}

void VZPostController::goBack() {
  changeTab();
}

void VZPostController::changeTab() {
  auto root = tesselTabBarController(*this);
  if (!root || !root->tabBar()) return;
  root->setSelectedIndex(static_cast<uint64_t>(std::max<int64_t>(0, root->tabBar()->oldSelectedIndex())));
}

void VZPostController::tapRemoveView() {
  backAnimator(kit::guard(weakSelf<VZPostController>(), [this] { changeTab(); }));
}

void VZPostController::backAnimator(std::function<void()> completion) {
  auto v = viewIfLoaded();
  if (!v) {
    if (completion) completion();
    return;
  }
  kit::View::animateWithDuration(
      kCloseDuration, [v] { v->setAlpha(0); },
      [v, completion = std::move(completion)](bool) {
        v->setAlpha(1);
        if (completion) completion();
      });
}
