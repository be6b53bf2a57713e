/*
 * Holds a progress fraction together with the style, tints and images that go with it. The setters
 * store their value and ask for a redraw, and both forms of setProgress end in the one that
 * clamps, so progress_ stays within 0 to 1.
 */
#pragma once

#include <optional>

#include "kit/graphics/Image.h"
#include "kit/views/View.h"

namespace kit {

enum class ProgressViewStyle { Default = 0, Bar = 1 };

// A bar filled to the progress (0 to 1); 2 points high.
class ProgressView : public View {
 public:
  virtual void initWithProgressViewStyle(ProgressViewStyle style);
  ProgressViewStyle progressViewStyle() const { return style_; }
  void setProgressViewStyle(ProgressViewStyle s) { style_ = s, setNeedsDisplay(); }
  double progress() const { return progress_; }
  void setProgress(double p) { setProgress(p, false); }
  void setProgress(double p, bool animated);
  std::optional<Color> progressTintColor() const { return progressTint_; }
  void setProgressTintColor(std::optional<Color> c) { progressTint_ = c, setNeedsDisplay(); }
  std::optional<Color> trackTintColor() const { return trackTint_; }
  void setTrackTintColor(std::optional<Color> c) { trackTint_ = c, setNeedsDisplay(); }
  const ImagePtr& progressImage() const { return progressImage_; }
  void setProgressImage(ImagePtr i) { progressImage_ = std::move(i), setNeedsDisplay(); }
  const ImagePtr& trackImage() const { return trackImage_; }
  void setTrackImage(ImagePtr i) { trackImage_ = std::move(i), setNeedsDisplay(); }
  // The filled part of the bounds.
  Rect progressRect() const;
  // The offered width is passed back as it is, zero included; only the height is fixed.
  Size sizeThatFits(Size size) const override { return {size.width, 2}; }

 private:
  ProgressViewStyle style_ = ProgressViewStyle::Default;
  double progress_ = 0;
  // An empty optional means that no tint has been set, which differs from a clear colour.
  std::optional<Color> progressTint_, trackTint_;
  ImagePtr progressImage_, trackImage_;
};

}  // namespace kit
