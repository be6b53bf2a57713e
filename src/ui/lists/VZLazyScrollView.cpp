#include "ui/lists/VZLazyScrollView.h"

#include "kit/screens/ViewController.h"

VZLazyScrollView::~VZLazyScrollView() {
  if (timer_autoPlay_) timer_autoPlay_->invalidate();
}

void VZLazyScrollView::initWithFrameAndDirection(const kit::Rect& frame, uint64_t direction, bool circularScroll) {
  kit::ScrollView::initWithFrame(frame);
  direction_ = direction;
  circularScrollEnabled_ = circularScroll;
  autoPlayTime_ = kDefaultAutoPlayTime;
  initializeControl();
}

void VZLazyScrollView::initWithFrame(const kit::Rect& frame) {
  initWithFrameAndDirection(frame, Horizontal, false);
}

void VZLazyScrollView::init() {
  kit::ScrollView::initWithFrame({});
}

void VZLazyScrollView::awakeFromNib() {
  initializeControl();
}

void VZLazyScrollView::initializeControl() {
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setPagingEnabled(true);
  setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self<VZLazyScrollView>()));
  setContentSize({frame().width(), contentSize().height});
  currentPage_ = kNoPage;
}

double VZLazyScrollView::pageLength() const {
  return direction_ == Horizontal ? frame().width() : frame().height();
}

kit::Point VZLazyScrollView::createPoint(double value) const {
  return direction_ == Horizontal ? kit::Point{value, 0} : kit::Point{0, value};
}

kit::Rect VZLazyScrollView::visibleRect() const {
  return {contentOffset(), bounds().size};
}

int64_t VZLazyScrollView::pageIndexByAdding(int64_t offset, int64_t from) const {
  const uint64_t n = numberOfPages_;
  if (n == 0) return offset + from;
  const uint64_t sum = static_cast<uint64_t>(offset) + static_cast<uint64_t>(from) + 2 * n;
  return static_cast<int64_t>(sum % n);
}

void VZLazyScrollView::setNumberOfPages(uint64_t n) {
  if (n == numberOfPages_) return;
  numberOfPages_ = n;
  const double length = pageLength();
  const double along = hasMultiplePages() ? static_cast<double>(n + 2) * length : length;
  if (direction_ == Horizontal) {
    setContentSize({along, contentSize().height});
  } else {
    setContentSize({frame().width(), along});
  }
  // The pages attached belong to the old count (a neighbour may no longer exist): load afresh.
  currentPage_ = kNoPage;
  reloadData();
}

void VZLazyScrollView::setAutoPlay(bool autoPlay) {
  autoPlay_ = autoPlay;
  if (numberOfPages_ != 0) reloadData();
}

void VZLazyScrollView::reloadData() {
  if (numberOfPages_ == 0) {
    // No page to ask for: the list is empty.
    removePages();
    currentPage_ = kNoPage;
  } else {
    setCurrentViewController(0);
  }
  resetAutoPlay();
}

void VZLazyScrollView::removePages() {
  auto pages = subviews();
  for (auto& v : pages) v->removeFromSuperview();
}

std::shared_ptr<kit::ViewController> VZLazyScrollView::loadControllerAtIndex(int64_t index, int64_t slot) {
  if (!dataSource_) return nullptr;
  auto controller = dataSource_(static_cast<uint64_t>(index));
  if (!controller) return nullptr;
  auto page = controller->view();
  page->setTag(0);
  const double shift = pageLength() * static_cast<double>(hasMultiplePages() ? slot + 2 : slot);
  const kit::Point at = createPoint(shift);
  page->setFrame({at.x, at.y, frame().width(), frame().height()});
  addSubview(page);
  return controller;
}

void VZLazyScrollView::setCurrentViewController(int64_t index) {
  if (static_cast<uint64_t>(index) == currentPage_) return;
  auto keep = self<VZLazyScrollView>();
  currentPage_ = static_cast<uint64_t>(index);
  removePages();
  const int64_t previous = pageIndexByAdding(-1, index);
  const int64_t next = pageIndexByAdding(1, index);
  loadControllerAtIndex(index, 0);
  if (hasMultiplePages()) {
    loadControllerAtIndex(previous, -1);
    loadControllerAtIndex(next, 1);
  }
  setContentOffset(createPoint(hasMultiplePages() ? 2 * pageLength() : 0));
  if (auto d = controlDelegate()) d->lazyScrollView(*this, currentPage_);
}

void VZLazyScrollView::setCurrentPage(uint64_t index) {
  ++pageRequest_;
  setCurrentViewController(static_cast<int64_t>(index));
}

void VZLazyScrollView::setPage(int64_t index, bool animated) {
  setPage(index, TransitionForward, animated);
}

void VZLazyScrollView::moveByPages(int64_t count, bool animated) {
  const int64_t target = pageIndexByAdding(count, static_cast<int64_t>(currentPage_));
  setPage(target, count < 0 ? TransitionBackward : TransitionForward, animated);
}

void VZLazyScrollView::setPage(int64_t index, uint64_t transition, bool animated) {
  if (static_cast<uint64_t>(index) == currentPage_) return;
  const uint64_t request = ++pageRequest_;
  if (!animated) {
    setCurrentViewController(index);
    return;
  }
  if (transition == TransitionAuto)
    transition = static_cast<uint64_t>(index) > currentPage_ ? TransitionForward : TransitionBackward;
  const double length = pageLength();
  kit::Point target;
  if (transition == TransitionForward) {
    loadControllerAtIndex(index, 1);
    target = createPoint(3 * length);
  } else {
    loadControllerAtIndex(index, -1);
    target = createPoint(length);
  }
  isManualAnimation_ = true;
  ++pendingPageAnimations_;
  auto weak = weakSelf<VZLazyScrollView>();
  kit::View::animateWithDuration(
      kPageAnimationDuration, 0, 0, [&] { setContentOffset(target); },
      [weak, index, request](bool) {
        // Settle on the target whether or not the animation ran to its end, so the view never
        // stays in the self-driven state; a change asked for later wins over this one.
        auto self = weak.lock();
        if (!self) return;
        if (request == self->pageRequest_) self->setCurrentViewController(index);
        if (--self->pendingPageAnimations_ == 0) self->isManualAnimation_ = false;
      });
}

std::shared_ptr<kit::ViewController> VZLazyScrollView::viewControllerFromView(const std::shared_ptr<kit::View>& view) {
  if (!view) return nullptr;
  std::shared_ptr<kit::Responder> next = view->nextResponder();
  while (next) {
    if (auto controller = std::dynamic_pointer_cast<kit::ViewController>(next)) return controller;
    auto asView = std::dynamic_pointer_cast<kit::View>(next);
    if (!asView) return nullptr;
    next = asView->nextResponder();
  }
  return nullptr;
}

std::shared_ptr<kit::ViewController> VZLazyScrollView::visibleViewController() const {
  const kit::Rect visible = visibleRect();
  for (const auto& v : subviews()) {
    if (v->frame().intersects(visible)) return viewControllerFromView(v);
  }
  return nullptr;
}

// --- Auto-play

void VZLazyScrollView::resetAutoPlay() {
  if (timer_autoPlay_) {
    timer_autoPlay_->invalidate();
    timer_autoPlay_.reset();
  }
  // A zero interval (a view made without the designated initialiser) would fire without end.
  if (!autoPlay_ || autoPlayTime_ <= 0) return;
  auto weak = weakSelf<VZLazyScrollView>();
  timer_autoPlay_ = kit::Timer::scheduled(autoPlayTime_, true, [weak](kit::Timer& timer) {
    if (auto self = weak.lock()) self->autoPlayHanlder(timer);
  });
}

void VZLazyScrollView::autoPlayPause() {
  if (!timer_autoPlay_) return;
  timer_autoPlay_->invalidate();
  timer_autoPlay_.reset();
}

void VZLazyScrollView::autoPlayResume() {
  resetAutoPlay();
}

void VZLazyScrollView::autoPlayHanlder(kit::Timer&) {
  if (hasMultiplePages()) autoPlayGoToNextPage();
}

void VZLazyScrollView::autoPlayGoToNextPage() {
  const uint64_t next = currentPage_ + 1 < numberOfPages_ ? currentPage_ + 1 : 0;
  setPage(static_cast<int64_t>(next), true);
}

void VZLazyScrollView::willMoveToWindow(kit::Window* newWindow) {
  kit::ScrollView::willMoveToWindow(newWindow);
  if (newWindow == nullptr) {
    autoPlayPause();
  } else if (!window()) {
    resetAutoPlay();
  }
}

// --- Scroll events

void VZLazyScrollView::scrollViewWillBeginDragging(kit::ScrollView&) {
  autoPlayPause();
  if (auto d = controlDelegate()) d->lazyScrollViewWillBeginDragging(*this);
}

void VZLazyScrollView::scrollViewDidScroll(kit::ScrollView&) {
  auto d = controlDelegate();
  if (isManualAnimation_) {
    if (d) d->lazyScrollViewDidScroll(*this, visibleRect().origin, true);
    return;
  }
  if (!hasMultiplePages()) {
    // One page (or none) lies at offset 0 in content one page long: nothing to load or hold.
    if (d) d->lazyScrollViewDidScroll(*this, visibleRect().origin);
    return;
  }
  auto keep = self<VZLazyScrollView>();
  const double length = pageLength();
  const kit::Point offset = contentOffset();
  const double o = direction_ == Horizontal ? offset.x : offset.y;
  const bool forward = o > 2 * length;
  const bool allowed = forward ? (circularScrollEnabled_ || currentPage_ < numberOfPages_ - 1)
                               : (circularScrollEnabled_ || currentPage_ != 0);
  const auto current = static_cast<int64_t>(currentPage_);
  const int64_t previous = pageIndexByAdding(-1, current);
  const int64_t next = pageIndexByAdding(1, current);
  if (previous == next) loadControllerAtIndex(previous, forward ? 1 : -1);

  if (allowed) {
    setBounces(true);
    int64_t page = current;
    if (o <= length) page = previous;
    if (o >= 3 * length) page = next;
    setCurrentViewController(page);
    if (d) d->lazyScrollViewDidScroll(*this, visibleRect().origin);
  } else {
    setBounces(false);
    setContentOffset(createPoint(2 * length));
  }
}

void VZLazyScrollView::scrollViewDidEndDragging(kit::ScrollView&, bool) {
  setBounces(true);
  if (auto d = controlDelegate()) d->lazyScrollViewDidEndDragging(*this);
  autoPlayResume();
}

void VZLazyScrollView::scrollViewWillBeginDecelerating(kit::ScrollView&) {
  if (auto d = controlDelegate()) d->lazyScrollViewWillBeginDecelerating(*this);
}

void VZLazyScrollView::scrollViewDidEndDecelerating(kit::ScrollView&) {
  if (auto d = controlDelegate()) d->lazyScrollViewDidEndDecelerating(*this, currentPage_);
}
