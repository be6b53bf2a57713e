#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/text/TextMeasurer.h"
#include "kit/views/View.h"

namespace kit {

enum class BaselineAdjustment { AlignBaselines = 0, AlignCenters = 1, None = 2 };

// A read-only text. Plain text and attributed text are two views of one value: setting one
// replaces the other (the attributed form takes the label's font, colour and alignment).
// Measuring goes through the one text measurer.
class Label : public View {
 public:
  Label();

  const std::string& text() const { return text_; }
  virtual void setText(const std::string& text);
  const std::optional<AttributedString>& attributedText() const { return attributedText_; }
  virtual void setAttributedText(std::optional<AttributedString> text);
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  Color textColor() const { return textColor_; }
  void setTextColor(Color c);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a);
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int n);
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode m);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
  void setAdjustsFontSizeToFitWidth(bool a) { adjustsFontSize_ = a, setNeedsDisplay(); }
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double f) { minimumScaleFactor_ = f, setNeedsDisplay(); }
  BaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
  void setBaselineAdjustment(BaselineAdjustment b) { baselineAdjustment_ = b; }
  std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = c, setNeedsDisplay(); }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { highlighted_ = h, setNeedsDisplay(); }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e, setNeedsDisplay(); }
  std::optional<Color> shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> c) { shadowColor_ = c, setNeedsDisplay(); }
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size s) { shadowOffset_ = s, setNeedsDisplay(); }
  double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
  void setPreferredMaxLayoutWidth(double w) { preferredMaxLayoutWidth_ = w; }

  // The text as drawn: the attributed text, or the plain text with the label's attributes.
  AttributedString displayedText() const;
  // The font size the text is drawn at: the font's, or smaller when it shrinks to fit the width.
  double displayedFontSize() const;
  // The size of the text laid out within `size` (0 for an unbounded side), rounded up; a
  // one-line label takes its natural width.
  Size sizeThatFits(Size size) const override;
  Size intrinsicContentSize() const;
  // The rectangle the text takes in the bounds (centred vertically, as on the platform).
  virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
  // Draws the text (override point: subclasses inset the rectangle or draw more, then call it).
  virtual void drawTextInRect(const Rect& rect);
  void drawRect(const Rect& rect) override;
  bool drawsContent() const override { return true; }

  // The layout options of the label's settings.
  TextLayoutOptions layoutOptions(Size maxSize, int numberOfLines) const;

  // Hit testing the text as drawn in the bounds, in the label's coordinates: the UTF-16 index of
  // the character at a point (none off the text or on a "…"), the rectangles of a range.
  std::optional<int64_t> characterIndexAtPoint(Point p) const;
  std::vector<Rect> rectsForCharacterRange(Range range) const;

 protected:
  std::string defaultAccessibilityLabel() const override { return text(); }

 private:
  // What drawing the text in a rectangle lays out, and where.
  struct TextDrawing {
    AttributedString text;
    Font font;
    TextLayoutOptions options;
    Rect box;
  };
  TextDrawing textDrawing(const Rect& rect) const;
  std::string text_;
  std::optional<AttributedString> attributedText_;
  Font font_ = Font::system(17);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
  bool adjustsFontSize_ = false;
  double minimumScaleFactor_ = 0;
  BaselineAdjustment baselineAdjustment_ = BaselineAdjustment::AlignBaselines;
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  bool enabled_ = true;
  std::optional<Color> shadowColor_;
  Size shadowOffset_{0, -1};
  double preferredMaxLayoutWidth_ = 0;
};

}  // namespace kit
