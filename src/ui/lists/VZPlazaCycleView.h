#pragma once

#include <memory>
#include <vector>

#include "kit/views/View.h"
#include "ui/lists/SGFocusImageFrame.h"
#include "ui/lists/VZPlazaCycleViewDelegate.h"

class VZBannerItem;

// The banner carousel: a paged strip of banner pictures that wraps around and, with two or more
// banners, moves on by itself every 6 seconds with a page control of the real banners. Each fill
// rebuilds the strip from the first banner; a tap tells the delegate the index of the banner in
// the list last given.
class VZPlazaCycleView : public kit::View, public SGFocusImageFrameDelegate {
 public:
  static constexpr long kStripTag = 10000;

  void initWithFrame(const kit::Rect& frame) override;
  void fillAscrollData(const std::vector<std::shared_ptr<VZBannerItem>>& banners);

  // The list handed to the strip: below two banners the banners themselves; from two on the last
  // banner, every banner, then the first (the wrap-around copies).
  static std::vector<std::shared_ptr<kit::Object>> stripList(const std::vector<std::shared_ptr<VZBannerItem>>& banners);

  std::shared_ptr<VZPlazaCycleViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZPlazaCycleViewDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZBannerItem>>& dataArray() const { return dataArray_; }
  const std::shared_ptr<SGFocusImageFrame>& focusFrame() const { return focusFrame_; }

  // SGFocusImageFrameDelegate: a tap on the strip, passed on as received.
  void foucusImageFrame(SGFocusImageFrame& frame, long index) override;

 private:
  void setupAsscroll();

  std::weak_ptr<VZPlazaCycleViewDelegate> delegate_;
  std::vector<std::shared_ptr<VZBannerItem>> dataArray_;
  std::shared_ptr<SGFocusImageFrame> focusFrame_;
};
