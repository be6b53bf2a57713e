#include "kit/controls/Slider.h"

#include <algorithm>

#include "kit/views/Touch.h"

namespace kit {

void Slider::setValue(double v, bool) {
  value_ = std::clamp(v, min_, std::max(min_, max_));
  setNeedsDisplay();
}

void Slider::setMinimumValue(double m) {
  min_ = m;
  if (max_ < min_) max_ = min_;
  setValue(value_);
}

void Slider::setMaximumValue(double m) {
  max_ = m;
  if (min_ > max_) min_ = max_;
  setValue(value_);
}

void Slider::setThumbImage(ImagePtr image, unsigned state) {
  thumbs_[state] = std::move(image);
}

ImagePtr Slider::thumbImageForState(unsigned state) const {
  auto it = thumbs_.find(state);
  if (it == thumbs_.end()) it = thumbs_.find(ControlStateNormal);
  return it == thumbs_.end() ? nullptr : it->second;
}

Rect Slider::thumbRectForValue(double v) const {
  Rect b = bounds();
  double span = max_ - min_;
  double f = span > 0 ? (std::clamp(v, min_, max_) - min_) / span : 0;
  double x = b.x() + f * std::max(0.0, b.width() - kThumbSize);
  return {x, b.y() + (b.height() - kThumbSize) / 2, kThumbSize, kThumbSize};
}

double Slider::valueAtPoint(Point p) const {
  Rect b = bounds();
  double track = b.width() - kThumbSize;
  if (track <= 0) return min_;
  double f = std::clamp((p.x - b.x() - kThumbSize / 2) / track, 0.0, 1.0);
  return min_ + f * (max_ - min_);
}

Size Slider::sizeThatFits(Size size) const {
  return {size.width, kThumbSize};
}

bool Slider::beginTrackingWithTouch(Touch& touch, const Event*) {
  moved_ = false;
  double v = valueAtPoint(touch.locationInView(this));
  if (v != value_) {
    setValue(v);
    moved_ = true;
    if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
  }
  return true;
}

bool Slider::continueTrackingWithTouch(Touch& touch, const Event*) {
  double v = valueAtPoint(touch.locationInView(this));
  if (v != value_) {
    setValue(v);
    moved_ = true;
    if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
  }
  return true;
}

void Slider::endTrackingWithTouch(Touch*, const Event*) {
  if (moved_ && !continuous_) sendActionsForControlEvents(ControlEventValueChanged);
  moved_ = false;
}

}  // namespace kit
