/*
 * Shows the first banner's picture across the whole view and passes taps to a weakly held
 * delegate. fillAscrollData replaces the banners and resets the index that onTap reports.
 */
#include "home/VZPlazaCycleView.h"

#include "foundation/images/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/VZBannerItem.h"
#include "service/VZImageItem.h"

void VZPlazaCycleView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  // Aspect fill may draw the picture larger than the view, so the overflow is cut off here.
  setClipsToBounds(true);
  imageView_ = kit::make<kit::ImageView>();
  imageView_->initWithFrame(bounds());
  imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  addSubview(imageView_);
  setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZPlazaCycleView>(), [this](kit::GestureRecognizer&) { onTap(); }));
  addGestureRecognizer(tap);
}

void VZPlazaCycleView::fillAscrollData(const std::vector<std::shared_ptr<VZBannerItem>>& banners) {
  banners_ = banners;
  currentIndex_ = 0;
  // The tests run from left to right, so a null banner or an empty image list is never
  // dereferenced.
  if (!banners_.empty() && banners_[0] && !banners_[0]->image_list.empty() && banners_[0]->image_list[0])
    imageWithUrlStr(imageView_, banners_[0]->image_list[0]->getDefaultImageURL(), nullptr);
}

void VZPlazaCycleView::onTap() {
  // Without banners index 0 would point at nothing, so the tap is dropped.
  if (banners_.empty()) return;
  if (auto d = delegate()) d->onPlazaCycleViewClick(currentIndex_);
}
