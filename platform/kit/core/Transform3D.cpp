/*
 * Builds rotation matrices and multiplies 4x4 matrices for row vectors, so the left factor applies
 * first.
 */
#include "kit/core/Transform3D.h"

namespace kit {

Transform3D Transform3D::rotation(double angle, double x, double y, double z) {
  double len = std::sqrt(x * x + y * y + z * z);
  // A zero axis has no direction, so the identity is returned instead of dividing by zero.
  if (len == 0) return {};
  x /= len, y /= len, z /= len;
  double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  Transform3D t;
  // A quarter turn about z gives m12 = 1 and m21 = -1, which takes (1, 0) to (0, 1).
  t.m11 = x * x * k + c, t.m12 = x * y * k + z * s, t.m13 = x * z * k - y * s;
  t.m21 = y * x * k - z * s, t.m22 = y * y * k + c, t.m23 = y * z * k + x * s;
  t.m31 = z * x * k + y * s, t.m32 = z * y * k - x * s, t.m33 = z * z * k + c;
  return t;
}

Transform3D Transform3D::concat(const Transform3D& b) const {
  const double A[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
  const double B[4][4] = {{b.m11, b.m12, b.m13, b.m14},
                          {b.m21, b.m22, b.m23, b.m24},
                          {b.m31, b.m32, b.m33, b.m34},
                          {b.m41, b.m42, b.m43, b.m44}};
  double R[4][4] = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) R[i][j] += A[i][k] * B[k][j];
  return {R[0][0], R[0][1], R[0][2], R[0][3], R[1][0], R[1][1], R[1][2], R[1][3],
          R[2][0], R[2][1], R[2][2], R[2][3], R[3][0], R[3][1], R[3][2], R[3][3]};
}

}  // namespace kit
