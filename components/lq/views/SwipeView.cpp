/*
 * Pages through items laid side by side, keeping views only for those in sight. The inner scroller
 * is one item wide, so that its paging moves by one item, while the outer view does the clipping
 * and neighbours stay visible. Each scroll callback loads and recycles views, then derives the
 * current index from the offset and informs the delegate. Programmatic scrolls only move the
 * offset and rely on that same path to update the index. initWithFrame has to come before the data
 * source is set, because reloadData uses the scroller.
 */
#include "lq/views/SwipeView.h"

#include <algorithm>
#include <cmath>

#include "kit/core/Clock.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/views/TapGestureRecognizer.h"

namespace lq {

namespace {
constexpr double kStep = 1.0 / 60;
}

SwipeView::~SwipeView() {
  // Stops a timed scroll still under way, so that its timer does not go on after the view is gone.
  if (scrollTimer_) scrollTimer_->invalidate();
}

void SwipeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setClipsToBounds(true);
  scrollView_ = kit::make<kit::ScrollView>();
  scrollView_->initWithFrame({{}, frame.size});
  // Items beside the current one lie outside the scroller's frame and would be cut off if it
  // clipped.
  scrollView_->setClipsToBounds(false);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setScrollsToTop(false);
  scrollView_->setDelegate(self<SwipeView>());
  addSubview(scrollView_);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(self<SwipeView>(), [this](kit::GestureRecognizer& g) {
                        SwipeView& sv = *this;
                        // Measured in the scroller's content, so dividing by the item width gives
                        // the index directly, whatever the scroll position.
                        const auto p = g.locationInView(sv.scrollView_.get());
                        if (sv.itemSize_.width <= 0) return;
                        const auto index = static_cast<int64_t>(std::floor(p.x / sv.itemSize_.width));
                        if (index < 0 || index >= sv.numberOfItems_) return;
                        if (auto d = sv.delegate()) d->didSelectItemAtIndex(sv, index);
                      }));
  // Controls inside an item view still receive their touches when the tap is recognized.
  tap->setCancelsTouchesInView(false);
  scrollView_->addGestureRecognizer(tap);
}

void SwipeView::setDataSource(std::weak_ptr<SwipeViewDataSource> d) {
  dataSource_ = std::move(d);
  reloadData();
}

void SwipeView::setDelegate(std::weak_ptr<SwipeViewDelegate> d) {
  delegate_ = std::move(d);
  // The delegate supplies the item size, so content already loaded has to be laid out again.
  if (loaded_) reloadData();
}

void SwipeView::setAlignment(SwipeViewAlignment a) {
  alignment_ = a;
  updateGeometry();
}

bool SwipeView::isPagingEnabled() const {
  return scrollView_->isPagingEnabled();
}
void SwipeView::setPagingEnabled(bool p) {
  scrollView_->setPagingEnabled(p);
}
void SwipeView::setTruncateFinalPage(bool t) {
  truncateFinalPage_ = t;
  updateGeometry();
}
bool SwipeView::bounces() const {
  return scrollView_->bounces();
}
void SwipeView::setBounces(bool b) {
  scrollView_->setBounces(b);
  // Allows the bounce even when the content is no wider than the scroller, as with a single item.
  scrollView_->setAlwaysBounceHorizontal(b);
}

// Null for an item that is out of sight or has no view.
std::shared_ptr<kit::View> SwipeView::itemViewAtIndex(int64_t index) const {
  auto it = itemViews_.find(index);
  return it == itemViews_.end() ? nullptr : it->second;
}

std::vector<int64_t> SwipeView::indexesForVisibleItems() const {
  std::vector<int64_t> out;
  // The map is ordered by index, so the result is ascending.
  for (const auto& [i, v] : itemViews_) out.push_back(i);
  return out;
}

double SwipeView::offsetForItem(int64_t index) const {
  // maxOffset is at least 0, which keeps the clamp's bounds in order. A truncated last page makes
  // the final item stop short of its page boundary.
  return std::clamp(static_cast<double>(index) * itemSize_.width, 0.0, maxOffset());
}

double SwipeView::maxOffset() const {
  return std::max(0.0, scrollView_->contentSize().width - scrollView_->bounds().size.width);
}

// Recomputes item size, scroller frame and content width, then moves the loaded views to their
// slots. For five items 200 wide, centred in a view 300 wide, x0 is 50 and the full content is
// 1000. Truncation makes it 1000 + 50 - 300 + 200 = 950, so the largest offset is 750 and the last
// item's right edge meets the view's right edge.
void SwipeView::updateGeometry() {
  if (!scrollView_) return;
  const auto size = bounds().size;
  itemSize_ = size;
  if (auto d = delegate())
    if (auto s = d->swipeViewItemSize(*this)) itemSize_ = *s;
  const double x0 = alignment_ == SwipeViewAlignment::Center ? (size.width - itemSize_.width) / 2 : 0;
  scrollView_->setFrame({x0, 0, itemSize_.width, size.height});
  double contentWidth = static_cast<double>(numberOfItems_) * itemSize_.width;
  if (truncateFinalPage_ && numberOfItems_ > 0)
    contentWidth = std::max(itemSize_.width, contentWidth + x0 - size.width + itemSize_.width);
  scrollView_->setContentSize({contentWidth, size.height});
  for (auto& [i, v] : itemViews_) {
    auto f = v->frame();
    v->setFrame({static_cast<double>(i) * itemSize_.width + (itemSize_.width - f.size.width) / 2, f.origin.y,
                 f.size.width, f.size.height});
  }
}

void SwipeView::reloadData() {
  loaded_ = true;
  for (auto& [i, v] : itemViews_) v->removeFromSuperview();
  itemViews_.clear();
  // Views from before the reload are not offered for reuse.
  reusePool_.clear();
  auto ds = dataSource();
  numberOfItems_ = ds ? std::max<int64_t>(0, ds->numberOfItemsInSwipeView(*this)) : 0;
  updateGeometry();
  // Keeps the position where possible: index 7 becomes 2 if three items remain, and 0 if there are
  // none. The geometry has to be updated first, since the offset set next is limited by the new
  // content width.
  currentIndex_ = std::clamp<int64_t>(currentIndex_, 0, std::max<int64_t>(0, numberOfItems_ - 1));
  scrollView_->setContentOffset({offsetForItem(currentIndex_), 0});
  // Called directly, so that views load even if the offset did not change.
  loadVisibleViews();
}

void SwipeView::loadVisibleViews() {
  auto ds = dataSource();
  if (!ds || itemSize_.width <= 0) return;
  // The part of the content that the swipe view shows.
  const double x0 = scrollView_->frame().origin.x;
  // The scroller starts x0 inside the swipe view, so the visible part begins that much before the
  // offset. With x0 = 50, an offset of 200 and a view 300 wide, it spans 150 to 450, which covers
  // items 0 to 2 at a width of 200. Subtracting 1 after the ceil leaves out an item that merely
  // touches the right edge.
  const double left = scrollView_->contentOffset().x - x0;
  const double right = left + bounds().size.width;
  const auto first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(left / itemSize_.width)));
  const auto last = std::min<int64_t>(numberOfItems_ - 1, static_cast<int64_t>(std::ceil(right / itemSize_.width)) - 1);
  // Recycling comes before loading, so that views leaving on one side can serve items entering on
  // the other in the same pass.
  for (auto it = itemViews_.begin(); it != itemViews_.end();) {
    if (it->first < first || it->first > last) {
      it->second->removeFromSuperview();
      reusePool_.push_back(it->second);
      it = itemViews_.erase(it);
    } else {
      ++it;
    }
  }
  // Holds this view for the length of the loop, as the data source's code might release it.
  auto keep = self<SwipeView>();
  for (int64_t i = first; i <= last; ++i) {
    if (itemViews_.count(i)) continue;
    std::shared_ptr<kit::View> reusing;
    if (!reusePool_.empty()) reusing = reusePool_.back(), reusePool_.pop_back();
    auto v = ds->viewForItemAtIndex(*this, i, reusing);
    // The slot stays empty, and the item is asked for again on the next pass.
    if (!v) continue;
    if (v == reusing) reusing.reset();
    // The data source returned a different view, so the offered one goes back for the next item.
    if (reusing) reusePool_.push_back(reusing);
    auto f = v->frame();
    v->setFrame({static_cast<double>(i) * itemSize_.width + (itemSize_.width - f.size.width) / 2,
                 (bounds().size.height - f.size.height) / 2, f.size.width, f.size.height});
    scrollView_->addSubview(v);
    itemViews_[i] = v;
  }
}

void SwipeView::updateCurrentIndex() {
  if (itemSize_.width <= 0 || numberOfItems_ == 0) return;
  const double x = scrollView_->contentOffset().x;
  // The nearest item counts as current, so the index changes halfway between two items. Truncation
  // needs the correction below: five items 100 wide, centred in 300, end at offset 300, which
  // rounds to index 3 although the last is 4.
  int64_t index = std::llround(x / itemSize_.width);
  // The truncated last offset shows the last item.
  if (truncateFinalPage_ && x >= maxOffset() - 0.5 && maxOffset() > 0) index = numberOfItems_ - 1;
  index = std::clamp<int64_t>(index, 0, numberOfItems_ - 1);
  if (index == currentIndex_) return;
  currentIndex_ = index;
  if (auto d = delegate()) d->swipeViewCurrentItemIndexDidChange(*this);
}

void SwipeView::stopScrolling() {
  if (scrollTimer_) scrollTimer_->invalidate(), scrollTimer_.reset();
}

// Cancels a timed scroll in progress even when there are no items to scroll to. currentIndex_ is
// not set here; it follows from the scroll callbacks.
void SwipeView::scrollToItemAtIndex(int64_t index, double duration) {
  stopScrolling();
  if (numberOfItems_ == 0) return;
  index = std::clamp<int64_t>(index, 0, numberOfItems_ - 1);
  const double target = offsetForItem(index);
  if (duration <= 0) {
    scrollView_->setContentOffset({target, 0});
    return;
  }
  const double from = scrollView_->contentOffset().x;
  const double start = kit::Clock::current().now();
  scrollTimer_ = kit::Timer::scheduled(
      kStep, true, kit::guard(self<SwipeView>(), [this, from, target, start, duration](kit::Timer&) {
        SwipeView& sv = *this;
        // Progress comes from elapsed time, not from counting ticks, so late ticks do not lengthen
        // the scroll. The easing gives 0.125 at a quarter of the time and 0.875 at three quarters.
        double t = std::min(1.0, (kit::Clock::current().now() - start) / duration);
        // Ease in and out.
        const double e = t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
        sv.scrollView_->setContentOffset({from + (target - from) * e, 0});
        // Stays the last step, because it drops this view's reference to the timer whose callback
        // is running.
        if (t >= 1) sv.stopScrolling();
      }));
}

void SwipeView::tapItemForTests(int64_t index) {
  if (index < 0 || index >= numberOfItems_) return;
  if (auto d = delegate()) d->didSelectItemAtIndex(*this, index);
}

void SwipeView::layoutSubviews() {
  kit::View::layoutSubviews();
  // The old size shows whether the offset still fits. Item 2 sits at 600 with a width of 300 but
  // at 1000 with a width of 500, so a resize has to move the offset to keep the same item current.
  const auto before = itemSize_;
  updateGeometry();
  if (!(before.width == itemSize_.width && before.height == itemSize_.height) && loaded_)
    scrollView_->setContentOffset({offsetForItem(currentIndex_), 0});
  if (loaded_) loadVisibleViews();
}

void SwipeView::scrollViewDidScroll(kit::ScrollView&) {
  auto keep = self<SwipeView>();
  // Loading goes first, so that a delegate told of a new index can already get the view through
  // currentItemView.
  loadVisibleViews();
  updateCurrentIndex();
  if (auto d = delegate()) d->swipeViewDidScroll(*this);
}

void SwipeView::scrollViewWillEndDragging(kit::ScrollView& scrollView, kit::Point, kit::Point* targetContentOffset) {
  if (!targetContentOffset || !truncateFinalPage_ || !scrollView.isPagingEnabled() || itemSize_.width <= 0) return;
  // With five items 200 wide, centred in 300, a target of 800 rounds to index 4 and is changed to
  // 750.
  if (std::llround(targetContentOffset->x / itemSize_.width) >= numberOfItems_ - 1)
    targetContentOffset->x = maxOffset();
}

void SwipeView::scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) {
  // If the scroller is still gliding, scrollViewDidEndDecelerating reports the end instead, so the
  // delegate is not told twice.
  if (decelerate) return;
  if (auto d = delegate()) d->swipeViewDidEndDecelerating(*this);
}

void SwipeView::scrollViewDidEndDecelerating(kit::ScrollView&) {
  if (auto d = delegate()) d->swipeViewDidEndDecelerating(*this);
}

}  // namespace lq
