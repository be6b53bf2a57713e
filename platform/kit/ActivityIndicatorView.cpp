/*
 * Keeps a spinner's style, colour and running flag, and draws it as twelve spokes. Starting and
 * stopping only set the flag, adjust the hidden state and ask for a redraw. The drawing reads no
 * animation state, so the same bounds and colour give the same picture. Both initialisers leave
 * the view hidden with no background.
 */
#include "kit/ActivityIndicatorView.h"

#include <cmath>
#include <numbers>

#include "kit/GraphicsContext.h"

namespace kit {

void ActivityIndicatorView::initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style) {
  style_ = style;
  double side = style == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
  View::initWithFrame({0, 0, side, side});
  setBackgroundColor(std::nullopt);
  setHidden(true);
}

void ActivityIndicatorView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(std::nullopt);
  setHidden(true);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
  style_ = style;
  setNeedsDisplay();
}

Color ActivityIndicatorView::color() const {
  if (color_) return *color_;
  return style_ == ActivityIndicatorViewStyle::Gray ? Color::grayColor() : Color::whiteColor();
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
  hidesWhenStopped_ = h;
  // A running spinner stays visible; a stopped one follows the new setting at once, so false shows
  // it standing still.
  if (!animating_) setHidden(h);
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
  setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
  setNeedsDisplay();
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
  double side = style_ == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
  return {side, side};
}

void ActivityIndicatorView::drawRect(const Rect&) {
  auto* canvas = GraphicsContext::current();
  if (!canvas) return;
  Rect b = bounds();
  double r = std::min(b.width(), b.height()) / 2;
  if (r <= 0) return;
  Point c = b.center();
  Color base = color();
  canvas->save();
  // For a 20 point square r is 10: strokes are 2 points wide and run from 5 to 9 points off the
  // centre.
  canvas->setLineWidth(std::max(1.0, r / 5));
  canvas->setLineCap(LineCap::Round);
  for (int i = 0; i < 12; ++i) {
    double angle = i * std::numbers::pi / 6;
    Path spoke;
    spoke.moveTo({c.x + std::cos(angle) * r * 0.5, c.y + std::sin(angle) * r * 0.5});
    spoke.addLineTo({c.x + std::cos(angle) * r * 0.9, c.y + std::sin(angle) * r * 0.9});
    // Opacity climbs from a quarter of the colour's own alpha at spoke 0 to all of it at spoke 11.
    canvas->setStrokeColor(base.withAlpha(base.alpha * (0.25 + 0.75 * i / 11.0)));
    canvas->strokePath(spoke);
  }
  canvas->restore();
}

}  // namespace kit
