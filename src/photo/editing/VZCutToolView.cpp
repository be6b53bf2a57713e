/*
 * Builds a bar with reset, ratio and cut buttons and forwards their taps to the callbacks reset_,
 * radio_ and cut_. A callback that is not set makes its tap pass without a report.
 */
#include "photo/editing/VZCutToolView.h"

#include "photo/editing/VZEditBarButton.h"

using vzeditbar::imageButton;
using vzeditbar::kBarColour;

void VZCutToolView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::hex(kBarColour));
  resetBtn_ = imageButton(*this, {27, 11, 49, 28}, "reset_nor", "reset_hit", kit::ControlStateHighlighted);
  setRadioBtn_ = imageButton(*this, {103, 11, 72, 28}, "radio_nor", "radio_hit", kit::ControlStateSelected);
  // Placed from the right edge: at width 320 it spans 235 to 305.
  cutBtn_ = imageButton(*this, {frame.size.width - 85, 12, 70, 26}, "cut_nor", "cut_hit", kit::ControlStateHighlighted);
  resetBtn_->addTarget(
      this, [this] { resetImage(); }, kit::ControlEventTouchUpInside);
  setRadioBtn_->addTarget(
      this, [this] { RadioRate(*setRadioBtn_); }, kit::ControlEventTouchUpInside);
  cutBtn_->addTarget(
      this, [this] { cutImage(); }, kit::ControlEventTouchUpInside);
}

void VZCutToolView::resetImage() {
  if (reset_) reset_();
}

void VZCutToolView::RadioRate(kit::Button& sender) {
  // Flipped before the callback runs, so radio_ sees the new state. The flip happens even with no
  // callback set.
  sender.setSelected(!sender.isSelected());
  if (radio_) radio_(sender);
}

void VZCutToolView::cutImage() {
  if (cut_) cut_();
}
