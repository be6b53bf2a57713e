/*
 * Sets up a white view whose rounded corners clip its children.
 */
#include "ui/ConView.h"

#include "foundation/UIColor+Hex.h"

void ConView::initWithFrame(const kit::Rect& frame) {
  View::initWithFrame(frame);
  setClipsToBounds(true);
  setBackgroundColor(colorWithHex(0xFFFFFF));
  layer()->setCornerRadius(3);
}
