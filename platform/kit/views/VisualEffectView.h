#pragma once

#include <memory>
#include <optional>

#include "kit/views/View.h"

namespace kit {

enum class BlurEffectStyle { ExtraLight = 0, Light = 1, Dark = 2 };

struct BlurEffect {
  BlurEffectStyle style = BlurEffectStyle::Light;
  bool operator==(const BlurEffect&) const = default;
  static BlurEffect effectWithStyle(BlurEffectStyle s) { return {s}; }
};

// A view that blurs what lies behind it; content goes into its content view. The renderer frosts
// what lies behind it (a soft blur, where it draws straight onto the screen) under its style's
// frosted tint (none without an effect).
class VisualEffectView : public View {
 public:
  virtual void initWithEffect(std::optional<BlurEffect> effect);
  void initWithFrame(const Rect& frame) override;
  const std::optional<BlurEffect>& effect() const { return effect_; }
  void setEffect(std::optional<BlurEffect> e) { effect_ = e, setNeedsDisplay(); }
  const std::shared_ptr<View>& contentView();

  // The tint the renderer lays over what lies behind; none without an effect.
  std::optional<Color> tintColor() const;
  bool drawsContent() const override { return effect_.has_value(); }
  void drawRect(const Rect& rect) override;

 private:
  std::optional<BlurEffect> effect_;
  std::shared_ptr<View> contentView_;
};

}  // namespace kit
