/*
 * Holds a text with its style, measures it and draws it centred vertically. Sizing, drawing and
 * hit testing start from displayedText, which merges the label's style into plain text.
 * textDrawing then settles text, font, options and box for a given rectangle, and both drawing and
 * the character lookups use its result, so a point maps to the glyphs as laid out for the bounds.
 * Setters that affect the drawing ask for a redraw.
 */
#include "kit/controls/Label.h"

#include <cmath>

#include "kit/graphics/GraphicsContext.h"
#include "kit/text/TextLayout.h"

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
    // The plain copy must be taken before the move below. It is what the empty-text checks and the
    // shrink-to-fit measuring read, also for attributed text.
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
  // Attributed text is returned as it stands, so the label's font, colours and highlight are not
  // applied to it here.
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
  // Without a scale factor the minimum equals the font's size, so the loop does not run and
  // nothing shrinks.
  double minSize = minimumScaleFactor_ > 0 ? font_.pointSize * minimumScaleFactor_ : font_.pointSize;
  auto& m = TextMeasurer::current();
  double size = font_.pointSize;
  while (size > minSize) {
    double w = m.measure(AttributedString(text_), font_.withSize(size), layoutOptions({0, 0}, 1)).size.width;
    if (w <= width) break;
    // Steps down by half a point but not past the minimum: 17 points with a factor of 0.6 stops at
    // 10.2, not 10. The minimum is accepted without measuring, even if the text is still too wide
    // there.
    size = std::max(minSize, size - 0.5);
  }
  return size;
}

Size Label::sizeThatFits(Size size) const {
  if (text_.empty()) return {0, 0};
  // One line takes its natural width whatever the size offered, as on the platform.
  double width = size.width > 0 && numberOfLines_ != 1 ? size.width : 0;
  auto r = TextMeasurer::current().measure(displayedText(), font_, layoutOptions({width, 0}, numberOfLines_));
  // Rounding up keeps a fractional measurement from yielding a frame slightly too small for its
  // text.
  return {std::ceil(r.size.width), std::ceil(r.size.height)};
}

Size Label::intrinsicContentSize() const {
  return sizeThatFits({numberOfLines_ != 1 ? preferredMaxLayoutWidth_ : 0, 0});
}

Rect Label::textRectForBounds(const Rect& b, int numberOfLines) const {
  if (text_.empty()) return {b.origin, {0, 0}};
  auto r =
      TextMeasurer::current().measure(displayedText(), font_, layoutOptions({b.width(), b.height()}, numberOfLines));
  // Capped at the bounds: a text 20.3 high in bounds 40 high takes 21 and starts 9.5 below the
  // top, while one 50 high takes the full 40.
  double h = std::min(std::ceil(r.size.height), b.height());
  double w = std::min(std::ceil(r.size.width), b.width());
  return {b.x(), b.y() + (b.height() - h) / 2, w, h};
}

Label::TextDrawing Label::textDrawing(const Rect& rect) const {
  // The text is centred vertically in the rectangle, laid out across its whole width.
  Rect tr = textRectForBounds(rect, numberOfLines_);
  TextDrawing d{displayedText(),
                font_.withSize(displayedFontSize()),
                layoutOptions({rect.width(), rect.height()}, numberOfLines_),
                {rect.x(), tr.y(), rect.width(), tr.height()}};
  // One line taller than the rectangle stays centred on it and overflows evenly above and below,
  // rather than hanging from its top edge with its lower part cut.
  if (!text_.empty() && tr.height() >= rect.height()) {
    auto m = TextMeasurer::current().measure(d.text, font_, d.options);
    double full = std::ceil(m.size.height);
    if (m.lineCount == 1 && full > rect.height())
      d.box = {rect.x(), rect.y() + (rect.height() - full) / 2, rect.width(), full};
  }
  // Plain text from displayedText carries the unshrunk font as an attribute, so the smaller font
  // has to be set on the text as well as in d.font.
  if (!attributedText_ && d.font.pointSize != font_.pointSize) {
    TextAttributes a;
    a.font = d.font;
    d.text.addAttributes(a, {0, d.text.length()});
  }
  return d;
}

void Label::drawTextInRect(const Rect& rect) {
  auto* gc = GraphicsContext::current();
  if (!gc || text_.empty()) return;
  TextDrawing d = textDrawing(rect);
  // Save and restore confine the dimming and the shadow to this text.
  gc->save();
  if (!enabled_) gc->setAlpha(0.5);
  if (shadowColor_) gc->setShadow(shadowOffset_, 0, *shadowColor_);
  gc->drawText(d.text, d.box, d.font, d.options);
  gc->restore();
}

std::optional<int64_t> Label::characterIndexAtPoint(Point p) const {
  if (text_.empty()) return std::nullopt;
  TextDrawing d = textDrawing(bounds());
  TextLayout layout(d.text, d.font, d.options);
  // The layout counts from its own origin, so the box's origin is taken off here and added back in
  // rectsForCharacterRange.
  return layout.characterIndexAtPoint({p.x - d.box.x(), p.y - d.box.y()});
}

std::vector<Rect> Label::rectsForCharacterRange(Range range) const {
  std::vector<Rect> out;
  if (text_.empty()) return out;
  TextDrawing d = textDrawing(bounds());
  TextLayout layout(d.text, d.font, d.options);
  for (Rect r : layout.rectsForRange(range))
    out.push_back({r.x() + d.box.x(), r.y() + d.box.y(), r.width(), r.height()});
  return out;
}

void Label::drawRect(const Rect&) {
  // The whole bounds are laid out whatever part is to be redrawn; otherwise the text would shift
  // with the dirty rectangle.
  drawTextInRect(bounds());
}

}  // namespace kit
