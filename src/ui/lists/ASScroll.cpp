/*
 * Cross-fades stacked pictures according to the offset of a paging scroll view lying over them.
 * setArrOfImages tears down the old build and makes a new one, then starts a chain in which
 * scheduleStep waits and startAnimatingScrl scrolls one page and schedules again. Both these steps
 * and the user's swipes end up in scrollViewDidScroll, which sets the opacities. The page control
 * holds the current page that the steps, the rewind and taps read. Auto-scrolling has to be chosen
 * before the pictures are set.
 */
#include "ui/lists/ASScroll.h"

#include <cmath>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "kit/controls/ImageView.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {}  // namespace

ASScroll::~ASScroll() {
  kit::RunLoop::main().cancelPerforms(this);
}

void ASScroll::initWithFrame(const kit::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  switchTimeInterval_ = kDefaultSwitchTimeInterval;
  autoScrolling_ = true;
}

// Old pictures must leave the view tree, or the tag lookup in scrollViewDidScroll could find them
// in place of the new ones, which reuse the same tags. The scroll view and page control are taken
// off the banner here and replaced by setArrOfImages.
void ASScroll::removeBuild() {
  kit::RunLoop::main().cancelPerforms(this, kStepAction);
  stepsRunning_ = false;
  for (auto& v : pictures_) v->removeFromSuperview();
  pictures_.clear();
  if (scrollview_) scrollview_->removeFromSuperview();
  if (pageControl_) pageControl_->removeFromSuperview();
}

void ASScroll::setArrOfImages(std::vector<std::string> urls) {
  removeBuild();
  arrOfImages_ = std::move(urls);
  const auto count = static_cast<long>(arrOfImages_.size());
  const kit::Rect b = bounds();
  const double screenWidth = kit::Screen::main().bounds().width();
  auto weak = weakSelf<ASScroll>();

  pageControl_ = kit::make<kit::PageControl>();
  // The left edge scales with the banner: 98 points when it is as wide as the screen, 49 when it
  // is half as wide. The width stays 122.
  pageControl_->initWithFrame({98 / screenWidth * b.width(), b.height() - 7, 122, 7});
  pageControl_->setNumberOfPages(count);
  pageControl_->setCurrentPage(0);
  pageControl_->setPageIndicatorImage(resourceImage("order_cycle_normal@2x", "png"));
  pageControl_->setCurrentPageIndicatorImage(resourceImage("order_cycle_select@2x", "png"));

  // The scroll area covers the banner exactly, wherever the banner sits in its parent.
  scrollview_ = kit::make<kit::ScrollView>();
  scrollview_->initWithFrame(b);
  scrollview_->setContentSize({b.width() * static_cast<double>(count), b.height()});
  scrollview_->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self<ASScroll>()));
  scrollview_->setShowsHorizontalScrollIndicator(false);
  scrollview_->setShowsVerticalScrollIndicator(false);
  scrollview_->setPagingEnabled(true);
  scrollview_->setScrollsToTop(false);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The callbacks hold the banner weakly, so views it owns don't keep it alive in a cycle.
  tap->initWithTarget(this, [weak](kit::GestureRecognizer&) {
    if (auto self = weak.lock()) self->onImaegeViewTapped();
  });
  scrollview_->addGestureRecognizer(tap);

  for (long i = 0; i < count; ++i) {
    auto picture = kit::make<kit::ImageView>();
    picture->initWithFrame({0, 0, b.width(), b.height()});
    picture->setContentMode(kit::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->setBackgroundColor(kit::Color::lightGrayColor());
    imageWithUrlStr(picture, arrOfImages_[static_cast<size_t>(i)], nullptr, nullptr, nullptr);
    // Page p carries tag p + 1; scrollViewDidScroll finds the pictures by this rule, and the
    // rewind looks for tag 1.
    picture->setTag(i + 1);
    picture->setAlpha(i == 0 ? 1 : 0);
    picture->setUserInteractionEnabled(false);
    addSubview(picture);
    pictures_.push_back(picture);
  }

  pageControl_->addTarget(
      this,
      [weak](kit::Control& control) {
        auto self = weak.lock();
        auto* dots = dynamic_cast<kit::PageControl*>(&control);
        if (self && dots) self->pgCntlChanged(*dots);
      },
      kit::ControlEventValueChanged);

  stepsRunning_ = true;
  scheduleStep();
  // autoScrolling_ is consulted here: when it is off, the step just scheduled is cancelled and the
  // banner is marked as stopped.
  if (!autoScrolling_) cancelScrollAnimation();

  // Added after the pictures, so the scroll view lies in front of them and the dots in front of
  // both.
  addSubview(scrollview_);
  addSubview(pageControl_);
}

// Schedules a single step, not a repeating one. The target and kStepAction must match those given
// to cancelPerforms, or a pending step could not be withdrawn. A changed interval takes effect
// from the next scheduling.
void ASScroll::scheduleStep() {
  auto weak = weakSelf<ASScroll>();
  kit::RunLoop::main().performAfter(
      switchTimeInterval_,
      [weak] {
        if (auto self = weak.lock()) self->startAnimatingScrl();
      },
      this, kStepAction);
}

// The page wraps by remainder: with 3 pictures, page 2 is followed by 0. Returning on an empty
// list avoids a remainder by zero and lets the chain end.
void ASScroll::startAnimatingScrl() {
  if (arrOfImages_.empty()) return;
  const auto count = static_cast<long>(arrOfImages_.size());
  const long next = (pageControl_->currentPage() + 1) % count;
  const kit::Rect f = scrollview_->frame();
  scrollview_->scrollRectToVisible({static_cast<double>(next) * f.width(), 0, f.width(), f.height()}, true);
  // The dots move on without waiting for the animated scroll to end. On a wrap they already read 0
  // while the scroll runs back, which is how scrollViewDidScroll recognises the rewind.
  pageControl_->setCurrentPage(next);
  scheduleStep();
}

// Clearing stepsRunning_ and setting didEndAnimate_ both keep willMoveToWindow from restarting the
// chain. didEndAnimate_ also switches off the rewind rule in scrollViewDidScroll.
void ASScroll::cancelScrollAnimation() {
  didEndAnimate_ = true;
  stepsRunning_ = false;
  kit::RunLoop::main().cancelPerforms(this, kStepAction);
}

// Picking a dot scrolls to that page and ends the automatic steps.
void ASScroll::pgCntlChanged(kit::PageControl& control) {
  const kit::Rect f = scrollview_->frame();
  scrollview_->scrollRectToVisible({static_cast<double>(control.currentPage()) * f.width(), 0, f.width(), f.height()},
                                   true);
  cancelScrollAnimation();
}

// The index counts from 0 and is taken from the dots, not from the touch position. If the delegate
// is gone, the tap has no effect.
void ASScroll::onImaegeViewTapped() {
  const long page = pageControl_ ? pageControl_->currentPage() : 0;
  if (auto d = delegate()) d->onASScrollViewSelectedIndex(page);
}

// The direction in scrollViewDidScroll is judged against this starting offset, which stays in
// force until the next drag, through automatic steps too.
void ASScroll::scrollViewWillBeginDragging(kit::ScrollView& scrollView) {
  previousTouchPoint_ = static_cast<float>(scrollView.contentOffset().x);
}

void ASScroll::scrollViewDidScroll(kit::ScrollView& scrollView) {
  const kit::Point offset = scrollView.contentOffset();
  // Vertical movement is put back to 0, so the banner moves sideways only.
  if (offset.y != 0) scrollView.setContentOffset({offset.x, 0});
  const double x = scrollView.contentOffset().x;
  const double w = bounds().width();
  const auto wi = static_cast<int64_t>(w);
  // A width below one point would make the remainder below divide by zero.
  if (wi <= 0) return;
  // Finds the left page in view and the share f scrolled past it, then turns the page into a tag.
  // With w 320 and a drag begun at 320, x 400 gives f 0.25 and t 2: tag 2 gets 0.75, tag 3 gets
  // 0.25. Dragging back to x 240 gives f 0.75 and again t 2: tag 2 gets 0.75, tag 1 gets 0.25.
  auto t = static_cast<int64_t>(std::floor((x - w) / w)) + 1;
  const double f = static_cast<double>(static_cast<int64_t>(x - w * static_cast<double>(t)) % wi) / w;
  const bool forward = previousTouchPoint_ <= x;
  t += forward ? 1 : 2;

  // Past either end there is no picture for the tag; the result is then null and that opacity is
  // skipped.
  auto pictureWithTag = [this](int64_t tag) -> kit::ImageView* {
    return dynamic_cast<kit::ImageView*>(viewWithTag(static_cast<long>(tag)).get());
  };
  auto* next = pictureWithTag(t + 1);
  auto* previous = pictureWithTag(t - 1);
  auto* current = pictureWithTag(t);
  if (forward) {
    if (current) current->setAlpha(1 - f);
    if (next) next->setAlpha(f);
    if (previous) previous->setAlpha(0);
  } else if (t != 0) {
    if (current) current->setAlpha(f);
    if (next) next->setAlpha(0);
    if (previous) previous->setAlpha(1 - f);
  }
  // The rewind from the last picture to the first shows only the first.
  if (!didEndAnimate_ && pageControl_ && pageControl_->currentPage() == 0) {
    for (auto& picture : pictures_) picture->setAlpha(picture->tag() == 1 ? 1 : 0);
  }
}

// After a swipe the page follows from where the scroll view came to rest: 640 / 320 gives page 2.
// Automatic steps set the dots themselves.
void ASScroll::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
  const double width = scrollView.frame().width();
  if (width > 0 && pageControl_) pageControl_->setCurrentPage(static_cast<long>(scrollView.bounds().x() / width));
}

// Leaving the window withdraws the pending step but keeps stepsRunning_, so the chain can resume.
// window() is still the old window at this point, so the second branch is for a banner coming from
// none. It cancels first because setArrOfImages may already have scheduled a step, and two chains
// would run side by side.
void ASScroll::willMoveToWindow(kit::Window* newWindow) {
  View::willMoveToWindow(newWindow);
  if (newWindow == nullptr) {
    kit::RunLoop::main().cancelPerforms(this, kStepAction);
  } else if (!window() && stepsRunning_ && !didEndAnimate_) {
    kit::RunLoop::main().cancelPerforms(this, kStepAction);
    scheduleStep();
  }
}
