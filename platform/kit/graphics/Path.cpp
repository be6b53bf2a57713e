/*
 * Builds a path as a flat list of move, line, curve and close elements, and keeps the pen position
 * and the current subpath's start beside it. The shape builders and static constructors come down
 * to moveTo, addLineTo, addCurveTo and closeSubpath, which append to the list and move the pen.
 * Circles, ellipses and quadratic curves become cubics on the way in, so a reader of the elements
 * meets one kind of curve. Order matters: each segment starts where the one before left the pen.
 */
#include "kit/graphics/Path.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {
constexpr double kKappa = 0.5522847498307936;  // 4/3 (√2 − 1): a quarter circle as one cubic
}

Path Path::rect(const Rect& r) {
  Path p;
  p.addRect(r);
  return p;
}

Path Path::roundedRect(const Rect& r, double cornerRadius) {
  Path p;
  p.addRoundedRect(r, cornerRadius);
  return p;
}

Path Path::ellipse(const Rect& r) {
  Path p;
  p.addEllipse(r);
  return p;
}

void Path::moveTo(Point p) {
  elements_.push_back({Element::Kind::Move, {p}});
  current_ = start_ = p;
}

void Path::addLineTo(Point p) {
  // With nothing to draw from, the first line only places the pen, and p also becomes the point a
  // later close returns to.
  if (elements_.empty()) return moveTo(p);
  elements_.push_back({Element::Kind::Line, {p}});
  current_ = p;
}

void Path::addQuadCurveTo(Point c, Point end) {
  if (elements_.empty()) moveTo(current_);
  // The same curve raised to a cubic: each control lies two thirds of the way from its end to c.
  // From (0,0) to (6,0) with c (3,6), they are (2,4) and (4,4).
  Point c1{current_.x + 2.0 / 3 * (c.x - current_.x), current_.y + 2.0 / 3 * (c.y - current_.y)};
  Point c2{end.x + 2.0 / 3 * (c.x - end.x), end.y + 2.0 / 3 * (c.y - end.y)};
  addCurveTo(c1, c2, end);
}

void Path::addCurveTo(Point c1, Point c2, Point end) {
  if (elements_.empty()) moveTo(current_);
  elements_.push_back({Element::Kind::Curve, {c1, c2, end}});
  current_ = end;
}

void Path::addArc(Point c, double r, double a0, double a1, bool clockwise) {
  r = std::abs(r);
  Point from{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
  if (elements_.empty())
    moveTo(from);
  else
    addLineTo(from);
  double sweep = a1 - a0;
  const double full = 2 * M_PI;
  if (clockwise) {
    // Angles given against the asked direction go round the other way: 0 to -π/2 clockwise sweeps
    // 3π/2.
    if (sweep < 0) sweep = std::fmod(sweep, full) + full;
    if (a1 != a0 && sweep == 0) sweep = full;
  } else {
    if (sweep > 0) sweep = std::fmod(sweep, full) - full;
    if (a1 != a0 && sweep == 0) sweep = -full;
  }
  // More than a turn is cut to one, so the arc then ends back at a0, whatever a1 was.
  if (std::abs(sweep) > full) sweep = std::copysign(full, sweep);
  // At most a quarter turn per cubic keeps the error small; the 1e-9 stops a quarter that rounds
  // slightly high from becoming two pieces.
  int segments = std::max(1, int(std::ceil(std::abs(sweep) / (M_PI / 2) - 1e-9)));
  double step = sweep / segments;
  // Takes the sign of step, which puts the controls on the right side for both directions. A
  // quarter turn gives kKappa.
  double k = 4.0 / 3 * std::tan(step / 4);
  double a = a0;
  for (int i = 0; i < segments; ++i) {
    double b = a + step;
    Point p0{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    Point p3{c.x + r * std::cos(b), c.y + r * std::sin(b)};
    Point c1{p0.x - k * r * std::sin(a), p0.y + k * r * std::cos(a)};
    Point c2{p3.x + k * r * std::sin(b), p3.y - k * r * std::cos(b)};
    addCurveTo(c1, c2, p3);
    a = b;
  }
}

void Path::addArcToPoint(Point p1, Point p2, double radius) {
  if (elements_.empty()) moveTo(p1);
  Point p0 = current_;
  double ux = p0.x - p1.x, uy = p0.y - p1.y, vx = p2.x - p1.x, vy = p2.y - p1.y;
  double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
  double cross = ux * vy - uy * vx;
  // An empty path ends here too: p0 is then p1 and lu is 0. Scaling by the lengths makes this a
  // test of the angle alone, whatever the size of the drawing.
  if (radius <= 0 || lu == 0 || lv == 0 || std::abs(cross) < 1e-12 * lu * lv) return addLineTo(p1);
  ux /= lu, uy /= lu, vx /= lv, vy /= lv;
  double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));  // between the two lines
  double d = radius / std::tan(angle / 2);                             // from p1 to each tangent point
  Point t0{p1.x + ux * d, p1.y + uy * d}, t1{p1.x + vx * d, p1.y + vy * d};
  double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
  double h = radius / std::sin(angle / 2);
  // The centre lies on the bisector. For (0,0), (10,0), (10,10) and radius 2, the tangent points
  // are (8,0) and (10,2), the centre (8,2).
  Point c{p1.x + bx / lb * h, p1.y + by / lb * h};
  double a0 = std::atan2(t0.y - c.y, t0.x - c.x), a1 = std::atan2(t1.y - c.y, t1.x - c.x);
  double sweep = std::remainder(a1 - a0, 2 * M_PI);  // the short way round
  addArc(c, radius, a0, a0 + sweep, sweep > 0);
}

void Path::closeSubpath() {
  // Closing twice in a row adds nothing.
  if (elements_.empty() || elements_.back().kind == Element::Kind::Close) return;
  elements_.push_back({Element::Kind::Close, {}});
  current_ = start_;
}

void Path::addRect(const Rect& r) {
  moveTo({r.minX(), r.minY()});
  addLineTo({r.maxX(), r.minY()});
  addLineTo({r.maxX(), r.maxY()});
  addLineTo({r.minX(), r.maxY()});
  closeSubpath();
}

void Path::addRoundedRect(const Rect& r, double radius) {
  // A 100 x 40 box asked for radius 30 gets 20, so opposite arcs meet but never cross; a negative
  // radius gives plain corners.
  radius = std::clamp(radius, 0.0, std::min(std::abs(r.width()), std::abs(r.height())) / 2);
  if (radius <= 0) return addRect(r);
  double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  moveTo({x0 + radius, y0});
  addLineTo({x1 - radius, y0});
  addArc({x1 - radius, y0 + radius}, radius, -M_PI / 2, 0, true);
  addLineTo({x1, y1 - radius});
  addArc({x1 - radius, y1 - radius}, radius, 0, M_PI / 2, true);
  addLineTo({x0 + radius, y1});
  addArc({x0 + radius, y1 - radius}, radius, M_PI / 2, M_PI, true);
  addLineTo({x0, y0 + radius});
  addArc({x0 + radius, y0 + radius}, radius, M_PI, 3 * M_PI / 2, true);
  closeSubpath();
}

void Path::addEllipse(const Rect& r) {
  double cx = r.midX(), cy = r.midY(), rx = std::abs(r.width()) / 2, ry = std::abs(r.height()) / 2;
  double kx = rx * kKappa, ky = ry * kKappa;
  // Starts at the right and goes down first, the same way round as addRect and addRoundedRect.
  moveTo({cx + rx, cy});
  addCurveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  addCurveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  addCurveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  addCurveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  closeSubpath();
}

void Path::addPath(const Path& other) {
  for (const auto& e : other.elements_) elements_.push_back(e);
  // Later segments carry on from the other path's end. Its fill rule is not taken over.
  current_ = other.current_, start_ = other.start_;
}

Rect Path::boundingBox() const {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& e : elements_) {
    // A close has no points of its own; counting its unused ones would stretch the box.
    int n = e.kind == Element::Kind::Curve ? 3 : (e.kind == Element::Kind::Close ? 0 : 1);
    for (int i = 0; i < n; ++i) {
      const Point& p = e.points[i];
      if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Path Path::transformed(const AffineTransform& t) const {
  Path out = *this;
  for (auto& e : out.elements_) {
    // Moving the controls moves the curve exactly, since an affine map of a cubic is the cubic of
    // the mapped points.
    for (auto& p : e.points) p = t.apply(p);
  }
  out.current_ = t.apply(current_), out.start_ = t.apply(start_);
  return out;
}

}  // namespace kit
