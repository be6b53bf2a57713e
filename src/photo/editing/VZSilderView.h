#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The whitening strip of the beautify page: a "美白" badge, a slider from 0 to 1 (the subview with
// tag 1000) and the value as a percentage. Every movement by the user goes to the block.
class VZSilderView : public kit::View {
 public:
  static constexpr int kSliderTag = 1000;
  using ValueChangeBlock = std::function<void(float)>;

  virtual void initWithFrame(const kit::Rect& frame, ValueChangeBlock valueChangeBlock);

  // The user moved the slider: the label shows the value as a percentage, then the block runs.
  void silderValueDidChanged(kit::Slider& slider);

  // The value as the percent formatter writes it: "37%".
  static std::string percentageText(float value);

  const std::shared_ptr<kit::Label>& percentLbl() const { return percentLbl_; }
  std::shared_ptr<kit::Slider> slider();

 private:
  void createLeftLblWithFrame(const kit::Rect& frame);
  void createSliderView(const kit::Rect& frame);
  void createPercentLblWithFrame(const kit::Rect& frame);

  ValueChangeBlock valueChangeBlock_;
  std::shared_ptr<kit::Label> percentLbl_;
};
