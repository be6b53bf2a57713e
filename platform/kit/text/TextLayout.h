#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/text/AttributedString.h"
#include "kit/text/TextMeasurer.h"

namespace kit {

class GraphicsContext;

// Text laid out by pango with the registry's faces: lines wrapped at the width, cut at the
// height or the number of lines, the last visible line truncated with "…" where asked. The same
// layout measures and draws, so what is measured is what is drawn. Layout is independent of the
// canvas's scale.
class TextLayout {
 public:
  struct Line {
    Rect rect;        // from the layout's origin (top left), in points
    double baseline;  // from the layout's top
    Range range;      // the text it shows, in UTF-16 units (a truncated line: up to the end)
    bool truncated = false;
  };

  TextLayout(const AttributedString& text, const Font& defaultFont, const TextLayoutOptions& options);
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  const TextMeasurement& measurement() const;
  const std::vector<Line>& lines() const;  // the visible lines
  int totalLineCount() const;              // lines before cutting
  // Draws the visible lines with their top left at `origin`, in `defaultColor` where the text
  // gives no colour, with the canvas's alpha, blend mode and shadow.
  void draw(GraphicsContext& context, Point origin, const Color& defaultColor) const;

  // Hit testing, from the layout's origin. The UTF-16 index of the character whose box holds the
  // point: none off the visible lines (above, below, beside a line's text) or on the "…" of a
  // truncated line.
  std::optional<int64_t> characterIndexAtPoint(Point p) const;
  // The rectangles a range of the text takes, one per visible line it touches, as tall as the
  // line (text cut away by truncation has none).
  std::vector<Rect> rectsForRange(Range range) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
