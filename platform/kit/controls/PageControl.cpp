/*
 * Keeps a page number within range, lays out the row of dots and turns taps into page steps. The
 * current page and the displayed page are held apart: the setters bring them together, while a tap
 * with deferral on moves just the current one until updateCurrentPageDisplay is called.
 */
#include "kit/controls/PageControl.h"

#include <algorithm>

#include "kit/views/Touch.h"

namespace kit {

void PageControl::setNumberOfPages(long n) {
  pages_ = std::max(0L, n);
  // Going from five pages to three moves page 4 to page 2; with no pages the range is 0 to 0.
  current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
  displayed_ = current_;
  setNeedsDisplay();
}

void PageControl::setCurrentPage(long p) {
  current_ = std::clamp(p, 0L, std::max(0L, pages_ - 1));
  displayed_ = current_;
  setNeedsDisplay();
}

void PageControl::updateCurrentPageDisplay() {
  displayed_ = current_;
  setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(long pages) const {
  if (pages <= 0) return {0, kHeight};
  double dot = dotImage_ ? dotImage_->size().width : kDotSize;
  // Three default dots take 3 * 7 + 2 * 9 = 39.
  return {pages * dot + (pages - 1) * kDotSpacing, kHeight};
}

Rect PageControl::dotRectForPage(long page) const {
  Rect b = bounds();
  const ImagePtr& img = page == displayed_ && currentDotImage_ ? currentDotImage_ : dotImage_;
  Size dot = img ? img->size() : Size{kDotSize, kDotSize};
  double rowWidth = sizeForNumberOfPages(pages_).width;
  // The step ignores the current dot's own picture, so a larger one does not push its neighbours
  // along.
  double step = (dotImage_ ? dotImage_->size().width : kDotSize) + kDotSpacing;
  double x = b.x() + (b.width() - rowWidth) / 2 + page * step;
  return {x, b.y() + (b.height() - dot.height) / 2, dot.width, dot.height};
}

void PageControl::touchesEnded(const TouchList& touches, const Event* event) {
  // Holds the control alive, since the actions sent below may release its last other owner.
  auto keep = self<PageControl>();
  bool inside = !touches.empty() && pointInside(touches.front()->locationInView(this), event);
  Point p = touches.empty() ? Point{} : touches.front()->locationInView(this);
  Control::touchesEnded(touches, event);
  if (!inside || !isEnabled() || !showsDots()) return;
  long next = p.x < bounds().midX() ? current_ - 1 : current_ + 1;
  if (next < 0 || next >= pages_) return;
  current_ = next;
  if (!defers_) displayed_ = current_;
  setNeedsDisplay();
  sendActionsForControlEvents(ControlEventValueChanged);
}

}  // namespace kit
