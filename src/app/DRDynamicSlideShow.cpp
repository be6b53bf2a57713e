/*
 * Translates the scroll offset into a page and a progress within it, and passes that progress to
 * the animation records of the page. storedPage_ remembers the page last handled, so a scroll
 * event can tell that a page edge was crossed, finish the old records and load the new ones. Only
 * currentAnimations_ is played, and it is refilled when a drag begins, a tap arrives or the page
 * changes.
 */
#include "app/DRDynamicSlideShow.h"

#include <cmath>

#include "kit/controls/ImageView.h"
#include "kit/core/Notification.h"
#include "kit/views/TapGestureRecognizer.h"

DRDynamicSlideShow::DRDynamicSlideShow() = default;
DRDynamicSlideShow::~DRDynamicSlideShow() = default;

void DRDynamicSlideShow::initWithFrame(const kit::Rect& frame) {
  kit::ScrollView::initWithFrame(frame);
  animations_.clear();
  tap_ = kit::make<kit::TapGestureRecognizer>();
  // The view holds the recognizer, so a strong reference in its handler would keep the view alive
  // forever.
  std::weak_ptr<DRDynamicSlideShow> weak = self<DRDynamicSlideShow>();
  tap_->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto show = weak.lock()) show->scrollToNextPage();
  });
  addGestureRecognizer(tap_);
  setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self<DRDynamicSlideShow>()));
  setPagingEnabled(true);
  setBounces(false);
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  // Sets the flag and the recognizer together. A caller who wants taps off must say so after this
  // initialiser, which turns them on.
  setScrollsPageOnTap(true);
}

void DRDynamicSlideShow::setScrollsPageOnTap(bool on) {
  scrollsPageOnTap_ = on;
  if (tap_) tap_->setEnabled(on);
}

int64_t DRDynamicSlideShow::currentPage() const {
  const double w = frame().width();
  if (w <= 0) return 0;
  // With a width of 320, an offset of 500 gives page 1, and an offset of -10 gives page -1.
  return static_cast<int64_t>(std::floor(contentOffset().x / w));
}

void DRDynamicSlideShow::didAddSubview(kit::View* subview) {
  kit::ScrollView::didAddSubview(subview);
  const double w = frame().width();
  if (!subview || w <= 0) return;
  const double x = subview->frame().x();
  // Only a view starting at or beyond the present content width adds pages. With width 320 and
  // content 320, a view at x 640 gives 640 / 320 + 1 = 3 pages and a content width of 960.
  if (x < contentSize().width) return;
  // The quotient is rounded to single precision before the floor.
  numberOfPages_ = static_cast<int64_t>(std::floor(static_cast<float>(x / w))) + 1;
  setContentSize({w * static_cast<double>(numberOfPages_), 0});
}

void DRDynamicSlideShow::addSubviewOnPage(const std::shared_ptr<kit::View>& view, int64_t page) {
  const kit::Rect f = frame();
  const double offset = f.width() * static_cast<double>(page);
  auto backdrop = kit::make<kit::ImageView>();
  backdrop->initWithFrame({offset, 0, f.width(), f.height()});
  backdrop->setUserInteractionEnabled(true);
  backdrop->setBackgroundColor(kit::Color::clearColor());
  addSubview(backdrop);
  // Placed at the back so that it cannot cover views already on the page. It is added even for a
  // null view, so the page exists while empty.
  sendSubviewToBack(backdrop);
  if (!view) return;
  kit::Rect v = view->frame();
  view->setFrame({v.x() + offset, v.y(), v.width(), v.height()});
  addSubview(view);
}

void DRDynamicSlideShow::addAnimation(std::shared_ptr<DRDynamicSlideShowAnimation> animation) {
  if (animation) animations_.push_back(std::move(animation));
}

std::vector<std::shared_ptr<DRDynamicSlideShowAnimation>> DRDynamicSlideShow::animationsForPage(int64_t page) const {
  std::vector<std::shared_ptr<DRDynamicSlideShowAnimation>> found;
  for (const auto& a : animations_) {
    // The order of adding is kept, so when two records set the same property the later one wins.
    if (a->page == page) found.push_back(a);
  }
  return found;
}

void DRDynamicSlideShow::resetCurrentAnimations() {
  currentAnimations_ = animationsForPage(currentPage());
}

void DRDynamicSlideShow::performCurrentAnimationsWithPercentage(double percentage) {
  for (const auto& a : currentAnimations_) a->performWithPercentage(percentage);
}

void DRDynamicSlideShow::scrollToNextPage() {
  if (!scrollsPageOnTap_) return;
  resetCurrentAnimations();
  performCurrentAnimationsWithPercentage(0);
  // The last page stays put, though its records have just gone back to their start.
  if (storedPage_ + 1 >= numberOfPages_) return;
  std::weak_ptr<DRDynamicSlideShow> weak = self<DRDynamicSlideShow>();
  kit::View::animateWithDuration(kTapPageDuration, [weak] {
    auto show = weak.lock();
    if (!show) return;
    kit::Point o = show->contentOffset();
    show->setContentOffset({o.x + show->frame().width(), o.y});
  });
}

void DRDynamicSlideShow::scrollViewWillBeginDragging(kit::ScrollView&) {
  resetCurrentAnimations();
}

void DRDynamicSlideShow::scrollViewDidScroll(kit::ScrollView&) {
  const double w = frame().width();
  if (w <= 0) return;
  const int64_t page = currentPage();
  if (page != storedPage_) {
    // Finish the page left: forward leaves its records at their to-values, back at their from-values.
    performCurrentAnimationsWithPercentage(storedPage_ < page ? 1 : 0);
    // The old records had to be finished before the reset replaces them. The block comes after
    // both, so it finds the new page's records current.
    storedPage_ = page;
    resetCurrentAnimations();
    if (didReachPageBlock_) didReachPageBlock_(page);
  }
  // With width 320 and stored page 1, an offset of 400 gives (400 - 320) / 320 = 0.25.
  const double progress = (contentOffset().x - w * static_cast<double>(storedPage_)) / w;
  performCurrentAnimationsWithPercentage(progress);
}

void DRDynamicSlideShow::scrollViewDidEndDecelerating(kit::ScrollView&) {
  kit::NotificationCenter::defaultCenter().post(kRestNotification);
}
