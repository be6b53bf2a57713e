/*
 * Clips its content to a white box with corners of radius 3.
 */
#include "ui/base/ConView.h"

#include "foundation/views/UIColor+Hex.h"

void ConView::initWithFrame(const kit::Rect& frame) {
  View::initWithFrame(frame);
  setClipsToBounds(true);
  setBackgroundColor(colorWithHex(0xFFFFFF));
  layer()->setCornerRadius(3);
}
