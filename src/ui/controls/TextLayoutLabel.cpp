/*
 * Replaces the label's own drawing with justified text whose character and line gaps can be set.
 * The setters only store a value and ask for a redraw; layoutText builds the attributes afresh at
 * each drawing.
 */
#include "ui/controls/TextLayoutLabel.h"

#include <algorithm>
#include <cmath>

#include "kit/graphics/GraphicsContext.h"

void TextLayoutLabel::initWithFrame(const kit::Rect& frame) {
  Label::initWithFrame(frame);
  charSpace_ = 2;
  lineSpace_ = 5;
}

void TextLayoutLabel::awakeFromNib() {
  charSpace_ = 2;
  lineSpace_ = 5;
}

void TextLayoutLabel::setCharSpace(double s) {
  charSpace_ = s;
  setNeedsDisplay();
}

void TextLayoutLabel::setLineSpace(double s) {
  lineSpace_ = s;
  setNeedsDisplay();
}

kit::AttributedString TextLayoutLabel::layoutText() const {
  kit::TextAttributes a;
  a.font = font();
  // Kerning is cut to whole points and held to a signed byte's range: 2.9 becomes 2, and 300
  // becomes 127.
  if (charSpace_ != 0) a.kern = std::clamp(std::trunc(charSpace_), -128.0, 127.0);
  a.foregroundColor = textColor();
  kit::ParagraphStyle p;
  p.alignment = kit::TextAlignment::Justified;
  p.lineSpacing = lineSpace_;
  p.paragraphSpacing = 5;
  a.paragraphStyle = p;
  return kit::AttributedString(text(), a);
}

// Ignores the rectangle passed in and fills the whole bounds.
void TextLayoutLabel::drawTextInRect(const kit::Rect&) {
  if (text().empty()) return;
  auto* context = kit::GraphicsContext::current();
  if (!context) return;
  const kit::Rect b = bounds();
  kit::TextLayoutOptions options;
  options.maxSize = b.size;
  options.alignment = kit::TextAlignment::Justified;
  context->drawText(layoutText(), {0, 0, b.width(), b.height()}, font(), options);
}
