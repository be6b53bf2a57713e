#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "kit/controls/Control.h"
#include "kit/graphics/Image.h"

namespace kit {

// A value between a minimum and a maximum chosen by dragging a thumb along a track. While
// tracking, value changed is sent on every move (continuous) or once at the end. It draws a track
// 2 points high across its width, in the minimum track's colour up to the thumb's centre and the
// maximum track's beyond (the track images when set), and the thumb (its image, or a white disc
// with a soft shadow, as large as the bounds let it be), centred on the track.
class Slider : public Control {
 public:
  static constexpr double kThumbSize = 31;
  static constexpr double kTrackHeight = 2;
  // The colours of the track without tints.
  static constexpr uint32_t kMinimumTrackColour = 0x007AFF, kMaximumTrackColour = 0xB7B7B7;

  double value() const { return value_; }
  void setValue(double v) { setValue(v, false); }
  void setValue(double v, bool animated);
  double minimumValue() const { return min_; }
  void setMinimumValue(double m);
  double maximumValue() const { return max_; }
  void setMaximumValue(double m);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool c) { continuous_ = c; }
  std::optional<Color> minimumTrackTintColor() const { return minTint_; }
  void setMinimumTrackTintColor(std::optional<Color> c) { minTint_ = c, setNeedsDisplay(); }
  std::optional<Color> maximumTrackTintColor() const { return maxTint_; }
  void setMaximumTrackTintColor(std::optional<Color> c) { maxTint_ = c, setNeedsDisplay(); }
  std::optional<Color> thumbTintColor() const { return thumbTint_; }
  void setThumbTintColor(std::optional<Color> c) { thumbTint_ = c, setNeedsDisplay(); }
  void setThumbImage(ImagePtr image, unsigned state);
  ImagePtr thumbImageForState(unsigned state) const;
  void setMinimumTrackImage(ImagePtr image, unsigned state) { minTrack_[state] = std::move(image); }
  void setMaximumTrackImage(ImagePtr image, unsigned state) { maxTrack_[state] = std::move(image); }

  // The thumb's rectangle in the bounds for a value.
  Rect thumbRectForValue(double value) const;
  // The value under a point of the bounds.
  double valueAtPoint(Point p) const;
  Size sizeThatFits(Size size) const override;
  bool drawsContent() const override { return true; }
  void drawRect(const Rect& rect) override;

  bool beginTrackingWithTouch(Touch& touch, const Event* event) override;
  bool continueTrackingWithTouch(Touch& touch, const Event* event) override;
  void endTrackingWithTouch(Touch* touch, const Event* event) override;

 private:
  double value_ = 0, min_ = 0, max_ = 1;
  bool continuous_ = true;
  bool moved_ = false;
  std::optional<Color> minTint_, maxTint_, thumbTint_;
  std::map<unsigned, ImagePtr> thumbs_, minTrack_, maxTrack_;
};

}  // namespace kit
