/*
 * Blends two boxed values, and reads or writes one part of a value by a dotted path. A rectangle
 * passes the rest of the path on to its origin or size; both kinds of transform are split into
 * scale, rotation and translation, changed there and put together again. An unknown path gives an
 * empty value from part() and false from setPart(), which then leaves the whole as it was.
 */
#include "kit/core/Value.h"

#include <cmath>

namespace kit::value {
namespace {
// Not clamped: a t outside 0 to 1 extrapolates. From 10 to 20, 0.25 gives 12.5 and 1.5 gives 25.
double mix(double a, double b, double t) {
  return a + (b - a) * t;
}
}  // namespace

Value interpolate(const Value& from, const Value& to, double t) {
  // Kinds that differ cannot be blended, so the start value holds until t reaches 1 and then
  // jumps.
  if (from.index() != to.index()) return t < 1 ? from : to;
  return std::visit(
      [&](const auto& a) -> Value {
        using T = std::decay_t<decltype(a)>;
        // Cannot throw, as the kinds were found equal above.
        const T& b = std::get<T>(to);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return a;
        } else if constexpr (std::is_same_v<T, double>) {
          return mix(a, b, t);
        } else if constexpr (std::is_same_v<T, Point>) {
          return Point{mix(a.x, b.x, t), mix(a.y, b.y, t)};
        } else if constexpr (std::is_same_v<T, Size>) {
          return Size{mix(a.width, b.width, t), mix(a.height, b.height, t)};
        } else if constexpr (std::is_same_v<T, Rect>) {
          return Rect{mix(a.x(), b.x(), t), mix(a.y(), b.y(), t), mix(a.width(), b.width(), t),
                      mix(a.height(), b.height(), t)};
        } else if constexpr (std::is_same_v<T, AffineTransform>) {
          return AffineTransform{mix(a.a, b.a, t), mix(a.b, b.b, t),   mix(a.c, b.c, t),
                                 mix(a.d, b.d, t), mix(a.tx, b.tx, t), mix(a.ty, b.ty, t)};
        } else if constexpr (std::is_same_v<T, Transform3D>) {
          auto ea = a.entries(), eb = b.entries();
          // Entries blend independently, not as angles: halfway from no rotation to a half turn
          // about z, m11 and m22 are both 0.
          for (size_t i = 0; i < ea.size(); ++i) ea[i] = mix(ea[i], eb[i], t);
          return Transform3D::fromEntries(ea);
        } else {
          return Color{mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t),
                       mix(a.alpha, b.alpha, t)};
        }
      },
      from);
}

}  // namespace kit::value

namespace kit::value {
namespace {

struct Decomposed {
  double sx, sy, rot, tx, ty;
};
Decomposed decompose(const Transform3D& m) {
  // The first row is where the x axis lands, so its length is the x scale and its direction the
  // rotation.
  double sx = std::hypot(m.m11, m.m12);
  double rot = std::atan2(m.m12, m.m11);
  // The determinant divided by sx keeps the sign, so mirroring shows up as a negative sy: m11 = 2
  // and m22 = -3 give -6 / 2 = -3. With sx at 0 the length of the second row stands in.
  double sy = sx != 0 ? (m.m11 * m.m22 - m.m12 * m.m21) / sx : std::hypot(m.m21, m.m22);
  return {sx, sy, rot, m.m41, m.m42};
}
// Takes the matrix by value to carry over the entries that Decomposed does not hold, such as m33
// and m43. Shear is not held either, so a sheared matrix comes back without it.
Transform3D compose(Transform3D m, const Decomposed& d) {
  double c = std::cos(d.rot), s = std::sin(d.rot);
  m.m11 = d.sx * c, m.m12 = d.sx * s, m.m21 = -d.sy * s, m.m22 = d.sy * c, m.m41 = d.tx, m.m42 = d.ty;
  return m;
}

Value transformPart(const Transform3D& m, const std::string& p) {
  auto d = decompose(m);
  // One number for two axes: scales of 2 and 4 read as 3.
  if (p == "scale") return (d.sx + d.sy) / 2;
  if (p == "scale.x") return d.sx;
  if (p == "scale.y") return d.sy;
  if (p == "scale.z") return m.m33;
  if (p == "rotation" || p == "rotation.z") return d.rot;
  if (p == "translation") return Size{d.tx, d.ty};
  if (p == "translation.x") return d.tx;
  if (p == "translation.y") return d.ty;
  if (p == "translation.z") return m.m43;
  return {};
}

bool setTransformPart(Transform3D& m, const std::string& p, const Value& v) {
  auto d = decompose(m);
  if (p == "translation") {
    auto s = as<Size>(v);
    if (!s) return false;
    d.tx = s->width, d.ty = s->height;
    m = compose(m, d);
    return true;
  }
  auto n = as<double>(v);
  if (!n) return false;
  // Sets all three axes, although reading "scale" averages only x and y. The z parts below return
  // early because they write their entry directly and need no recomposing.
  if (p == "scale")
    d.sx = d.sy = *n, m.m33 = *n;
  else if (p == "scale.x")
    d.sx = *n;
  else if (p == "scale.y")
    d.sy = *n;
  else if (p == "scale.z")
    return m.m33 = *n, true;
  else if (p == "rotation" || p == "rotation.z")
    d.rot = *n;
  else if (p == "translation.x")
    d.tx = *n;
  else if (p == "translation.y")
    d.ty = *n;
  else if (p == "translation.z")
    return m.m43 = *n, true;
  else
    return false;
  m = compose(m, d);
  return true;
}

}  // namespace

Value part(const Value& whole, const std::string& p) {
  if (p.empty()) return whole;
  if (auto r = as<Rect>(whole)) {
    if (p == "origin") return r->origin;
    if (p == "size") return r->size;
    // Drops the prefix and recurses: "origin.x" asks the point for "x".
    if (p.starts_with("origin.")) return part(r->origin, p.substr(7));
    if (p.starts_with("size.")) return part(r->size, p.substr(5));
    return {};
  }
  if (auto pt = as<Point>(whole)) {
    if (p == "x") return pt->x;
    if (p == "y") return pt->y;
    return {};
  }
  if (auto s = as<Size>(whole)) {
    if (p == "width") return s->width;
    if (p == "height") return s->height;
    return {};
  }
  if (auto t = as<Transform3D>(whole)) return transformPart(*t, p);
  // Lifted to 3D to share the code, so "scale.z" reads as 1 and "translation.z" as 0.
  if (auto a = as<AffineTransform>(whole)) return transformPart(Transform3D::fromAffine(*a), p);
  return {};
}

bool setPart(Value& whole, const std::string& p, const Value& v) {
  if (p.empty()) {
    whole = v;
    return true;
  }
  if (auto r = as<Rect>(whole)) {
    // Boxed copies let the recursion handle both "origin" and "origin.x". An empty rest of path
    // replaces the box with v whatever its kind, so the kinds are checked again below before the
    // rectangle is rebuilt.
    Value o = r->origin, s = r->size;
    bool ok = false;
    if (p == "origin" || p.starts_with("origin."))
      ok = setPart(o, p == "origin" ? "" : p.substr(7), v);
    else if (p == "size" || p.starts_with("size."))
      ok = setPart(s, p == "size" ? "" : p.substr(5), v);
    auto no = as<Point>(o);
    auto ns = as<Size>(s);
    if (!ok || !no || !ns) return false;
    whole = Rect{*no, *ns};
    return true;
  }
  auto n = as<double>(v);
  if (auto pt = as<Point>(whole)) {
    if (!n) return false;
    if (p == "x") return whole = Point{*n, pt->y}, true;
    if (p == "y") return whole = Point{pt->x, *n}, true;
    return false;
  }
  if (auto s = as<Size>(whole)) {
    if (!n) return false;
    if (p == "width") return whole = Size{*n, s->height}, true;
    if (p == "height") return whole = Size{s->width, *n}, true;
    return false;
  }
  if (auto t = as<Transform3D>(whole)) {
    Transform3D m = *t;
    if (!setTransformPart(m, p, v)) return false;
    whole = m;
    return true;
  }
  if (auto a = as<AffineTransform>(whole)) {
    Transform3D m = Transform3D::fromAffine(*a);
    if (!setTransformPart(m, p, v)) return false;
    whole = m.affine();
    return true;
  }
  return false;
}

}  // namespace kit::value
