/*
 * Shows and hides a spinner and hands its rotation to the layer as one keyed animation. Starting
 * and stopping share a single flag, so a repeated call changes nothing, and visibility follows
 * that flag together with the hide-when-stopped setting.
 */
#include "kit/controls/ActivityIndicatorView.h"

#include "kit/views/Animation.h"

namespace kit {

ActivityIndicatorView::ActivityIndicatorView() {
  setUserInteractionEnabled(false);
  setHidden(true);
}

void ActivityIndicatorView::initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style) {
  // The style has to be set before the frame, because sizeThatFits reads it: WhiteLarge gives 37 ×
  // 37 at the origin, the others 20 × 20.
  style_ = style;
  initWithFrame({{0, 0}, sizeThatFits({})});
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s) {
  style_ = s;
  setNeedsDisplay();
}

Color ActivityIndicatorView::color() const {
  if (color_) return *color_;
  return style_ == ActivityIndicatorViewStyle::Gray ? Color::grayColor() : Color::whiteColor();
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
  hidesWhenStopped_ = h;
  if (!animating_) setHidden(h);
}

void ActivityIndicatorView::startAnimating() {
  if (animating_) return;
  animating_ = true;
  setHidden(false);
  // A full turn per second, for ever (drawn by the renderer).
  auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setFromValue(0.0);
  spin->setToValue(6.283185307179586);
  spin->setDuration(1);
  spin->setRepeatCount(std::numeric_limits<float>::infinity());
  layer()->addAnimation(spin, "spin");
}

void ActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  // The key must match the one used in startAnimating, or the endless spin would stay on the
  // layer.
  layer()->removeAnimationForKey("spin");
  if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
  return style_ == ActivityIndicatorViewStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

}  // namespace kit
