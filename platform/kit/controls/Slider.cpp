/*
 * Maps a value in a range to a thumb position and back, draws the track and thumb from it, and
 * follows a touch. Changes to the value pass through setValue, which clamps it and asks for a
 * redraw. Tracking turns touch points into values and sends value changed either at each change or
 * once at the end, depending on continuous_.
 */
#include "kit/controls/Slider.h"

#include <algorithm>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/views/Touch.h"

namespace kit {

void Slider::setValue(double v, bool) {
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires.
  value_ = std::clamp(v, min_, std::max(min_, max_));
  setNeedsDisplay();
}

void Slider::setMinimumValue(double m) {
  min_ = m;
  // A minimum above the maximum pulls the maximum along: with a range of 0 to 1, a minimum of 5
  // makes both 5, and the value follows.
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
  // An empty range puts the thumb at the left end and avoids dividing by zero. In a range of 0 to
  // 4, the value 1 gives 0.25 of the free width.
  double f = span > 0 ? (std::clamp(v, min_, max_) - min_) / span : 0;
  double x = b.x() + f * std::max(0.0, b.width() - kThumbSize);
  return {x, b.y() + (b.height() - kThumbSize) / 2, kThumbSize, kThumbSize};
}

double Slider::valueAtPoint(Point p) const {
  Rect b = bounds();
  double track = b.width() - kThumbSize;
  if (track <= 0) return min_;
  // The inverse of thumbRectForValue: taking off half the thumb puts its centre, not its left
  // edge, under the finger.
  double f = std::clamp((p.x - b.x() - kThumbSize / 2) / track, 0.0, 1.0);
  return min_ + f * (max_ - min_);
}

void Slider::drawRect(const Rect&) {
  auto* gc = GraphicsContext::current();
  if (!gc) return;
  const Rect b = bounds();
  const Rect thumb = thumbRectForValue(value_);
  const double split = thumb.midX();
  const double y = b.y() + (b.height() - kTrackHeight) / 2;
  const unsigned state = ControlStateNormal;
  const auto track = [&](const std::map<unsigned, ImagePtr>& images, const std::optional<Color>& tint, uint32_t colour,
                         Rect part) {
    if (part.width() <= 0) return;
    auto image = images.find(state);
    // An image is stretched to the part's width but keeps its own height; a null entry falls
    // through to the coloured track.
    if (image != images.end() && image->second) {
      gc->drawImage(*image->second, {part.x(), b.y() + (b.height() - image->second->size().height) / 2, part.width(),
                                     image->second->size().height});
      return;
    }
    gc->setFillColor(tint.value_or(Color::hex(colour)));
    gc->fillPath(Path::roundedRect(part, kTrackHeight / 2));
  };
  track(minTrack_, minTint_, kMinimumTrackColour, {b.x(), y, split - b.x(), kTrackHeight});
  track(maxTrack_, maxTint_, kMaximumTrackColour, {split, y, b.maxX() - split, kTrackHeight});
  if (auto image = thumbImageForState(state)) {
    const Size s = image->size();
    gc->drawImage(*image, {thumb.midX() - s.width / 2, thumb.midY() - s.height / 2, s.width, s.height});
    return;
  }
  // The disc keeps within the bounds, which clip what is drawn, with room for its shadow.
  const double side = std::max(0.0, std::min(kThumbSize - 3, b.height() - 3));
  // The save and restore confine the shadow to the disc.
  gc->save();
  gc->setShadow({0, 1}, 1.5, Color{0, 0, 0, 0.35});
  gc->setFillColor(thumbTint_.value_or(Color::whiteColor()));
  gc->fillEllipse({thumb.midX() - side / 2, thumb.midY() - side / 2, side, side});
  gc->restore();
}

Size Slider::sizeThatFits(Size size) const {
  return {size.width, kThumbSize};
}

bool Slider::beginTrackingWithTouch(Touch& touch, const Event*) {
  moved_ = false;
  // A press anywhere moves the thumb there at once, without first having to land on it.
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
  // A slider that is not continuous reports once, here, and only if the touch changed the value.
  if (moved_ && !continuous_) sendActionsForControlEvents(ControlEventValueChanged);
  moved_ = false;
}

}  // namespace kit
