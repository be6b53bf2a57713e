#pragma once

#include <memory>
#include <vector>

#include "home/VZPlazaCycleViewDelegate.h"
#include "kit/views/View.h"

namespace kit {
class ImageView;
}
class VZBannerItem;

// The banner carousel: one banner picture at a time, filling the view; a tap tells the delegate
// the index of the banner on show. The home area completes its paging and timer.
class VZPlazaCycleView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void fillAscrollData(const std::vector<std::shared_ptr<VZBannerItem>>& banners);
  void onTap();

  std::shared_ptr<VZPlazaCycleViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPlazaCycleViewDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZBannerItem>>& banners() const { return banners_; }
  long currentIndex() const { return currentIndex_; }

 private:
  std::weak_ptr<VZPlazaCycleViewDelegate> delegate_;
  std::vector<std::shared_ptr<VZBannerItem>> banners_;
  std::shared_ptr<kit::ImageView> imageView_;
  long currentIndex_ = 0;
};
