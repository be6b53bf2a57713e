#pragma once

#include <vector>

#include "kit/core/Geometry.h"

namespace kit {

// A path of straight and curved segments, in a view's or canvas's coordinates (y grows
// downward). Arcs and quadratic curves are kept as cubic curves.
class Path {
 public:
  struct Element {
    enum class Kind { Move, Line, Curve, Close } kind;
    Point points[3];  // Move/Line: [0]; Curve: control 1, control 2, end
  };

  static Path rect(const Rect& r);
  static Path roundedRect(const Rect& r, double cornerRadius);
  static Path ellipse(const Rect& r);

  void moveTo(Point p);
  void addLineTo(Point p);
  void addQuadCurveTo(Point control, Point end);
  void addCurveTo(Point control1, Point control2, Point end);
  // An arc of a circle; `clockwise` as it looks on screen (angles growing, y downward). A line
  // joins the current point to the arc's start.
  void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
  // The arc of `radius` tangent to the lines (current point → p1) and (p1 → p2), joined to the
  // current point by a line; a line to p1 when the three points are in line or the radius is 0.
  void addArcToPoint(Point p1, Point p2, double radius);
  void closeSubpath();
  void addRect(const Rect& r);
  void addRoundedRect(const Rect& r, double cornerRadius);
  void addEllipse(const Rect& r);
  void addPath(const Path& other);

  bool isEmpty() const { return elements_.empty(); }
  const std::vector<Element>& elements() const { return elements_; }
  Point currentPoint() const { return current_; }
  // The smallest rectangle holding every point, control points included.
  Rect boundingBox() const;
  Path transformed(const AffineTransform& t) const;

  bool usesEvenOddFillRule = false;

 private:
  std::vector<Element> elements_;
  Point current_, start_;
};

}  // namespace kit
