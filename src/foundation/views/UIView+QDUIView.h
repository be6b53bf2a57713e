#pragma once

#include <memory>

#include "kit/core/Geometry.h"
#include "kit/views/View.h"

// Shorthand for a view's frame edges, centre, origin and size, its place on the screen and
// searches of the view tree. Each setter keeps the other frame values.

double left(const kit::View& view);
void setLeft(kit::View& view, double x);
double top(const kit::View& view);
void setTop(kit::View& view, double y);
double right(const kit::View& view);
void setRight(kit::View& view, double right);
double bottom(const kit::View& view);
void setBottom(kit::View& view, double bottom);
double centerX(const kit::View& view);
void setCenterX(kit::View& view, double x);
double centerY(const kit::View& view);
void setCenterY(kit::View& view, double y);
double width(const kit::View& view);
void setWidth(kit::View& view, double width);
double height(const kit::View& view);
void setHeight(kit::View& view, double height);
kit::Point origin(const kit::View& view);
void setOrigin(kit::View& view, kit::Point origin);
kit::Size size(const kit::View& view);
void setSize(kit::View& view, kit::Size size);

// The sums of `left` / `top` of the view and every ancestor.
double ttScreenX(const kit::View& view);
double ttScreenY(const kit::View& view);
// The same less the content offset of every scrolling view on the way, the view itself included.
double screenViewX(const kit::View& view);
double screenViewY(const kit::View& view);
kit::Rect screenFrame(const kit::View& view);

// Removes every subview, last first.
void removeAllSubviews(kit::View& view);

// This view when it is a T, else the first T depth first among its subviews (in their order).
template <class T>
std::shared_ptr<T> descendantOrSelfWithClass(const std::shared_ptr<kit::View>& view) {
  if (!view) return nullptr;
  if (auto match = std::dynamic_pointer_cast<T>(view)) return match;
  for (const auto& sub : view->subviews()) {
    if (auto match = descendantOrSelfWithClass<T>(sub)) return match;
  }
  return nullptr;
}

// This view when it is a T, else the nearest ancestor that is one.
template <class T>
std::shared_ptr<T> ancestorOrSelfWithClass(const std::shared_ptr<kit::View>& view) {
  for (auto v = view; v; v = v->superview()) {
    if (auto match = std::dynamic_pointer_cast<T>(v)) return match;
  }
  return nullptr;
}
