#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/View.h"

// A horizontal pager without ends: after the last page comes the first, both ways. It keeps
// three page views (previous, current, next) in a scroll view three pages wide and rebuilds them
// after every move of one page; an optional timer moves it on at a fixed interval. The timer
// stops while the pager is out of its window.
class CycleScrollView : public kit::View, public kit::ScrollViewDelegate {
 public:
  ~CycleScrollView() override;
  void initWithFrame(const kit::Rect& frame) override;
  // With a positive interval, a repeating timer that starts paused.
  virtual void initWithFrame(const kit::Rect& frame, double animationDuration);

  const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
  // Reads the count once (the block is not kept) and, with pages, builds them and resumes the
  // timer one interval later. Set fetchContentViewAtIndex first.
  void setTotalPagesCount(const std::function<long()>& totalPagesCount);
  void setFetchContentViewAtIndex(std::function<std::shared_ptr<kit::View>(long)> fetch) { fetch_ = std::move(fetch); }
  void setTapActionBlock(std::function<void(long)> tap) { tap_ = std::move(tap); }
  long currentPageIndex() const { return currentPageIndex_; }
  const std::shared_ptr<kit::Timer>& animationTimer() const { return animationTimer_; }
  double animationDuration() const { return animationDuration_; }

  void configContentViews();
  void setScrollViewContentDataSource();
  long getValidNextPageIndexWithPageIndex(long index) const;
  void animationTimerDidFired();
  void contentViewTapAction();

  // kit::ScrollViewDelegate.
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate) override;
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

  void didMoveToWindow() override;

 private:
  void makeTimer();

  std::shared_ptr<kit::ScrollView> scrollView_;
  std::function<std::shared_ptr<kit::View>(long)> fetch_;
  std::function<void(long)> tap_;
  long currentPageIndex_ = 0;
  long totalPageCount_ = 0;
  std::vector<std::shared_ptr<kit::View>> contentViews_;
  std::shared_ptr<kit::Timer> animationTimer_;
  double animationDuration_ = 0;
  bool wasInWindow_ = false;
};
