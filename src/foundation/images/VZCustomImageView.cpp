/*
 * Applies one set of display settings at initialisation. The plain init goes through initWithFrame
 * with an empty frame, so both ways reach applySettings after the base class's own set-up.
 */
#include "foundation/images/VZCustomImageView.h"

#include "kit/system/Device.h"

void VZCustomImageView::init() {
  initWithFrame({});
}

void VZCustomImageView::initWithFrame(const kit::Rect& frame) {
  kit::ImageView::initWithFrame(frame);
  applySettings();
}

void VZCustomImageView::applySettings() {
  setContentScaleFactor(kit::Screen::main().scale());
  setContentMode(kit::ContentMode::ScaleAspectFill);
  setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
  setClipsToBounds(true);
}
