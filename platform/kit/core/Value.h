#pragma once

#include <optional>
#include <string>
#include <variant>

#include "kit/core/Geometry.h"
#include "kit/core/Transform3D.h"
#include "kit/graphics/Color.h"

namespace kit {

// A boxed value of key-value access and animations: nothing, a number, a point, a size, a
// rectangle, an affine transform, a 3D transform or a colour.
using Value = std::variant<std::monostate, double, Point, Size, Rect, AffineTransform, Transform3D, Color>;

namespace value {
inline bool isNone(const Value& v) {
  return std::holds_alternative<std::monostate>(v);
}
// The number in a value (0 for other kinds).
inline double number(const Value& v) {
  const double* d = std::get_if<double>(&v);
  return d ? *d : 0;
}
template <class T>
std::optional<T> as(const Value& v) {
  const T* p = std::get_if<T>(&v);
  return p ? std::optional<T>(*p) : std::nullopt;
}
// Linear interpolation, component by component (transforms entry by entry); `to` when the
// kinds differ.
Value interpolate(const Value& from, const Value& to, double t);
// A part of a composite value by a dotted path ("origin.x", "size", "width", "scale.x",
// "rotation.z", "translation.y" …); none when the kind has no such part.
Value part(const Value& whole, const std::string& path);
// Sets a part; false when the kind has no such part or the part's value is of the wrong kind.
bool setPart(Value& whole, const std::string& path, const Value& v);
}  // namespace value

}  // namespace kit
