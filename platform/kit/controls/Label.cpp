#include "kit/controls/Label.h"

#include <cmath>

#include "kit/graphics/GraphicsContext.h"

namespace kit {

Label::Label() {
  setUserInteractionEnabled(false);
  setContentMode(ContentMode::Redraw);
  setBackgroundColor(std::nullopt);
  setOpaque(false);
}

void Label::setText(const std::string& text) {
  text_ = text;
  attributedText_.reset();
  setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  if (text) {
    text_ = text->string();
  } else {
    text_.clear();
  }
  attributedText_ = std::move(text);
  setNeedsDisplay();
}

void Label::setFont(const Font& f) {
  font_ = f;
  setNeedsDisplay();
}

void Label::setTextColor(Color c) {
  textColor_ = c;
  setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment a) {
  alignment_ = a;
  setNeedsDisplay();
}

void Label::setNumberOfLines(int n) {
  numberOfLines_ = n;
  setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode m) {
  lineBreakMode_ = m;
  setNeedsDisplay();
}

AttributedString Label::displayedText() const {
  if (attributedText_) return *attributedText_;
  TextAttributes a;
  a.font = font_;
  a.foregroundColor = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
  ParagraphStyle p;
  p.alignment = alignment_;
  p.lineBreakMode = lineBreakMode_;
  a.paragraphStyle = p;
  return AttributedString(text_, a);
}

TextLayoutOptions Label::layoutOptions(Size maxSize, int numberOfLines) const {
  TextLayoutOptions o;
  o.maxSize = maxSize;
  o.numberOfLines = numberOfLines;
  o.lineBreakMode = lineBreakMode_;
  o.alignment = alignment_;
  return o;
}

double Label::displayedFontSize() const {
  if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_.pointSize;
  double width = bounds().width();
  double minSize = minimumScaleFactor_ > 0 ? font_.pointSize * minimumScaleFactor_ : font_.pointSize;
  auto& m = TextMeasurer::current();
  double size = font_.pointSize;
  while (size > minSize) {
    double w = m.measure(AttributedString(text_), font_.withSize(size), layoutOptions({0, 0}, 1)).size.width;
    if (w <= width) break;
    size = std::max(minSize, size - 0.5);
  }
  return size;
}

Size Label::sizeThatFits(Size size) const {
  if (text_.empty()) return {0, 0};
  // One line takes its natural width whatever the size offered, as on the platform.
  double width = size.width > 0 && numberOfLines_ != 1 ? size.width : 0;
  auto r = TextMeasurer::current().measure(displayedText(), font_, layoutOptions({width, 0}, numberOfLines_));
  return {std::ceil(r.size.width), std::ceil(r.size.height)};
}

Size Label::intrinsicContentSize() const {
  return sizeThatFits({numberOfLines_ != 1 ? preferredMaxLayoutWidth_ : 0, 0});
}

Rect Label::textRectForBounds(const Rect& b, int numberOfLines) const {
  if (text_.empty()) return {b.origin, {0, 0}};
  auto r =
      TextMeasurer::current().measure(displayedText(), font_, layoutOptions({b.width(), b.height()}, numberOfLines));
  double h = std::min(std::ceil(r.size.height), b.height());
  double w = std::min(std::ceil(r.size.width), b.width());
  return {b.x(), b.y() + (b.height() - h) / 2, w, h};
}

void Label::drawTextInRect(const Rect& rect) {
  auto* gc = GraphicsContext::current();
  if (!gc || text_.empty()) return;
  // The text is centred vertically in the rectangle, laid out across its whole width.
  Rect tr = textRectForBounds(rect, numberOfLines_);
  Rect box{rect.x(), tr.y(), rect.width(), tr.height()};
  Font f = font_.withSize(displayedFontSize());
  AttributedString text = displayedText();
  if (!attributedText_ && f.pointSize != font_.pointSize) {
    TextAttributes a;
    a.font = f;
    text.addAttributes(a, {0, text.length()});
  }
  gc->save();
  if (!enabled_) gc->setAlpha(0.5);
  if (shadowColor_) gc->setShadow(shadowOffset_, 0, *shadowColor_);
  gc->drawText(text, box, f, layoutOptions({rect.width(), rect.height()}, numberOfLines_));
  gc->restore();
}

void Label::drawRect(const Rect&) {
  drawTextInRect(bounds());
}

}  // namespace kit
