/*
 * Slides banners sideways in a paging scroll view that seems to have no ends. Setup lays out a
 * page per item and, with two or more, opens on page 1, just past the leading wrap copy; a delayed
 * call then moves one page on and schedules its successor. Scrolling comes back through the scroll
 * handler, which jumps from a wrap copy to the real page and sets the dots. Offsets are reckoned
 * in screen widths but pages are laid out in the view's own width, so the two must be equal for
 * pages to line up.
 */
#include "ui/lists/SGFocusImageFrame.h"

#include <cmath>

#include "foundation/views/VZScreen.h"
#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "lq/images/ImageDownloader.h"
#include "lq/images/WebImageViews.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZImageItem.h"

namespace {

// Together with the carousel's address this is the key of the pending delayed call, so scheduling
// and cancelling must pass the same string.
constexpr const char* kSwitchAction = "switchFocusImageItems";

}  // namespace

SGFocusImageFrame::~SGFocusImageFrame() {
  // The pending call is keyed by this address, so it is removed before the address goes away.
  kit::RunLoop::main().cancelPerforms(this, kSwitchAction);
}

// The items are taken as they come: for three or more, the caller has already put the wrap copies
// at both ends. Items and the auto-play flag must be stored before setupViews, which reads both.
void SGFocusImageFrame::initWithFrame(const kit::Rect& frame, std::weak_ptr<SGFocusImageFrameDelegate> delegate,
                                      std::vector<std::shared_ptr<kit::Object>> items, bool autoPlay) {
  kit::View::initWithFrame(frame);
  items_ = std::move(items);
  autoPlay_ = autoPlay;
  setupViews();
  delegate_ = std::move(delegate);
}

void SGFocusImageFrame::initWithFrame(const kit::Rect& frame, std::weak_ptr<SGFocusImageFrameDelegate> delegate,
                                      std::initializer_list<std::shared_ptr<kit::Object>> items) {
  std::vector<std::shared_ptr<kit::Object>> collected;
  for (auto& item : items) {
    if (!item) break;
    collected.push_back(item);
  }
  initWithFrame(frame, std::move(delegate), std::move(collected), false);
}

void SGFocusImageFrame::setupViews() {
  const kit::Rect b = bounds();
  const long n = count();
  scrollView_ = kit::make<kit::ScrollView>();
  scrollView_->initWithFrame(b);
  scrollView_->setScrollsToTop(false);
  addSubview(scrollView_);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setPagingEnabled(true);
  scrollView_->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self<SGFocusImageFrame>()));

  // Three items are one real banner and its two copies, so dots start at four. The 200-point
  // control sits 15 points from the right edge: in a width of 375 it spans 160 to 360.
  if (n > 3) {
    pageControl_ = kit::make<kit::PageControl>();
    pageControl_->initWithFrame({b.size.width - 215, b.size.height - 20, 200, 20});
    pageControl_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
    pageControl_->setPageIndicatorImage(kit::Image::imageNamed("order_cycle_normal"));
    pageControl_->setCurrentPageIndicatorImage(kit::Image::imageNamed("order_cycle_select"));
    pageControl_->setNumberOfPages(n - 2);
    pageControl_->setCurrentPage(0);
    addSubview(pageControl_);
  }

  auto tap = kit::make<kit::TapGestureRecognizer>();
  std::weak_ptr<SGFocusImageFrame> weak = self<SGFocusImageFrame>();
  // The view owns the scroll view, which holds the recognizer and its handler, so a strong
  // reference here would keep the carousel alive for good.
  tap->initWithTarget(this, [weak](kit::GestureRecognizer& r) {
    if (auto me = weak.lock()) me->singleTapGestureRecognizer(r);
  });
  tap->setNumberOfTapsRequired(1);
  tap->setDelegate(std::weak_ptr<kit::GestureRecognizerDelegate>(self<SGFocusImageFrame>()));
  scrollView_->addGestureRecognizer(tap);

  const kit::Size page = scrollView_->frame().size;
  scrollView_->setContentSize({page.width * static_cast<double>(n), page.height});
  for (long i = 0; i < n; ++i) {
    auto banner = std::dynamic_pointer_cast<VZBannerItem>(items_[static_cast<size_t>(i)]);
    // An item of another type leaves its page blank. Positions come from the index, so the pages
    // after it keep their places.
    if (!banner) continue;
    auto imageView = kit::make<kit::ImageView>();
    imageView->initWithFrame({static_cast<double>(i) * page.width, 0, page.width, page.height});
    imageView->setClipsToBounds(true);
    imageView->setContentMode(kit::ContentMode::ScaleAspectFill);
    imageView->setBackgroundColor(kit::Color::clearColor());
    if (!banner->image_list.empty() && banner->image_list.front())
      lq::setImageWithURL(imageView, banner->image_list.front()->getDefaultImageURL(), nullptr,
                          lq::WebImageRetryFailed);
    scrollView_->addSubview(imageView);
  }
  if (n > 1) {
    scrollView_->setContentOffset({vzscreen::width(), 0});
    if (autoPlay_) scheduleSwitch();
  }
}

// The queued block holds the carousel weakly, so a pending switch does not prolong its life.
void SGFocusImageFrame::scheduleSwitch() {
  // Out of the window it was in, nothing (such as the last scroll events of a slide under way)
  // starts auto-play again; entering a window does.
  if (leftWindow_) return;
  std::weak_ptr<SGFocusImageFrame> weak = self<SGFocusImageFrame>();
  kit::RunLoop::main().performAfter(
      kSwitchInterval,
      [weak] {
        if (auto me = weak.lock()) me->switchFocusImageItems();
      },
      this, kSwitchAction);
}

void SGFocusImageFrame::switchFocusImageItems() {
  // Scroll events may each have scheduled a switch. Dropping those still pending leaves just the
  // wait set below, so one move isn't followed by extra ones.
  kit::RunLoop::main().cancelPerforms(this, kSwitchAction);
  const double sw = vzscreen::width();
  double x = scrollView_->contentOffset().x + scrollView_->frame().size.width;
  // Cuts the target down to a page boundary, so a slide that starts slightly off still lands on a
  // page: with a width of 320, offset 330 gives 650 and then 640.
  x = std::trunc(x / sw) * sw;
  moveToTargetPosition(x);
  if (count() > 1 && autoPlay_) scheduleSwitch();
}

void SGFocusImageFrame::moveToTargetPosition(double x) {
  if (x >= scrollView_->contentSize().width) x = 0;
  scrollView_->setContentOffset({x, 0}, true);
}

void SGFocusImageFrame::scrollViewDidScroll(kit::ScrollView& scrollView) {
  const long n = count();
  const double sw = vzscreen::width();
  const float x = static_cast<float>(scrollView.contentOffset().x);
  // With five items and a width of 320, reaching 1280 (the copy of the first) jumps to 320, and
  // reaching 0 (the copy of the last) jumps to 960. The jump isn't animated, and both pages show
  // the same banner.
  if (n >= 3) {
    if (x >= sw * static_cast<double>(n - 1)) {
      scrollView.setContentOffset({sw, 0});
    } else if (x <= 0) {
      scrollView.setContentOffset({sw * static_cast<double>(n - 2), 0});
    }
  }
  // The offset is read again because the jump above may have changed it. Adding half a width picks
  // the nearest page.
  long page = static_cast<long>((scrollView.contentOffset().x + sw / 2) / sw);
  if (n > 1) {
    const long dots = n - 2;
    page -= 1;
    // A wrap copy more than half in view already lights the dot of its real banner: with five
    // items, offset 1150 gives 3 and becomes 0, while offset 100 gives -1 and becomes 2.
    if (page >= dots) {
      page = 0;
    } else if (page < 0) {
      page = dots - 1;
    }
  }
  if (pageControl_) pageControl_->setCurrentPage(page);
  if (autoPlay_) scheduleSwitch();
}

void SGFocusImageFrame::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate) {
  if (!decelerate) {
    const double sw = vzscreen::width();
    // Without deceleration the target is the page after the one at the left edge: a drag released
    // at 400 goes to 640 when the width is 320.
    const double x = std::trunc((scrollView.contentOffset().x + scrollView.frame().size.width) / sw) * sw;
    moveToTargetPosition(x);
  }
  if (autoPlay_) scheduleSwitch();
}

void SGFocusImageFrame::scrollToIndex(long index) {
  const long n = count();
  if (n < 2) {
    scrollView_->setContentOffset({0, 0}, true);
  } else {
    // The order of the two clamps matters: with two items the first gives -1 and the second brings
    // it back to 0. The offset then adds 1 to step over the leading copy.
    if (index >= n - 2) index = n - 3;
    if (index < 0) index = 0;
    scrollView_->setContentOffset({vzscreen::width() * static_cast<double>(index + 1), 0}, true);
  }
  // Called directly so that the dots and auto-play don't depend on a scroll event arriving.
  scrollViewDidScroll(*scrollView_);
}

void SGFocusImageFrame::singleTapGestureRecognizer(kit::GestureRecognizer&) {
  const long n = count();
  const double width = scrollView_->frame().size.width;
  if (width <= 0) return;
  const auto page = static_cast<int32_t>(scrollView_->contentOffset().x / width);
  if (page < 0 || page >= n) return;
  // The real banner under the finger, with or without auto-play: a wrap copy reports the banner
  // it copies.
  long index = page;
  if (n >= 3) {
    const long real = n - 2;
    // The remainder of a negative number is negative in C++, hence the added count. With three
    // real banners page 0 gives 2, page 1 gives 0 and page 4 gives 0.
    index = ((page - 1) % real + real) % real;
  }
  auto d = delegate();
  if (d) d->foucusImageFrame(*this, index);
}

void SGFocusImageFrame::didMoveToWindow() {
  kit::View::didMoveToWindow();
  if (!window()) {
    if (wasInWindow_) {
      kit::RunLoop::main().cancelPerforms(this, kSwitchAction);
      leftWindow_ = true;
    }
    wasInWindow_ = false;
    return;
  }
  leftWindow_ = false;
  // Setup may have started a wait before the view was in a window. Entering one cancels it and
  // starts afresh, so the first banner gets its full interval on show.
  if (!wasInWindow_ && autoPlay_ && count() > 1 && scrollView_) {
    kit::RunLoop::main().cancelPerforms(this, kSwitchAction);
    scheduleSwitch();
  }
  wasInWindow_ = true;
}
