/*
 * Turns a list of banners into a strip view and rebuilds that strip on each fill. The view keeps
 * the banners, gives the strip a list padded for wrapping and itself as weak delegate, and
 * forwards taps with the index untouched.
 */
#include "ui/lists/VZPlazaCycleView.h"

#include "service/records/VZBannerItem.h"

void VZPlazaCycleView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setupAsscroll();
}

void VZPlazaCycleView::setupAsscroll() {
  setBackgroundColor(kit::Color::clearColor());
  setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  setUserInteractionEnabled(true);
  dataArray_.clear();
}

std::vector<std::shared_ptr<kit::Object>> VZPlazaCycleView::stripList(
    const std::vector<std::shared_ptr<VZBannerItem>>& banners) {
  std::vector<std::shared_ptr<kit::Object>> list;
  // Banners A, B, C give C, A, B, C, A. The size check also keeps back() off an empty list, where
  // it is undefined.
  if (banners.size() >= 2) list.push_back(banners.back());
  list.insert(list.end(), banners.begin(), banners.end());
  if (banners.size() >= 2) list.push_back(banners.front());
  return list;
}

void VZPlazaCycleView::fillAscrollData(const std::vector<std::shared_ptr<VZBannerItem>>& banners) {
  dataArray_ = banners;
  // The old strip has to leave first, or each fill would add another one over it.
  if (focusFrame_) focusFrame_->removeFromSuperview();
  auto strip = kit::make<SGFocusImageFrame>();
  strip->initWithFrame(bounds(), weakSelf<VZPlazaCycleView>(), stripList(dataArray_), dataArray_.size() >= 2);
  strip->setTag(kStripTag);
  addSubview(strip);
  focusFrame_ = strip;
}

void VZPlazaCycleView::foucusImageFrame(SGFocusImageFrame&, long index) {
  if (auto d = delegate()) d->onPlazaCycleViewClick(index);
}
