#pragma once

#include "kit/controls/Label.h"
#include "kit/text/AttributedString.h"

// A label that draws its text with its own character and line spacing: justified, laid out in
// its whole bounds from the top; the label's own alignment and line limit take no part.
class TextLayoutLabel : public kit::Label {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  // Made from an interface file: the same spacings.
  virtual void awakeFromNib();

  double charSpace() const { return charSpace_; }
  void setCharSpace(double s);
  double lineSpace() const { return lineSpace_; }
  void setLineSpace(double s);

  // The text as drawn: the label's font and colour, the kerning (charSpace truncated to a whole
  // number, kept between -128 and 127; none for 0), justified paragraphs with lineSpace between
  // lines and 5 between paragraphs.
  kit::AttributedString layoutText() const;
  void drawTextInRect(const kit::Rect& rect) override;

 private:
  double charSpace_ = 2;
  double lineSpace_ = 5;
};
