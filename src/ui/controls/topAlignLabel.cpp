/*
 * Measures the text with the current font and width and resizes the label before storing it, so
 * set both first.
 */
#include "ui/controls/topAlignLabel.h"

#include "foundation/values/VZStringUtil.h"

void topAlignLabel::setText(const std::string& text) {
  const double height = VZStringUtil::getLabelHeight(text, font(), bounds().size.width);
  const kit::AffineTransform kept = transform();
  // Under another transform the frame is the transformed box, so it is read and set under the
  // identity.
  setTransform(kit::AffineTransform{});
  const kit::Rect f = frame();
  setFrame({f.origin, {f.size.width, height}});
  setTransform(kept);
  kit::Label::setText(text);
}
