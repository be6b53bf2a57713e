/*
 * Reads and changes a view's geometry by single edges, sizes and centres. The edge and size
 * setters read the current frame, replace one part and write the whole frame back through
 * setFrame, while the centre setters go through the view's centre. The screen functions add up
 * positions along the superview chain.
 */
#include "foundation/views/UIView+QDUIView.h"

#include "kit/lists/ScrollView.h"

namespace {
void setFrame(kit::View& view, kit::Point origin, kit::Size size) {
  view.setFrame(kit::Rect{origin, size});
}

// Starts with the view itself and ends after the topmost ancestor, whose own origin is therefore
// part of the sum.
template <class Step>
double sumUp(const kit::View& view, Step step) {
  double total = 0;
  for (const kit::View* v = &view; v; v = v->superview().get()) total += step(*v);
  return total;
}
}  // namespace

double left(const kit::View& view) {
  return view.frame().x();
}
void setLeft(kit::View& view, double x) {
  setFrame(view, {x, top(view)}, size(view));
}
double top(const kit::View& view) {
  return view.frame().y();
}
void setTop(kit::View& view, double y) {
  setFrame(view, {left(view), y}, size(view));
}
double right(const kit::View& view) {
  return left(view) + width(view);
}
// Moves the view without resizing it: with a width of 50, a right edge of 200 puts the left at
// 150.
void setRight(kit::View& view, double r) {
  setLeft(view, r - width(view));
}
double bottom(const kit::View& view) {
  return top(view) + height(view);
}
void setBottom(kit::View& view, double b) {
  setTop(view, b - height(view));
}
double centerX(const kit::View& view) {
  return view.center().x;
}
void setCenterX(kit::View& view, double x) {
  view.setCenter({x, view.center().y});
}
double centerY(const kit::View& view) {
  return view.center().y;
}
void setCenterY(kit::View& view, double y) {
  view.setCenter({view.center().x, y});
}
double width(const kit::View& view) {
  return view.frame().width();
}
// The origin stays, so the right edge moves.
void setWidth(kit::View& view, double w) {
  setFrame(view, origin(view), {w, height(view)});
}
double height(const kit::View& view) {
  return view.frame().height();
}
void setHeight(kit::View& view, double h) {
  setFrame(view, origin(view), {width(view), h});
}
kit::Point origin(const kit::View& view) {
  return view.frame().origin;
}
void setOrigin(kit::View& view, kit::Point o) {
  setFrame(view, o, size(view));
}
kit::Size size(const kit::View& view) {
  return view.frame().size;
}
void setSize(kit::View& view, kit::Size s) {
  setFrame(view, origin(view), s);
}

// Ignores scrolling; screenViewX takes it into account.
double ttScreenX(const kit::View& view) {
  return sumUp(view, [](const kit::View& v) { return left(v); });
}
double ttScreenY(const kit::View& view) {
  return sumUp(view, [](const kit::View& v) { return top(v); });
}

// Subtracts the offset of each scroll view met on the way: a view at 50 inside a scroll view at
// 10, scrolled by 30, gives 50 + 10 - 30 = 30.
double screenViewX(const kit::View& view) {
  return sumUp(view, [](const kit::View& v) {
    auto* scroll = dynamic_cast<const kit::ScrollView*>(&v);
    return left(v) - (scroll ? scroll->contentOffset().x : 0);
  });
}

double screenViewY(const kit::View& view) {
  return sumUp(view, [](const kit::View& v) {
    auto* scroll = dynamic_cast<const kit::ScrollView*>(&v);
    return top(v) - (scroll ? scroll->contentOffset().y : 0);
  });
}

kit::Rect screenFrame(const kit::View& view) {
  return {screenViewX(view), screenViewY(view), width(view), height(view)};
}

// Asks for the list afresh on each pass, because every removal changes it.
void removeAllSubviews(kit::View& view) {
  while (!view.subviews().empty()) view.subviews().back()->removeFromSuperview();
}
