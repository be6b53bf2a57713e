#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/core/Value.h"
#include "kit/graphics/Color.h"
#include "kit/views/Layer.h"
#include "kit/views/Responder.h"

namespace kit {

class Window;
class GestureRecognizer;
class ViewController;

enum class ContentMode {
  ScaleToFill = 0,
  ScaleAspectFit = 1,
  ScaleAspectFill = 2,
  Redraw = 3,
  Center = 4,
  Top = 5,
  Bottom = 6,
  Left = 7,
  Right = 8,
  TopLeft = 9,
  TopRight = 10,
  BottomLeft = 11,
  BottomRight = 12,
};

// Autoresizing mask bits, numbered as the platform's.
enum AutoresizingMask : unsigned {
  AutoresizingNone = 0,
  AutoresizingFlexibleLeftMargin = 1 << 0,
  AutoresizingFlexibleWidth = 1 << 1,
  AutoresizingFlexibleRightMargin = 1 << 2,
  AutoresizingFlexibleTopMargin = 1 << 3,
  AutoresizingFlexibleHeight = 1 << 4,
  AutoresizingFlexibleBottomMargin = 1 << 5,
};

// Options of block animations, numbered as the platform's bits.
enum ViewAnimationOptions : unsigned {
  ViewAnimationOptionLayoutSubviews = 1 << 0,
  ViewAnimationOptionAllowUserInteraction = 1 << 1,
  ViewAnimationOptionBeginFromCurrentState = 1 << 2,
  ViewAnimationOptionRepeat = 1 << 3,
  ViewAnimationOptionAutoreverse = 1 << 4,
  ViewAnimationOptionCurveEaseInOut = 0 << 16,
  ViewAnimationOptionCurveEaseIn = 1 << 16,
  ViewAnimationOptionCurveEaseOut = 2 << 16,
  ViewAnimationOptionCurveLinear = 3 << 16,
  ViewAnimationOptionTransitionNone = 0 << 20,
  ViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
  ViewAnimationOptionTransitionFlipFromRight = 2 << 20,
  ViewAnimationOptionTransitionCurlUp = 3 << 20,
  ViewAnimationOptionTransitionCurlDown = 4 << 20,
  ViewAnimationOptionTransitionCrossDissolve = 5 << 20,
  ViewAnimationOptionTransitionFlipFromTop = 6 << 20,
  ViewAnimationOptionTransitionFlipFromBottom = 7 << 20,
};

// A rectangle of the retained view tree. Geometry lives in the backing layer; subviews are owned
// and kept back to front; the superview is a weak back-reference. Headless: every property is a
// value a test can read back, looks are stored for the renderer.
class View : public Responder {
 public:
  // The action of a delayed call that takes off a view shown for a time (a tip, a toast): a
  // host that moves the clock on while something animates stops before it, so that the view is
  // seen for its whole time.
  static constexpr const char* kTimedHideAction = "timedHide";

  View() = default;
  ~View() override;

  // Second phase of creation.
  virtual void initWithFrame(const Rect& frame);

  // The backing layer (made on first use by makeLayer()).
  const std::shared_ptr<Layer>& layer() const;

  // Geometry.
  virtual Rect frame() const { return layer()->frame(); }
  virtual void setFrame(const Rect& frame);
  virtual Rect bounds() const { return layer()->bounds(); }
  virtual void setBounds(const Rect& bounds);
  Point center() const { return layer()->position(); }
  void setCenter(Point c) { layer()->setPosition(c); }
  AffineTransform transform() const { return layer()->affineTransform(); }
  void setTransform(const AffineTransform& t) { layer()->setAffineTransform(t); }

  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }

  // Appearance.
  std::optional<Color> backgroundColor() const { return layer()->backgroundColor(); }
  virtual void setBackgroundColor(std::optional<Color> c) { layer()->setBackgroundColor(c); }
  double alpha() const { return layer()->opacity(); }
  void setAlpha(double a) { layer()->setOpacity(a); }
  bool isHidden() const { return layer()->isHidden(); }
  virtual void setHidden(bool h) { layer()->setHidden(h); }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool o) { opaque_ = o; }
  bool clipsToBounds() const { return layer()->masksToBounds(); }
  void setClipsToBounds(bool c) { layer()->setMasksToBounds(c); }
  ContentMode contentMode() const { return contentMode_; }
  virtual void setContentMode(ContentMode m) { contentMode_ = m; }
  double contentScaleFactor() const;
  void setContentScaleFactor(double s) { contentScaleFactor_ = s; }
  // The tint colour: this view's own, else the nearest ancestor's, else the platform's blue.
  Color tintColor() const;
  void setTintColor(std::optional<Color> c) { tintColor_ = c; }

  // Interaction.
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool e) { exclusiveTouch_ = e; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool e) { multipleTouchEnabled_ = e; }

  // What a screen reader says of the view: the stored label, else the view's own default (a
  // label's text, a button's title; nothing for a plain view).
  std::string accessibilityLabel() const {
    return accessibilityLabel_ ? *accessibilityLabel_ : defaultAccessibilityLabel();
  }
  void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }

  // Tags.
  long tag() const { return tag_; }
  void setTag(long t) { tag_ = t; }
  // This view or the first descendant, depth first, with the tag.
  std::shared_ptr<View> viewWithTag(long tag);

  // The hierarchy.
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // The window the view is in (itself for a window), or null.
  std::shared_ptr<Window> window() const;
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, size_t index);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void sendSubviewToBack(const std::shared_ptr<View>& view);
  void exchangeSubviews(size_t index1, size_t index2);
  void removeFromSuperview();
  bool isDescendantOfView(const View* view) const;

  // Hierarchy callbacks, called as the platform calls them.
  virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window* newWindow) { (void)newWindow; }
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* subview) { (void)subview; }
  virtual void willRemoveSubview(View* subview) { (void)subview; }

  // Layout.
  virtual void layoutSubviews() {}
  // Marks the view for layout; the main loop lays out marked views in windows on its next turn.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out this view now if it is marked, then its subviews that are marked.
  void layoutIfNeeded();
  virtual Size sizeThatFits(Size size) const;
  virtual void sizeToFit();

  // Drawing: the renderer calls drawRect with its canvas current.
  virtual void drawRect(const Rect& rect) { (void)rect; }
  // True when the class draws its own content in drawRect.
  virtual bool drawsContent() const { return false; }
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const Rect& rect) { (void)rect, setNeedsDisplay(); }
  bool needsDisplay() const { return layer()->needsDisplay(); }

  // Coordinates: a null view means the window (screen) space.
  Point convertPoint(Point p, const View* to) const;
  Point convertPointFrom(Point p, const View* from) const;
  Rect convertRect(const Rect& r, const View* to) const;
  Rect convertRectFrom(const Rect& r, const View* from) const;

  // Hit testing: the deepest visible, interactive descendant that contains the point (in this
  // view's bounds space); hidden views, alpha below 0.01, disabled interaction and points outside
  // a clipping view's bounds are skipped.
  virtual std::shared_ptr<View> hitTest(Point p, const Event* event);
  virtual bool pointInside(Point p, const Event* event) const;

  // The responder chain: a view answers its owning view controller, else its superview.
  std::shared_ptr<Responder> nextResponder() const override;
  // The view controller whose view this is (set by the controller; weak).
  std::shared_ptr<Responder> viewDelegate() const { return viewDelegate_.lock(); }
  void setViewDelegate(std::weak_ptr<Responder> controller) { viewDelegate_ = std::move(controller); }
  // Resigns the first responder when it is this view or in its subtree; true when none is left.
  bool endEditing(bool force);

  // Whether a recogniser of an ancestor may take a touch that hit this view (a control keeps
  // its own single taps).
  virtual bool allowsGestureRecognizerOfAncestor(const GestureRecognizer& recognizer) const {
    (void)recognizer;
    return true;
  }
  // Asked before a recogniser attached to this view begins (after its own requirements, before
  // its delegate): false makes it fail.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    (void)recognizer;
    return true;
  }
  // Gesture recognisers, in the order added.
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }

  // Block animations. The model values change at once (a test reads the end state right away);
  // the changed properties animate on the layer under their key paths, and the completion runs
  // when the clock passes delay + duration, with finished true, or as soon as a newer animation
  // of one of its properties replaces it, with finished false. Nothing to animate: the
  // completion runs on the next turn of the loop.
  using Completion = std::function<void(bool finished)>;
  static void animateWithDuration(double duration, const std::function<void()>& animations,
                                  Completion completion = nullptr);
  static void animateWithDuration(double duration, double delay, unsigned options,
                                  const std::function<void()>& animations, Completion completion);
  // The changes follow a damped spring of the ratio and initial velocity (the distance per
  // second) instead of the curve options, settling at the end of the duration.
  static void animateWithDuration(double duration, double delay, double dampingRatio, double velocity, unsigned options,
                                  const std::function<void()>& animations, Completion completion);
  static void transitionWithView(const std::shared_ptr<View>& view, double duration, unsigned options,
                                 const std::function<void()>& animations, Completion completion);
  // Replaces `from` by `to` in from's superview (or only hides/shows them with the show-hide option).
  static void transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                                 unsigned options, Completion completion);
  static void setAnimationsEnabled(bool enabled);
  static bool areAnimationsEnabled();
  static void performWithoutAnimation(const std::function<void()>& actions);

  // Key-value access ("frame", "center.x", "alpha", "transform", "backgroundColor",
  // "layer.cornerRadius" …); none / false for an unknown path or a value of the wrong kind.
  virtual Value valueForKeyPath(const std::string& path) const;
  virtual bool setValueForKeyPath(const Value& v, const std::string& path);

 protected:
  // The layer class of this view (override for shape-layer-backed views).
  virtual std::shared_ptr<Layer> makeLayer() const { return make<Layer>(); }
  virtual std::string defaultAccessibilityLabel() const { return {}; }
  // Called when the bounds size changes (after autoresizing the subviews).
  virtual void boundsSizeDidChange(const Size& old) { (void)old; }

 private:
  friend class Layer;
  static void recordAnimatableChange(Layer& layer, const char* key, const Value& oldValue);
  void insertSubviewAt(const std::shared_ptr<View>& view, size_t index);
  void layerBoundsChanged(const Rect& oldBounds);
  void resizeSubviews(const Size& oldSize);
  void autoresize(const Size& oldSuperSize, const Size& newSuperSize);
  void notifyWillMoveToWindow(Window* w);
  void notifyDidMoveToWindow();
  std::shared_ptr<View> hitTestDescend(Point p, const Event* event);

  mutable std::shared_ptr<Layer> layer_;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::weak_ptr<Responder> viewDelegate_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
  unsigned autoresizingMask_ = AutoresizingNone;
  bool autoresizesSubviews_ = true;
  bool opaque_ = true;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  std::optional<double> contentScaleFactor_;
  std::optional<Color> tintColor_;
  bool userInteractionEnabled_ = true;
  bool exclusiveTouch_ = false;
  bool multipleTouchEnabled_ = false;
  long tag_ = 0;
  std::optional<std::string> accessibilityLabel_;
  bool needsLayout_ = false;
};

}  // namespace kit
