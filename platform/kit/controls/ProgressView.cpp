/*
 * Keeps a progress fraction clamped to 0 to 1 and scales the bounds' width by it, redrawing each
 * time it is set.
 */
#include "kit/controls/ProgressView.h"

#include <algorithm>

namespace kit {

void ProgressView::initWithProgressViewStyle(ProgressViewStyle style) {
  style_ = style;
  initWithFrame({0, 0, 0, 2});
}

void ProgressView::setProgress(double p, bool) {
  progress_ = std::clamp(p, 0.0, 1.0);
  setNeedsDisplay();
}

Rect ProgressView::progressRect() const {
  Rect b = bounds();
  return {b.origin, {b.width() * progress_, b.height()}};
}

}  // namespace kit
