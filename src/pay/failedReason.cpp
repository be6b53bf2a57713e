/*
 * Completes the base card with a title and a reason label; the base initialiser must run first,
 * since title_Label() is used straight after it.
 */
#include "pay/failedReason.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/core/Make.h"

void failedReason::initWithFrame(const kit::Rect& frame) {
  VZCustomView::initWithFrame(frame);
  kit::Rect title = title_Label()->frame();
  title.origin.x = 10;
  title_Label()->setFrame(title);
  title_Label()->setText("原因如下:");
  // Ten points narrower than the card, leaving 5 on each side.
  failedLabel_ = vzlabel::clear({5, 40, frame.size.width - 10, 60}, 14, 0x333333);
  failedLabel_->setNumberOfLines(3);
  failedLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
  addSubview(failedLabel_);
}
