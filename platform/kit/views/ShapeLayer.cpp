/*
 * Lets the numeric and colour properties of a shape layer be read and written by key. Writes go
 * through the public setters, so they also mark the layer for redrawing, and keys not handled here
 * go to Layer.
 */
#include "kit/views/ShapeLayer.h"

namespace kit {

Value ShapeLayer::valueForKey(const std::string& k) const {
  if (k == "strokeStart") return strokeStart_;
  if (k == "strokeEnd") return strokeEnd_;
  if (k == "lineWidth") return lineWidth_;
  if (k == "lineDashPhase") return dashPhase_;
  if (k == "miterLimit") return miterLimit_;
  if (k == "fillColor") return fillColor_ ? Value(*fillColor_) : Value{};
  if (k == "strokeColor") return strokeColor_ ? Value(*strokeColor_) : Value{};
  return Layer::valueForKey(k);
}

bool ShapeLayer::setValueForKey(const Value& v, const std::string& k) {
  auto n = value::as<double>(v);
  auto c = value::as<Color>(v);
  // The comma expression returns true after the setter has run; a value that is not a number
  // returns false here without trying Layer.
  if (k == "strokeStart") return n && (setStrokeStart(*n), true);
  if (k == "strokeEnd") return n && (setStrokeEnd(*n), true);
  if (k == "lineWidth") return n && (setLineWidth(*n), true);
  if (k == "lineDashPhase") return n && (setLineDashPhase(*n), true);
  if (k == "miterLimit") return n && (setMiterLimit(*n), true);
  // An empty value clears the colour, mirroring how an unset colour is read; a value of another
  // type falls through to Layer.
  if (k == "fillColor" && (c || value::isNone(v))) return setFillColor(c), true;
  if (k == "strokeColor" && (c || value::isNone(v))) return setStrokeColor(c), true;
  return Layer::setValueForKey(v, k);
}

}  // namespace kit
