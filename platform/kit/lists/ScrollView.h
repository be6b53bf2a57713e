#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "kit/core/RunLoop.h"
#include "kit/views/View.h"

namespace kit {

class ScrollView;
class PanGestureRecognizer;
class PinchGestureRecognizer;

// The scroll view's delegate; every operation is optional. Velocities are in points per
// millisecond, as the platform gives them.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point* targetContentOffset) {
    (void)velocity, (void)targetContentOffset;
  }
  virtual void scrollViewDidEndDragging(ScrollView&, bool decelerate) { (void)decelerate; }
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
  virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
  virtual void scrollViewDidScrollToTop(ScrollView&) {}
  // Zooming: the view that zooms (none: no zooming), then the events of a pinch.
  virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
  virtual void scrollViewWillBeginZooming(ScrollView&, View* view) { (void)view; }
  virtual void scrollViewDidZoom(ScrollView&) {}
  virtual void scrollViewDidEndZooming(ScrollView&, View* view, double scale) { (void)view, (void)scale; }
};

// A view whose bounds origin is its content offset. Programmatic offsets are not clamped (as on
// the platform); drags are, when the view does not bounce, and a released drag settles inside
// the content (on a page boundary when paging). Animated scrolling and deceleration run on the
// clock in steps of 1/60 s, reporting scrollViewDidScroll at every step and at the end.
//
// Zooming: while the maximum zoom scale exceeds the minimum, a pinch scales the delegate's
// viewForZoomingInScrollView about the fingers' centre. The view's transform carries the scale,
// its frame starts at the content's origin and the content size is its bounds times the scale.
// Past the limits a pinch meets resistance and, released, springs back inside them on the clock
// (without bouncesZoom it stops at them); offsets are then brought inside the zoomed content.
// scrollViewDidZoom follows every change of the scale, scrollViewDidEndZooming the end of a pinch
// with the scale it settled on.
class ScrollView : public View {
 public:
  static constexpr double kAnimationDuration = 0.3;     // setContentOffset animated, scroll to top
  static constexpr double kPagingDuration = 0.3;        // settling on a page, bouncing back
  static constexpr double kDecelerationDuration = 0.5;  // a free deceleration
  static constexpr double kDecelerationRateNormal = 0.998;
  static constexpr double kDecelerationRateFast = 0.99;
  // Past this speed (points per millisecond) a released paging drag goes on to the next page.
  static constexpr double kPagingFlickVelocity = 0.3;
  static constexpr double kZoomDuration = 0.3;  // animated zooms, springing back to the limits

  ScrollView();
  ~ScrollView() override;

  void initWithFrame(const Rect& frame) override;

  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  void setContentOffset(Point offset, bool animated);
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  EdgeInsets contentInset() const { return contentInset_; }
  // A view resting at its top (or left) edge, the offset at minus the inset there, stays at that
  // edge of the new inset; any other offset is kept.
  void setContentInset(EdgeInsets inset);
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets i) { indicatorInsets_ = i; }

  bool isPagingEnabled() const { return paging_; }
  void setPagingEnabled(bool p) { paging_ = p; }
  bool bounces() const { return bounces_; }
  void setBounces(bool b) { bounces_ = b; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
  bool isDirectionalLockEnabled() const { return directionalLock_; }
  void setDirectionalLockEnabled(bool d) { directionalLock_ = d; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool s) { scrollsToTop_ = s; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool e);
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double r) { decelerationRate_ = r; }
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool d) { delaysContentTouches_ = d; }
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool c) { canCancelContentTouches_ = c; }
  int keyboardDismissMode() const { return keyboardDismissMode_; }
  void setKeyboardDismissMode(int m) { keyboardDismissMode_ = m; }

  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double s);
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double s);
  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double scale) { setZoomScale(scale, false); }
  // The scale, inside the limits, keeping the point at the middle of the visible area.
  void setZoomScale(double scale, bool animated);
  // Zooms so that the rectangle (in the zooming view's coordinates) fills the visible area as far
  // as the limits allow, centred on it, inside the content.
  void zoomToRect(const Rect& rect, bool animated);
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool b) { bouncesZoom_ = b; }
  // A pinch is changing the scale.
  bool isZooming() const { return zooming_; }
  const std::shared_ptr<PinchGestureRecognizer>& pinchGestureRecognizer() const { return pinch_; }

  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }

  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }

  // Watchers of the offset besides the delegate (a list's refresh controls): called after every
  // change of the offset, before the delegate hears of it, in the order they were added. The
  // owner only names an observer for its removal.
  using OffsetObserver = std::function<void(ScrollView&)>;
  void addContentOffsetObserver(const void* owner, OffsetObserver observer);
  void removeContentOffsetObserver(const void* owner);

  // The drag begins unless it runs mostly along an axis this view does not scroll while an
  // ancestor scroll view does: the nearest such ancestor takes it (a vertical list on a page of a
  // horizontal pager leaves sideways drags to the pager).
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

  // Whether a drag that starts on a content view cancels its touches: yes, except on controls.
  virtual bool touchesShouldCancelInContentView(View* view);

  // Scrolls as little as needed to show the rectangle (content coordinates), inside the content.
  void scrollRectToVisible(const Rect& rect, bool animated);

  // The drag recogniser (a real pan on the view: drags injected with kit::input scroll it).
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

  // A finger dragging the content by `translation` (content moves with the finger: the offset
  // changes by minus the translation) in `steps` moves, then lifting with `velocity` in points
  // per second (the finger's); the delegate hears the drag. Nothing happens when scrolling is off.
  // A desktop host scrolls with the mouse wheel through it.
  void drag(Point translation, Point velocity = {}, int steps = 10);
  void dragForTests(Point translation, Point velocity = {}, int steps = 10) { drag(translation, velocity, steps); }
  // A tap on the status bar.
  bool scrollToTopForTests();

  // The offsets a drag settles between.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;

 protected:
  // Called after every change of the offset, before the delegate hears of it (lists update
  // their visible cells here).
  virtual void contentOffsetDidChange() {}
  void boundsSizeDidChange(const Size& old) override;
  // Offered every event of the drag recogniser first: true takes it from scrolling (a list's
  // swipe on a row). A drag not taken when it begins scrolls to its end.
  virtual bool consumesPan(PanGestureRecognizer& pan) { return (void)pan, false; }

 private:
  void applyOffset(Point offset);
  void stopAnimation();
  void animateOffset(Point to, double duration, std::function<void()> done);
  void animationStep();
  void beginDrag();
  void moveDrag(Point translationDelta);
  void endDrag(Point velocityPerSecond);
  Point settleTarget(Point velocityPerMs) const;
  bool scrollsHorizontally() const;
  bool scrollsVertically() const;
  void handlePan();
  void handlePinch();
  std::shared_ptr<View> zoomingView();
  // Scales the zooming view and sets the offset (not clamped), then tells the delegate.
  void applyZoom(double scale, Point offset);
  void animateZoom(double scale, Point offset, std::function<void()> done);
  // The offset inside the content that a zooming view would have at the scale.
  Point clampedOffsetAtScale(Point offset, double scale);
  // The offset that puts `point` of the zooming view (its own coordinates) under `screen` (a
  // point of this view's frame, relative to its top left) at the scale.
  Point offsetKeeping(Point point, Point screen, double scale);

  Size contentSize_;
  EdgeInsets contentInset_, indicatorInsets_;
  bool paging_ = false, bounces_ = true;
  bool alwaysBounceVertical_ = false, alwaysBounceHorizontal_ = false;
  bool showsHorizontal_ = true, showsVertical_ = true;
  bool directionalLock_ = false, scrollsToTop_ = true, scrollEnabled_ = true;
  double decelerationRate_ = kDecelerationRateNormal;
  bool delaysContentTouches_ = true, canCancelContentTouches_ = true;
  int keyboardDismissMode_ = 0;
  bool tracking_ = false, dragging_ = false, decelerating_ = false;
  int lockedAxis_ = 0;  // 0 none, 1 horizontal, 2 vertical
  Point lastPanTranslation_;
  std::weak_ptr<ScrollViewDelegate> delegate_;
  std::vector<std::pair<const void*, OffsetObserver>> offsetObservers_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<PinchGestureRecognizer> pinch_;
  double minimumZoomScale_ = 1, maximumZoomScale_ = 1, zoomScale_ = 1;
  bool bouncesZoom_ = true, zooming_ = false;
  double pinchStartScale_ = 1;
  Point pinchAnchor_;  // the zooming view's point under the fingers

  struct Animation {
    Point from, to;
    bool zooms = false;
    double fromScale = 1, toScale = 1;
    double start = 0, duration = 0;
    std::function<void()> done;
    RunLoop::TaskId step = 0;
  };
  std::unique_ptr<Animation> animation_;
};

}  // namespace kit
