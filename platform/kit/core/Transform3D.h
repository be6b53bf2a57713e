#pragma once

#include <array>
#include <cmath>

#include "kit/core/Geometry.h"

namespace kit {

// A layer's 4x4 transform, laid out as the platform's (row vectors: p' = p * M). The renderer
// approximates perspective; hit testing and frames use the affine part.
struct Transform3D {
  double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
  double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
  double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
  double m41 = 0, m42 = 0, m43 = 0, m44 = 1;
  bool operator==(const Transform3D&) const = default;

  static Transform3D identity() { return {}; }
  static Transform3D translation(double tx, double ty, double tz) {
    Transform3D t;
    t.m41 = tx, t.m42 = ty, t.m43 = tz;
    return t;
  }
  static Transform3D scale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx, t.m22 = sy, t.m33 = sz;
    return t;
  }
  // A rotation by `angle` radians about the axis (x, y, z).
  static Transform3D rotation(double angle, double x, double y, double z);
  static Transform3D fromAffine(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a, t.m12 = a.b, t.m21 = a.c, t.m22 = a.d, t.m41 = a.tx, t.m42 = a.ty;
    return t;
  }

  // The entries row by row.
  std::array<double, 16> entries() const {
    return {m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44};
  }
  static Transform3D fromEntries(const std::array<double, 16>& e) {
    return {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12], e[13], e[14], e[15]};
  }

  bool isIdentity() const { return *this == Transform3D{}; }
  // True when the transform has no depth or perspective part.
  bool isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 && m43 == 0 &&
           m44 == 1;
  }
  AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }

  // this, then t (the platform's CATransform3DConcat(this, t)).
  Transform3D concat(const Transform3D& t) const;
  Transform3D translated(double tx, double ty, double tz) const { return translation(tx, ty, tz).concat(*this); }
  Transform3D scaled(double sx, double sy, double sz) const { return scale(sx, sy, sz).concat(*this); }
  Transform3D rotated(double angle, double x, double y, double z) const {
    return rotation(angle, x, y, z).concat(*this);
  }
};

}  // namespace kit
