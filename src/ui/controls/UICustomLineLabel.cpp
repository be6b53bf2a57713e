/*
 * Draws the text first and then fills a one-point bar over it, its height chosen by the line type
 * and its width measured from the text.
 */
#include "ui/controls/UICustomLineLabel.h"

#include "kit/graphics/GraphicsContext.h"
#include "kit/text/TextMeasurer.h"

void UICustomLineLabel::initWithFrame(const kit::Rect& frame) {
  Label::initWithFrame(frame);
  const kit::Rect f = this->frame();
  setFrame({f.x(), f.y(), f.width(), f.height() + 2});
}

std::optional<kit::Rect> UICustomLineLabel::lineRectForRect(const kit::Rect& r) const {
  double y;
  switch (lineType_) {
    case CustomLineTop:
      y = 2;
      break;
    case CustomLineMiddle:
      y = r.height() / 2;
      break;
    case CustomLineBottom:
      // In a height of 22 the bar fills 21 to 22, the last point inside the rectangle.
      y = r.height() - 1;
      break;
    default:
      return std::nullopt;
  }
  kit::TextLayoutOptions oneLine;
  oneLine.numberOfLines = 1;
  const double tw = kit::TextMeasurer::current().measure(text(), font(), oneLine).size.width;
  double x = 0;
  // With a width of 100 and a text of 40, x is 60 for Right and 30 for Center; other alignments
  // keep 0.
  if (textAlignment() == kit::TextAlignment::Right) x = r.width() - tw;
  if (textAlignment() == kit::TextAlignment::Center) x = (r.width() - tw) / 2;
  return kit::Rect{x, y, tw, 1};
}

void UICustomLineLabel::drawTextInRect(const kit::Rect& rect) {
  Label::drawTextInRect(rect);
  auto line = lineRectForRect(rect);
  auto* context = kit::GraphicsContext::current();
  if (!line || !context) return;
  // Without a line colour the bar takes the context's current fill colour.
  if (lineColor_) context->setFillColor(lineColor_->withAlpha(1));
  context->fillRect(*line);
}
