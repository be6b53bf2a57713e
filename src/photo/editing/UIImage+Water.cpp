/*
 * Stamps a text or picture mark onto a copy of a picture. Both entry points draw the receiver into
 * a fresh canvas, work out the mark's rectangle and draw the mark there; text is first measured by
 * calWidth, and both paths get their position from rectWithRect. Coordinates are in the picture's
 * own size units, whatever the canvas scale.
 */
#include "photo/editing/UIImage+Water.h"

#include <cmath>

#include "kit/graphics/GraphicsContext.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Font.h"
#include "kit/text/TextMeasurer.h"

namespace {

// These values are what callers pass as a plain int32_t direction, so renumbering them would move
// existing marks.
enum Position : int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Centre = 4 };

// The picture drawn at its size into a canvas of the screen's scale.
std::unique_ptr<kit::GraphicsContext> canvasWith(const kit::Image& picture) {
  const kit::Size size = picture.size();
  auto canvas = std::make_unique<kit::GraphicsContext>(size, false, 0);
  canvas->drawImage(picture, kit::Rect{0, 0, size.width, size.height});
  return canvas;
}

}  // namespace

kit::Rect rectWithRect(const kit::Image& /*receiver*/, const kit::Rect& rect, kit::Size size, int32_t direction,
                       kit::Point marginXY) {
  // Capitals are the enclosing area, small letters the mark. A 60 by 20 mark at BottomRight of a
  // 300 by 200 area starts at (240, 180).
  const double W = rect.size.width, H = rect.size.height, w = size.width, h = size.height;
  kit::Point origin{0, 0};
  switch (direction) {
    case TopRight:
      origin = {W - w, 0};
      break;
    case BottomLeft:
      origin = {0, H - h};
      break;
    case BottomRight:
      origin = {W - w, H - h};
      break;
    case Centre:
      origin = {(W - w) / 2, (H - h) / 2};
      break;
    default:
      break;
  }
  // The margin is added whatever the corner, so moving inward from the right or bottom takes
  // negative values: (-10, -10) turns (240, 180) into (230, 170). Nothing is clamped, and an
  // oversized mark can start at a negative position.
  return {origin.x + marginXY.x, origin.y + marginXY.y, w, h};
}

kit::Rect calWidth(const kit::Image& receiver, const std::string& text, const kit::TextAttributes& attr,
                   int32_t direction, const kit::Rect& rect, kit::Point marginXY) {
  kit::TextLayoutOptions oneLine;
  oneLine.numberOfLines = 1;
  // Falls back to the 17-point system font when the attributes name none.
  const kit::Font font = attr.font.value_or(kit::Font::system(17));
  const kit::Size size = kit::TextMeasurer::current().measure(kit::AttributedString(text, attr), font, oneLine).size;
  // Rounded up so that the box is no smaller than the measured text.
  return rectWithRect(receiver, rect, {std::ceil(size.width), std::ceil(size.height)}, direction, marginXY);
}

kit::ImagePtr waterWithText(const kit::Image& receiver, const std::string& text, int32_t direction,
                            const kit::Color& fontColor, double fontPoint, kit::Point marginXY) {
  if (receiver.isEmpty()) return nullptr;
  auto canvas = canvasWith(receiver);
  kit::TextAttributes attr;
  attr.font = kit::Font::system(fontPoint);
  attr.foregroundColor = fontColor;
  const kit::Size size = receiver.size();
  const kit::Rect mark = calWidth(receiver, text, attr, direction, {0, 0, size.width, size.height}, marginXY);
  // Only the origin is used; the measured size has already done its work in placing it. attr.font
  // was set above, so the dereference is valid.
  canvas->drawText(kit::AttributedString(text, attr), mark.origin, *attr.font);
  return canvas->makeImage();
}

kit::ImagePtr waterWithWaterImage(const kit::Image& receiver, const kit::Image& waterImage, int32_t direction,
                                  kit::Size waterSize, kit::Point marginXY) {
  if (receiver.isEmpty()) return nullptr;
  auto canvas = canvasWith(receiver);
  // Both sides must be zero to select the mark's own size; a size with one zero side is used as
  // given.
  const kit::Size markSize = waterSize.width == 0 && waterSize.height == 0 ? waterImage.size() : waterSize;
  const kit::Size size = receiver.size();
  const kit::Rect mark = rectWithRect(receiver, {0, 0, size.width, size.height}, markSize, direction, marginXY);
  // An empty mark still returns the picture, just without a stamp.
  if (!waterImage.isEmpty()) canvas->drawImage(waterImage, mark);
  return canvas->makeImage();
}
