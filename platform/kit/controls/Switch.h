#pragma once

#include <optional>

#include "kit/controls/Control.h"
#include "kit/graphics/Image.h"

namespace kit {

// An on/off switch of the platform's fixed size (51 × 31). A tap flips it and sends value changed.
class Switch : public Control {
 public:
  static constexpr Size kSize{51, 31};
  void initWithFrame(const Rect& frame) override;
  void setFrame(const Rect& frame) override;
  bool isOn() const { return on_; }
  void setOn(bool on) { setOn(on, false); }
  void setOn(bool on, bool animated);
  std::optional<Color> onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<Color> c) { onTintColor_ = c, setNeedsDisplay(); }
  std::optional<Color> thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(std::optional<Color> c) { thumbTintColor_ = c, setNeedsDisplay(); }
  const ImagePtr& onImage() const { return onImage_; }
  void setOnImage(ImagePtr i) { onImage_ = std::move(i); }
  const ImagePtr& offImage() const { return offImage_; }
  void setOffImage(ImagePtr i) { offImage_ = std::move(i); }
  Size sizeThatFits(Size) const override { return kSize; }
  void touchesEnded(const TouchList& touches, const Event* event) override;
  // A rounded track (the on tint when on, light grey when off) with a white thumb at its side.
  bool drawsContent() const override { return true; }
  void drawRect(const Rect& rect) override;

 private:
  bool on_ = false;
  std::optional<Color> onTintColor_, thumbTintColor_;
  ImagePtr onImage_, offImage_;
};

}  // namespace kit
