/*
 * Pages endlessly through any number of views with three slots: previous, current and next, with
 * the current one in the middle. When the scroll view reaches an outer slot, scrollViewDidScroll
 * changes the page index, has configContentViews refill the slots and jumps back to the middle. A
 * repeating timer drives the same path by scrolling one width, and it is paused while the user
 * drags. The view source fetch_ has to be set before setTotalPagesCount, which does the first
 * build.
 */
#include "ui/lists/CycleScrollView.h"

#include "foundation/values/NSTimer+Addition.h"
#include "kit/core/Log.h"
#include "kit/core/Make.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"

// A repeating timer would otherwise go on firing after the pager is gone.
CycleScrollView::~CycleScrollView() {
  if (animationTimer_) animationTimer_->invalidate();
}

void CycleScrollView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setAutoresizesSubviews(true);
  scrollView_ = kit::make<kit::ScrollView>();
  scrollView_->initWithFrame(bounds());
  scrollView_->setAutoresizingMask(kit::AutoresizingFlexibleLeftMargin | kit::AutoresizingFlexibleWidth |
                                   kit::AutoresizingFlexibleRightMargin | kit::AutoresizingFlexibleTopMargin |
                                   kit::AutoresizingFlexibleHeight | kit::AutoresizingFlexibleBottomMargin);
  scrollView_->setContentMode(kit::ContentMode::Center);
  const kit::Size size = scrollView_->frame().size;
  // Three slots wide, resting on the middle one, so there is room to scroll either way.
  scrollView_->setContentSize({3 * size.width, size.height});
  scrollView_->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self<CycleScrollView>()));
  scrollView_->setContentOffset({size.width, 0});
  scrollView_->setPagingEnabled(true);
  addSubview(scrollView_);
  currentPageIndex_ = 0;
}

// A duration of 0 or less makes no timer, and the pager then moves by hand only.
void CycleScrollView::initWithFrame(const kit::Rect& frame, double animationDuration) {
  initWithFrame(frame);
  if (animationDuration > 0) {
    animationDuration_ = animationDuration;
    makeTimer();
  }
}

// Replaces a former timer and leaves the new one paused; the caller resumes it once there are
// pages. The callback holds the pager weakly, so the timer doesn't keep it alive.
void CycleScrollView::makeTimer() {
  std::weak_ptr<CycleScrollView> weak = self<CycleScrollView>();
  if (animationTimer_) animationTimer_->invalidate();
  animationTimer_ = kit::Timer::scheduled(animationDuration_, true, [weak](kit::Timer&) {
    if (auto me = weak.lock()) me->animationTimerDidFired();
  });
  pauseTimer(*animationTimer_);
}

// The function is called once and its number kept, so a changed count needs another call. A null
// function counts as 0, and without pages nothing is built and the timer is not resumed.
void CycleScrollView::setTotalPagesCount(const std::function<long()>& totalPagesCount) {
  totalPageCount_ = totalPagesCount ? totalPagesCount() : 0;
  if (totalPageCount_ <= 0) return;
  // A smaller count than before starts again at the first page.
  if (currentPageIndex_ < 0 || currentPageIndex_ >= totalPageCount_) currentPageIndex_ = 0;
  configContentViews();
  if (animationTimer_) resumeTimerAfterTimeInterval(*animationTimer_, animationDuration_);
}

// Wraps a single step beyond either end: with 4 pages, -1 becomes 3 and 4 becomes 0. Other values
// come back unchanged, so callers pass an index at most one off a valid one.
long CycleScrollView::getValidNextPageIndexWithPageIndex(long index) const {
  if (index == -1) return totalPageCount_ - 1;
  if (index == totalPageCount_) return 0;
  return index;
}

void CycleScrollView::setScrollViewContentDataSource() {
  const long previous = getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1);
  const long next = getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1);
  contentViews_.clear();
  if (!fetch_) return;
  // With one page the same index is fetched three times, and with two pages the previous and next
  // are the same. The source should therefore give a separate view for each call, as one view
  // can't have two frames. Null views are left out.
  for (long index : {previous, currentPageIndex_, next}) {
    if (auto v = fetch_(index)) contentViews_.push_back(v);
  }
}

void CycleScrollView::configContentViews() {
  // Works on a copy of the list, since removing a view changes the scroll view's own list during
  // the loop.
  for (auto v : std::vector<std::shared_ptr<kit::View>>(scrollView_->subviews())) v->removeFromSuperview();
  setScrollViewContentDataSource();
  const double width = scrollView_->frame().size.width;
  std::weak_ptr<CycleScrollView> weak = self<CycleScrollView>();
  for (size_t i = 0; i < contentViews_.size(); ++i) {
    auto& v = contentViews_[i];
    v->setUserInteractionEnabled(true);
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
      if (auto me = weak.lock()) me->contentViewTapAction();
    });
    v->addGestureRecognizer(tap);
    const kit::Rect f = v->frame();
    // The slot sets the position; the view keeps its own size.
    v->setFrame({static_cast<double>(i) * width, 0, f.size.width, f.size.height});
    scrollView_->addSubview(v);
  }
  // Back to the middle slot, where the current page now lies. This offset is between the two
  // limits in scrollViewDidScroll, so it doesn't start another page change.
  scrollView_->setContentOffset({width, 0});
}

void CycleScrollView::scrollViewDidScroll(kit::ScrollView& scrollView) {
  if (totalPageCount_ <= 0) return;  // nothing built: no page to move to
  const double width = scrollView.frame().size.width;
  // Fractions are dropped: with a width of 320, 639.8 is not yet the next page, while 0.5 already
  // counts as the previous one. x keeps the offset from before the rebuild, so one call doesn't
  // turn the page both ways.
  const long x = static_cast<long>(scrollView.contentOffset().x);
  if (x >= 2 * width) {
    currentPageIndex_ = getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1);
    kit::logInfo("next，当前页:" + std::to_string(currentPageIndex_));
    configContentViews();
  }
  if (x <= 0) {
    currentPageIndex_ = getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1);
    kit::logInfo("previous，当前页:" + std::to_string(currentPageIndex_));
    configContentViews();
  }
}

void CycleScrollView::scrollViewWillBeginDragging(kit::ScrollView&) {
  if (animationTimer_) pauseTimer(*animationTimer_);
}

// The timer gets a full interval after the finger lifts, so the page doesn't move on right after a
// swipe.
void CycleScrollView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
  if (animationTimer_) resumeTimerAfterTimeInterval(*animationTimer_, animationDuration_);
}

// Glides to the middle slot if the scroll came to rest elsewhere.
void CycleScrollView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
  scrollView.setContentOffset({scrollView.frame().size.width, 0}, true);
}

// Scrolls one width on; on reaching the third slot, scrollViewDidScroll turns the page and
// recentres.
void CycleScrollView::animationTimerDidFired() {
  const kit::Point offset = scrollView_->contentOffset();
  scrollView_->setContentOffset({offset.x + scrollView_->frame().size.width, offset.y}, true);
}

// Reports the current page whichever slot was tapped.
void CycleScrollView::contentViewTapAction() {
  if (tap_) tap_(currentPageIndex_);
}

void CycleScrollView::didMoveToWindow() {
  kit::View::didMoveToWindow();
  if (!window()) {
    // Out of its window the pager stops moving by itself.
    if (wasInWindow_ && animationTimer_) {
      animationTimer_->invalidate();
      animationTimer_.reset();
    }
    wasInWindow_ = false;
    return;
  }
  wasInWindow_ = true;
  // A timer dropped on leaving is made anew on return. Without pages it stays paused until
  // setTotalPagesCount resumes it.
  if (animationDuration_ > 0 && !animationTimer_) {
    makeTimer();
    if (totalPageCount_ > 0) resumeTimerAfterTimeInterval(*animationTimer_, animationDuration_);
  }
}
