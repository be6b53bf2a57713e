#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/DRDynamicSlideShowAnimation.h"
#include "kit/Forward.h"
#include "kit/lists/ScrollView.h"

// A horizontally paged scroll view for full-screen slides. Views are placed on numbered pages;
// animation records move one property of one view while the user scrolls from their page to the
// next. The view is its own scroll delegate and posts "showGuideAnimatorNotificationName" each
// time a deceleration comes to rest.
class DRDynamicSlideShow : public kit::ScrollView, public kit::ScrollViewDelegate {
 public:
  static constexpr const char* kRestNotification = "showGuideAnimatorNotificationName";
  static constexpr double kTapPageDuration = 0.425;

  DRDynamicSlideShow();
  ~DRDynamicSlideShow() override;

  // Paging on, no bouncing, no scroll indicators, taps turn pages; the view is its own delegate.
  virtual void init() { initWithFrame({}); }
  void initWithFrame(const kit::Rect& frame) override;

  int64_t numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(int64_t pages) { numberOfPages_ = pages; }
  void setScrollsPageOnTap(bool on);
  const std::function<void(int64_t page)>& didReachPageBlock() const { return didReachPageBlock_; }
  void setDidReachPageBlock(std::function<void(int64_t page)> block) { didReachPageBlock_ = std::move(block); }
  // The page under the offset, floor(offset x / width).
  int64_t currentPage() const;
  // Sets the stored page: the page whose records were last made current.
  void setCurrentPage(int64_t page) { storedPage_ = page; }

  // Places a view on a page, its frame given relative to the page, over a backdrop of the page.
  void addSubviewOnPage(const std::shared_ptr<kit::View>& view, int64_t page);
  // The record acts from the next reset of the current records on.
  void addAnimation(std::shared_ptr<DRDynamicSlideShowAnimation> animation);
  std::vector<std::shared_ptr<DRDynamicSlideShowAnimation>> animationsForPage(int64_t page) const;
  void resetCurrentAnimations();
  void performCurrentAnimationsWithPercentage(double percentage);
  // The tap action: the records of the page are reset and the next page, if any, scrolls in.
  void scrollToNextPage();
  const std::shared_ptr<kit::TapGestureRecognizer>& tapGestureRecognizer() const { return tap_; }

  void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

  // Every subview added grows the page count to cover it.
  void didAddSubview(kit::View* subview) override;

 private:
  int64_t numberOfPages_ = 0;
  bool scrollsPageOnTap_ = false;
  std::function<void(int64_t)> didReachPageBlock_;
  int64_t storedPage_ = 0;
  std::vector<std::shared_ptr<DRDynamicSlideShowAnimation>> animations_;
  std::vector<std::shared_ptr<DRDynamicSlideShowAnimation>> currentAnimations_;
  std::shared_ptr<kit::TapGestureRecognizer> tap_;
};
