#pragma once

#include <optional>

#include "kit/View.h"

namespace kit {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// The platform's spinner: spins while animating; hidden when stopped unless told otherwise.
// Its spokes are drawn by the renderer in its colour.
class ActivityIndicatorView : public View {
 public:
  virtual void initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style);
  void initWithFrame(const Rect& frame) override;

  ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
  // The spokes' colour (the style's unless set).
  Color color() const;
  void setColor(std::optional<Color> c) { color_ = c, setNeedsDisplay(); }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool h);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  Size sizeThatFits(Size size) const override;
  bool drawsContent() const override { return true; }
  void drawRect(const Rect& rect) override;

 private:
  ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
  std::optional<Color> color_;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};

}  // namespace kit
