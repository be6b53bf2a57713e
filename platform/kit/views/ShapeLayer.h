#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/graphics/Path.h"
#include "kit/views/Layer.h"

namespace kit {

// A layer that draws a path: filled, then stroked between strokeStart and strokeEnd (fractions of
// the path's length), over its background and under its sublayers, in its own coordinates and not
// cut to its bounds. Drawn by the renderer; as a mask, what the path fills lets the masked layer
// show. The values animate by key path ("strokeEnd" …).
class ShapeLayer : public Layer {
 public:
  const std::optional<Path>& path() const { return path_; }
  void setPath(std::optional<Path> p) { path_ = std::move(p), setNeedsDisplay(); }
  std::optional<Color> fillColor() const { return fillColor_; }
  void setFillColor(std::optional<Color> c) { fillColor_ = c, setNeedsDisplay(); }
  std::optional<Color> strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<Color> c) { strokeColor_ = c, setNeedsDisplay(); }
  double lineWidth() const { return lineWidth_; }
  void setLineWidth(double w) { lineWidth_ = w, setNeedsDisplay(); }
  double strokeStart() const { return strokeStart_; }
  void setStrokeStart(double s) { strokeStart_ = s, setNeedsDisplay(); }
  double strokeEnd() const { return strokeEnd_; }
  void setStrokeEnd(double e) { strokeEnd_ = e, setNeedsDisplay(); }
  // "butt", "round", "square" and "miter", "round", "bevel", as the platform names them.
  const std::string& lineCap() const { return lineCap_; }
  void setLineCap(std::string c) { lineCap_ = std::move(c), setNeedsDisplay(); }
  const std::string& lineJoin() const { return lineJoin_; }
  void setLineJoin(std::string j) { lineJoin_ = std::move(j), setNeedsDisplay(); }
  double miterLimit() const { return miterLimit_; }
  void setMiterLimit(double m) { miterLimit_ = m, setNeedsDisplay(); }
  const std::vector<double>& lineDashPattern() const { return dashPattern_; }
  void setLineDashPattern(std::vector<double> p) { dashPattern_ = std::move(p), setNeedsDisplay(); }
  double lineDashPhase() const { return dashPhase_; }
  void setLineDashPhase(double p) { dashPhase_ = p, setNeedsDisplay(); }
  // "non-zero" or "even-odd".
  const std::string& fillRule() const { return fillRule_; }
  void setFillRule(std::string r) { fillRule_ = std::move(r), setNeedsDisplay(); }

 protected:
  Value valueForKey(const std::string& key) const override;
  bool setValueForKey(const Value& v, const std::string& key) override;

 private:
  std::optional<Path> path_;
  std::optional<Color> fillColor_ = Color::blackColor();
  std::optional<Color> strokeColor_;
  double lineWidth_ = 1;
  double strokeStart_ = 0;
  double strokeEnd_ = 1;
  std::string lineCap_ = "butt";
  std::string lineJoin_ = "miter";
  double miterLimit_ = 10;
  std::vector<double> dashPattern_;
  double dashPhase_ = 0;
  std::string fillRule_ = "non-zero";
};

}  // namespace kit
