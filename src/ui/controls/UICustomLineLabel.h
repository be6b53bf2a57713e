#pragma once

#include <optional>

#include "kit/controls/Label.h"
#include "kit/graphics/Color.h"

enum CustomLineType : int64_t {
  CustomLineNone = 0,
  CustomLineTop = 1,
  CustomLineMiddle = 2,
  CustomLineBottom = 3,
};

// A label that draws a one-point line over, through or under its text (a struck-through former
// price, an underlined value), exactly as wide as the text on one line.
class UICustomLineLabel : public kit::Label {
 public:
  // The label is 2 points higher than the frame asked for.
  void initWithFrame(const kit::Rect& frame) override;

  void setLineType(int64_t t) { lineType_ = t; }
  void setLineColor(std::optional<kit::Color> c) { lineColor_ = c; }

  // Where the line goes for a drawing rectangle; none for CustomLineNone.
  std::optional<kit::Rect> lineRectForRect(const kit::Rect& rect) const;
  void drawTextInRect(const kit::Rect& rect) override;

 private:
  int64_t lineType_ = CustomLineNone;
  std::optional<kit::Color> lineColor_;
};
