/*
 * Declares a spinner whose style decides both its size and its fallback colour, and whose two
 * flags together decide whether it is seen.
 */
#pragma once

#include <optional>

#include "kit/views/View.h"

namespace kit {

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// The platform's spinner: 37 × 37 (large) or 20 × 20; hidden while stopped unless told not to.
class ActivityIndicatorView : public View {
 public:
  ActivityIndicatorView();
  virtual void initWithActivityIndicatorStyle(ActivityIndicatorViewStyle style);
  ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s);
  Color color() const;
  void setColor(std::optional<Color> c) { color_ = c, setNeedsDisplay(); }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool h);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  Size sizeThatFits(Size size) const override;

 private:
  ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
  // Empty means the colour follows the style: grey for Gray, white for the other two.
  std::optional<Color> color_;
  // Starts true to agree with the constructor, which hides the view before the first start.
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};

}  // namespace kit
