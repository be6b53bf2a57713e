/*
 * Scrolls by moving the origin of the view's bounds and zooms by scaling one subview, driven by
 * gestures, timed animations or direct calls. Offset changes made here go through applyOffset,
 * which informs the observers and then the delegate. A drag runs through beginDrag, moveDrag and
 * endDrag, and the last may start an animation that settles the content. One animation slot serves
 * scrolling, settling and zooming, so starting a motion cancels the one in progress. Callbacks may
 * change the view's state, which is why the order of updates around them matters.
 */
#include "kit/lists/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kit/controls/Control.h"
#include "kit/core/Clock.h"
#include "kit/views/PanGestureRecognizer.h"
#include "kit/views/PinchGestureRecognizer.h"

namespace kit {

namespace {
constexpr double kStep = 1.0 / 60.0;

// The lower bound is applied last and wins if the bounds are ever reversed.
double clampTo(double v, double lo, double hi) {
  return std::max(lo, std::min(hi, v));
}
}  // namespace

ScrollView::ScrollView() = default;

// Scheduled steps capture a bare this, so they must be cancelled before the object goes away.
ScrollView::~ScrollView() {
  stopAnimation();
  RunLoop::main().cancelPerforms(this);
}

void ScrollView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setClipsToBounds(true);
  pan_ = make<PanGestureRecognizer>();
  pan_->initWithTarget(this, [this](GestureRecognizer&) { handlePan(); });
  pan_->setMaximumNumberOfTouches(1);
  addGestureRecognizer(pan_);
  pinch_ = make<PinchGestureRecognizer>();
  pinch_->initWithTarget(this, [this](GestureRecognizer&) { handlePinch(); });
  // Pinching stays off until the zoom setters establish a maximum above the minimum.
  pinch_->setEnabled(false);
  addGestureRecognizer(pinch_);
}

void ScrollView::setScrollEnabled(bool e) {
  scrollEnabled_ = e;
  if (pan_) pan_->setEnabled(e);
}

// Content resting at its top or left edge, within half a point, stays at that edge: with the top
// inset going from 0 to 64, an offset of 0 becomes -64. Other offsets are kept, and a drag or
// animation in progress is left undisturbed.
void ScrollView::setContentInset(EdgeInsets inset) {
  const EdgeInsets before = contentInset_;
  contentInset_ = inset;
  if (dragging_ || decelerating_ || animation_) return;
  Point o = contentOffset();
  if (std::abs(o.y + before.top) < 0.5) o.y = -inset.top;
  if (std::abs(o.x + before.left) < 0.5) o.x = -inset.left;
  applyOffset(o);
}

void ScrollView::setContentSize(Size size) {
  contentSize_ = size;
}

// A resize changes what is in view without moving the offset, so the hook runs here directly;
// observers and the delegate are not called.
void ScrollView::boundsSizeDidChange(const Size& old) {
  View::boundsSizeDidChange(old);
  contentOffsetDidChange();
}

// An unchanged offset notifies nobody. The strong reference keeps the view alive if a callback
// releases it.
void ScrollView::applyOffset(Point offset) {
  if (offset == contentOffset()) return;
  auto keep = self<ScrollView>();
  Rect b = bounds();
  b.origin = offset;
  setBounds(b);
  contentOffsetDidChange();
  if (!offsetObservers_.empty()) {
    // Iterating over a copy lets an observer add or remove entries during the round; one removed
    // meanwhile is still called this time.
    auto observers = offsetObservers_;
    for (auto& [owner, observer] : observers) observer(*this);
  }
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::addContentOffsetObserver(const void* owner, OffsetObserver observer) {
  offsetObservers_.emplace_back(owner, std::move(observer));
}

void ScrollView::removeContentOffsetObserver(const void* owner) {
  std::erase_if(offsetObservers_, [owner](const auto& entry) { return entry.first == owner; });
}

void ScrollView::setContentOffset(Point offset) {
  stopAnimation();
  applyOffset(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  stopAnimation();
  // When the view is already at the target no animation starts, so the delegate gets no
  // end-of-animation call.
  if (offset == contentOffset()) return;
  animateOffset(offset, kAnimationDuration, [this] {
    if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
  });
}

// The completion callback is discarded, not run, so an interrupted animation never reports its
// end.
void ScrollView::stopAnimation() {
  if (!animation_) return;
  RunLoop::main().cancel(animation_->step);
  animation_.reset();
  decelerating_ = false;
}

void ScrollView::animateOffset(Point to, double duration, std::function<void()> done) {
  stopAnimation();
  animation_ = std::make_unique<Animation>();
  animation_->from = contentOffset();
  animation_->to = to;
  animation_->start = Clock::current().now();
  animation_->duration = duration;
  animation_->done = std::move(done);
  animation_->step = RunLoop::main().performAfter(
      kStep, [this] { animationStep(); }, this, "scroll");
}

// Progress comes from the clock and not from a count of steps, so a late step jumps ahead and the
// duration holds.
void ScrollView::animationStep() {
  if (!animation_) return;
  auto keep = self<ScrollView>();
  double t = (Clock::current().now() - animation_->start) / animation_->duration;
  if (t >= 1 - 1e-9) {
    // The slot is emptied before the final position is applied, since the callbacks from that or
    // from done may start a new animation that must not be wiped out. The end values are used as
    // given, so no rounding error remains.
    auto done = std::move(animation_->done);
    Point to = animation_->to;
    std::optional<double> scale;
    if (animation_->zooms) scale = animation_->toScale;
    animation_.reset();
    if (scale)
      applyZoom(*scale, to);
    else
      applyOffset(to);
    if (done) done();
    return;
  }
  // Halfway through the time, three quarters of the distance is covered.
  double e = 1 - (1 - t) * (1 - t);  // ease out
  Point p{animation_->from.x + (animation_->to.x - animation_->from.x) * e,
          animation_->from.y + (animation_->to.y - animation_->from.y) * e};
  // The next step is scheduled before the offset is applied: a callback that stops the animation
  // can then cancel it, and animation_ isn't touched once the callbacks have run.
  animation_->step = RunLoop::main().performAfter(
      kStep, [this] { animationStep(); }, this, "scroll");
  if (animation_->zooms)
    applyZoom(animation_->fromScale + (animation_->toScale - animation_->fromScale) * e, p);
  else
    applyOffset(p);
}

Point ScrollView::minimumContentOffset() const {
  return {-contentInset_.left, -contentInset_.top};
}

// Never below the minimum, so content shorter than the view has a single resting position. Without
// insets, 1000 of content in a view of 600 gives 400, and 500 of content gives 0.
Point ScrollView::maximumContentOffset() const {
  Point lo = minimumContentOffset();
  Size b = bounds().size;
  return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
          std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

bool ScrollView::scrollsHorizontally() const {
  return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

bool ScrollView::scrollsVertically() const {
  return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

// Decides by the larger component of the movement, with a tie counted as vertical. If this view
// can't scroll that way but an enabled enclosing scroll view can, the pan is left to that one; if
// none can, it begins here anyway.
bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer != pan_.get()) return View::gestureRecognizerShouldBegin(recognizer);
  Point t = pan_->translationInView(this);
  bool sideways = std::abs(t.x) > std::abs(t.y);
  auto scrollsAlong = [sideways](const ScrollView& sv) {
    return sideways ? sv.scrollsHorizontally() : sv.scrollsVertically();
  };
  if (scrollsAlong(*this)) return true;
  for (auto v = superview(); v; v = v->superview()) {
    auto* outer = dynamic_cast<ScrollView*>(v.get());
    if (outer && outer->isScrollEnabled() && scrollsAlong(*outer)) return false;
  }
  return true;
}

bool ScrollView::touchesShouldCancelInContentView(View* view) {
  return dynamic_cast<Control*>(view) == nullptr;
}

// Moves as little as needed. The near edge is checked after the far one, so it wins for a
// rectangle larger than the view: at offset 0 in a view 100 high, a rectangle from 150 to 300
// first gives 200, then 150.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Rect b = bounds();
  Point o = contentOffset();
  if (rect.maxX() > o.x + b.width()) o.x = rect.maxX() - b.width();
  if (rect.minX() < o.x) o.x = rect.minX();
  if (rect.maxY() > o.y + b.height()) o.y = rect.maxY() - b.height();
  if (rect.minY() < o.y) o.y = rect.minY();
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  o = {clampTo(o.x, lo.x, hi.x), clampTo(o.y, lo.y, hi.y)};
  setContentOffset(o, animated);
}

bool ScrollView::scrollToTopForTests() {
  if (!scrollsToTop_) return false;
  auto d = delegate();
  if (d && !d->scrollViewShouldScrollToTop(*this)) return false;
  Point top{contentOffset().x, -contentInset_.top};
  stopAnimation();
  // Runs even when the view is already at the top, so the delegate is still told after the
  // duration.
  animateOffset(top, kAnimationDuration, [this] {
    if (auto d = delegate()) d->scrollViewDidScrollToTop(*this);
  });
  return true;
}

void ScrollView::beginDrag() {
  auto keep = self<ScrollView>();
  stopAnimation();
  tracking_ = true;
  dragging_ = true;
  lockedAxis_ = 0;
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

// The offset moves against the finger: dragging down by 20 takes it from 100 to 80. With bouncing
// on it may pass the limits, and endDrag brings it back.
void ScrollView::moveDrag(Point delta) {
  if (!scrollsHorizontally()) delta.x = 0;
  if (!scrollsVertically()) delta.y = 0;
  if (directionalLock_) {
    // The first nonzero movement picks the axis, a tie going to horizontal, and the choice lasts
    // until the next beginDrag.
    if (lockedAxis_ == 0 && (delta.x != 0 || delta.y != 0))
      lockedAxis_ = std::abs(delta.x) >= std::abs(delta.y) ? 1 : 2;
    if (lockedAxis_ == 1) delta.y = 0;
    if (lockedAxis_ == 2) delta.x = 0;
  }
  Point o = contentOffset();
  o.x -= delta.x;
  o.y -= delta.y;
  if (!bounces_) {
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    o = {clampTo(o.x, lo.x, hi.x), clampTo(o.y, lo.y, hi.y)};
  }
  applyOffset(o);
}

Point ScrollView::settleTarget(Point v) const {
  Point o = contentOffset();
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  Point target = o;
  if (paging_) {
    Size page = bounds().size;
    // With pages of 320 and an offset of 400, the position is 1.25: a forward flick goes to 640,
    // while a backward flick or a slow release goes to 320.
    auto pick = [](double offset, double pageLength, double velocity) {
      if (pageLength <= 0) return offset;
      double pos = offset / pageLength;
      double index;
      if (velocity > kPagingFlickVelocity)
        index = std::floor(pos) + 1;
      else if (velocity < -kPagingFlickVelocity)
        index = std::ceil(pos) - 1;
      else
        index = std::round(pos);
      return index * pageLength;
    };
    if (scrollsHorizontally()) target.x = pick(o.x, page.width, v.x);
    if (scrollsVertically()) target.y = pick(o.y, page.height, v.y);
  } else {
    // Sum of the geometric series of a speed that shrinks by the rate every millisecond. A rate of
    // 0.998 gives 499, so 0.5 points per millisecond travels 249.5 points.
    double k = decelerationRate_ / (1 - decelerationRate_);
    target.x += v.x * k;
    target.y += v.y * k;
  }
  return {clampTo(target.x, lo.x, hi.x), clampTo(target.y, lo.y, hi.y)};
}

void ScrollView::endDrag(Point velocityPerSecond) {
  auto keep = self<ScrollView>();
  // The finger's speed becomes the content's (opposite) speed in points per millisecond.
  Point v{-velocityPerSecond.x / 1000, -velocityPerSecond.y / 1000};
  if (!scrollsHorizontally()) v.x = 0;
  if (!scrollsVertically()) v.y = 0;
  Point target = settleTarget(v);
  tracking_ = false;
  if (auto d = delegate()) {
    // The delegate may rewrite the target through the pointer, so it is clamped again afterwards.
    d->scrollViewWillEndDragging(*this, v, &target);
    Point lo = minimumContentOffset(), hi = maximumContentOffset();
    target = {clampTo(target.x, lo.x, hi.x), clampTo(target.y, lo.y, hi.y)};
  }
  dragging_ = false;
  bool decelerate = target != contentOffset();
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
  if (!decelerate) return;
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  // Limits and offset are read afresh because the delegate calls above may have changed them.
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  Point o = contentOffset();
  bool bounceBack = o.x < lo.x || o.y < lo.y || o.x > hi.x || o.y > hi.y;
  double duration = paging_ || bounceBack ? kPagingDuration : kDecelerationDuration;
  animateOffset(target, duration, [this] {
    decelerating_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
  });
  // Set after animateOffset, which clears the flag when it stops an earlier animation. A natural
  // end doesn't pass through stopAnimation, so the completion callback clears it as well.
  decelerating_ = true;
}

void ScrollView::handlePan() {
  // consumesPan is asked only while no drag is under way, so a drag that has begun is followed to
  // its end.
  if (!dragging_ && consumesPan(*pan_)) return;
  switch (pan_->state()) {
    case GestureRecognizerState::Began:
      lastPanTranslation_ = {};
      beginDrag();
      [[fallthrough]];
    case GestureRecognizerState::Changed: {
      Point t = pan_->translationInView(this);
      // The recognizer reports the total translation, so the previous total is subtracted. Falling
      // through from Began applies the movement made before recognition.
      moveDrag({t.x - lastPanTranslation_.x, t.y - lastPanTranslation_.y});
      lastPanTranslation_ = t;
      break;
    }
    case GestureRecognizerState::Ended:
      if (dragging_) endDrag(pan_->velocityInView(this));
      break;
    case GestureRecognizerState::Cancelled:
      // Zero velocity settles a cancelled drag at the nearest page or the nearest allowed offset.
      if (dragging_) endDrag({});
      break;
    default:
      break;
  }
}

// Zooming.

void ScrollView::setMinimumZoomScale(double s) {
  minimumZoomScale_ = s;
  if (pinch_) pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_);
}

void ScrollView::setMaximumZoomScale(double s) {
  maximumZoomScale_ = s;
  if (pinch_) pinch_->setEnabled(maximumZoomScale_ > minimumZoomScale_);
}

// Accepts the delegate's view only if it is a direct subview, because applyZoom positions it in
// this view's coordinates.
std::shared_ptr<View> ScrollView::zoomingView() {
  auto d = delegate();
  auto v = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  return v && v->superview().get() == this ? v : nullptr;
}

void ScrollView::applyZoom(double scale, Point offset) {
  auto v = zoomingView();
  if (!v || scale <= 0) return;
  auto keep = self<ScrollView>();
  zoomScale_ = scale;
  Size size = v->bounds().size;
  v->setTransform(AffineTransform::scale(scale, scale));
  Rect f = v->frame();
  // Scaling about the centre shifts the frame, so the centre is moved to bring the frame's corner
  // back to the origin. A 100 by 100 view centred at 50, 50 and scaled by 2 has its corner at -50,
  // -50, and its centre moves to 100, 100.
  v->setCenter({v->center().x - f.minX(), v->center().y - f.minY()});
  setContentSize({size.width * scale, size.height * scale});
  applyOffset(offset);
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

// Uses the size the content will have at the given scale, since contentSize_ still describes the
// current one when a target is worked out.
Point ScrollView::clampedOffsetAtScale(Point o, double scale) {
  auto v = zoomingView();
  Size content = v ? Size{v->bounds().width() * scale, v->bounds().height() * scale} : contentSize_;
  Size b = bounds().size;
  Point lo = minimumContentOffset();
  Point hi{std::max(lo.x, content.width + contentInset_.right - b.width),
           std::max(lo.y, content.height + contentInset_.bottom - b.height)};
  return {clampTo(o.x, lo.x, hi.x), clampTo(o.y, lo.y, hi.y)};
}

// The offset that shows an unscaled content point at a given distance from the view's corner:
// point 100 at distance 50 and scale 2 needs offset 150.
Point ScrollView::offsetKeeping(Point point, Point screen, double scale) {
  return {point.x * scale - screen.x, point.y * scale - screen.y};
}

// The zoom fields can be filled in after animateOffset because the first step only runs later from
// the run loop.
void ScrollView::animateZoom(double scale, Point offset, std::function<void()> done) {
  animateOffset(offset, kZoomDuration, std::move(done));
  animation_->zooms = true;
  animation_->fromScale = zoomScale_;
  animation_->toScale = scale;
}

// Keeps the content at the middle of the view in place, as far as the limits allow. In a view 100
// wide at offset 0, going from scale 1 to 2 keeps point 50 centred with offset 50. The negated
// comparison also rejects NaN.
void ScrollView::setZoomScale(double scale, bool animated) {
  auto v = zoomingView();
  if (!v || !(scale > 0)) return;
  stopAnimation();
  scale = clampTo(scale, minimumZoomScale_, maximumZoomScale_);
  Size b = bounds().size;
  Point screen{b.width / 2, b.height / 2};
  Point o = contentOffset();
  Point point{(o.x + screen.x) / zoomScale_, (o.y + screen.y) / zoomScale_};
  Point target = clampedOffsetAtScale(offsetKeeping(point, screen, scale), scale);
  if (animated)
    animateZoom(scale, target, nullptr);
  else
    applyZoom(scale, target);
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
  auto v = zoomingView();
  if (!v) return;
  stopAnimation();
  Size b = bounds().size;
  double scale = maximumZoomScale_;
  // The smaller ratio makes the whole rectangle fit: 100 by 100 in a view of 300 by 600 gives 3.
  // An empty rectangle means the maximum scale.
  if (rect.width() > 0 && rect.height() > 0) scale = std::min(b.width / rect.width(), b.height / rect.height());
  scale = clampTo(scale, minimumZoomScale_, maximumZoomScale_);
  Point target =
      clampedOffsetAtScale(offsetKeeping({rect.midX(), rect.midY()}, {b.width / 2, b.height / 2}, scale), scale);
  if (animated)
    animateZoom(scale, target, nullptr);
  else
    applyZoom(scale, target);
}

void ScrollView::handlePinch() {
  auto v = zoomingView();
  auto d = delegate();
  Point at = pinch_->locationInView(this);
  Point o = contentOffset();
  // Locations in this view include the scroll offset, so it is subtracted to get the distance from
  // the visible corner.
  Point screen{at.x - o.x, at.y - o.y};
  switch (pinch_->state()) {
    case GestureRecognizerState::Began:
      if (!v) return;
      stopAnimation();
      zooming_ = true;
      pinchStartScale_ = zoomScale_;
      pinchAnchor_ = {at.x / zoomScale_, at.y / zoomScale_};
      if (d) d->scrollViewWillBeginZooming(*this, v.get());
      [[fallthrough]];
    case GestureRecognizerState::Changed: {
      if (!zooming_ || !v) return;
      double raw = pinchStartScale_ * pinch_->scale();
      double scale = clampTo(raw, minimumZoomScale_, maximumZoomScale_);
      // Past a limit the view follows the fingers at half the rate (in scale).
      if (bouncesZoom_ && raw != scale) scale *= std::sqrt(raw / scale);
      applyZoom(scale, offsetKeeping(pinchAnchor_, screen, scale));
      break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      if (!zooming_) return;
      zooming_ = false;
      if (!v) return;
      double scale = clampTo(zoomScale_, minimumZoomScale_, maximumZoomScale_);
      Point target = clampedOffsetAtScale(offsetKeeping(pinchAnchor_, screen, scale), scale);
      // The zoomed view may be gone by the time the animation ends; the delegate then receives
      // null.
      std::weak_ptr<View> weakView = v;
      auto finish = [this, weakView, scale] {
        auto view = weakView.lock();
        if (auto d = delegate()) d->scrollViewDidEndZooming(*this, view.get(), scale);
      };
      if (scale != zoomScale_ || target != contentOffset())
        animateZoom(scale, target, finish);
      else
        finish();
      break;
    }
    default:
      break;
  }
}

// Plays a whole drag without a recognizer, in equal parts: 100 points in 5 steps moves 20 each
// time. Requiring at least one step avoids a division by zero.
void ScrollView::drag(Point translation, Point velocity, int steps) {
  if (!scrollEnabled_ || steps < 1) return;
  beginDrag();
  for (int i = 0; i < steps; ++i) moveDrag({translation.x / steps, translation.y / steps});
  endDrag(velocity);
}

}  // namespace kit
