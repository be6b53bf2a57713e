/*
 * Lays out a badge, a slider and a percentage label in one strip and reports slider movement to a
 * block. The block is stored before the subviews are built, and a value change refreshes the label
 * first, then calls the block with the same float. The slider is not kept in a field but found
 * again by its tag.
 */
#include "photo/editing/VZSilderView.h"

#include <cmath>

#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/Slider.h"
#include "kit/text/Font.h"

namespace {

constexpr double kHeight = 23;

std::shared_ptr<kit::Label> whiteLabel(const kit::Rect& frame) {
  auto label = vzlabel::make(frame, kit::Font::system(13), kit::Color::whiteColor());
  label->setTextAlignment(kit::TextAlignment::Center);
  return label;
}

}  // namespace

void VZSilderView::initWithFrame(const kit::Rect& frame, ValueChangeBlock valueChangeBlock) {
  kit::View::initWithFrame(frame);
  valueChangeBlock_ = std::move(valueChangeBlock);
  createLeftLblWithFrame(frame);
  createSliderView(frame);
  createPercentLblWithFrame(frame);
}

void VZSilderView::createLeftLblWithFrame(const kit::Rect& /*frame*/) {
  const kit::Rect badge{30, 0, 39, kHeight};
  auto image = vzview::picture(badge, kit::Image::imageNamed("slider_description"));
  addSubview(image);
  auto label = whiteLabel(badge);
  label->setText("美白");
  addSubview(label);
}

void VZSilderView::createSliderView(const kit::Rect& frame) {
  auto slider = kit::make<kit::Slider>();
  // The width is the frame's less 140 points: a 320 wide strip gives a slider of 180, from x = 70
  // to 250.
  slider->initWithFrame({70, 0, frame.size.width - 30 - 40 - 40 - 30, kHeight});
  slider->setMinimumValue(0);
  slider->setMaximumValue(1);
  slider->setMinimumTrackTintColor(kit::Color::hex(0xB05EFD));
  slider->setTag(kSliderTag);
  // The handler captures a raw pointer because a shared one, stored in the slider's own target,
  // would keep the slider alive for ever.
  kit::Slider* raw = slider.get();
  slider->addTarget(
      this, [this, raw] { silderValueDidChanged(*raw); }, kit::ControlEventValueChanged);
  addSubview(slider);
}

void VZSilderView::createPercentLblWithFrame(const kit::Rect& frame) {
  percentLbl_ = whiteLabel({frame.size.width - 30 - 45, 0, 45, kHeight});
  percentLbl_->setShadowColor(kit::Color::hex(0, 0.5));
  percentLbl_->setShadowOffset({1, 1});
  percentLbl_->setText(percentageText(0));
  addSubview(percentLbl_);
}

// Ties go to the even number: 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so "38%".
std::string VZSilderView::percentageText(float value) {
  // Percent style: the value times 100, rounded half to even, without fraction digits.
  return std::to_string(static_cast<long>(std::nearbyint(static_cast<double>(value) * 100))) + "%";
}

// The cast gives null when the view found under the tag is not a slider, so check the result.
std::shared_ptr<kit::Slider> VZSilderView::slider() {
  return std::dynamic_pointer_cast<kit::Slider>(viewWithTag(kSliderTag));
}

void VZSilderView::silderValueDidChanged(kit::Slider& slider) {
  const auto value = static_cast<float>(slider.value());
  percentLbl_->setText(percentageText(value));
  if (valueChangeBlock_) valueChangeBlock_(value);
}
