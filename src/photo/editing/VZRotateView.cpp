/*
 * Builds a bar of three image buttons and passes their taps on to the owner's handlers. The
 * handlers are read at tap time, so they can be set before or after the bar is built, and a tap
 * without a handler does nothing.
 */
#include "photo/editing/VZRotateView.h"

#include "photo/editing/VZEditBarButton.h"

using vzeditbar::imageButton;
using vzeditbar::kBarColour;

void VZRotateView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::hex(kBarColour));
  resetBtn_ = imageButton(*this, {27, 11, 49, 28}, "reset_nor", "reset_hit", kit::ControlStateHighlighted);
  rotateLeftBtn_ =
      imageButton(*this, {115, 16, 63, 20}, "rotate_leftnor", "rotate_lefthit", kit::ControlStateHighlighted);
  rotateRightBtn_ =
      imageButton(*this, {215, 16, 63, 20}, "rotate_rightnor", "rotate_righthit", kit::ControlStateHighlighted);
  resetBtn_->addTarget(
      this, [this] { resetImage(); }, kit::ControlEventTouchUpInside);
  rotateLeftBtn_->addTarget(
      this, [this] { rotateImage(rotateLeftBtn_.get()); }, kit::ControlEventTouchUpInside);
  rotateRightBtn_->addTarget(
      this, [this] { rotateImage(rotateRightBtn_.get()); }, kit::ControlEventTouchUpInside);
}

void VZRotateView::resetImage() {
  if (reset_) reset_();
}

void VZRotateView::rotateImage(const kit::Button* sender) {
  // The right button is told by pointer identity; a tap on the left one falls to the other case
  // and reports 2.
  if (rotate_) rotate_(sender == rotateRightBtn_.get() ? 3 : 2);
}
