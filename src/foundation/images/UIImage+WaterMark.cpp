/*
 * Draws text or a second picture over a base picture and returns the result as a new one. The two
 * string watermarks share overImage, which prepares the canvas and calls back for the text. Most
 * of the drawing uses a canvas measured from the top, but the raw bitmap draws count from the
 * bottom, so the corner arithmetic differs between functions.
 */
#include "foundation/images/UIImage+WaterMark.h"

#include <functional>

#include "kit/graphics/GraphicsContext.h"
#include "kit/text/AttributedString.h"

namespace {
kit::AttributedString withFont(const std::string& text, const kit::Font& font) {
  kit::TextAttributes attributes;
  attributes.font = font;
  return kit::AttributedString(text, attributes);
}

// The picture at its own size with `draw` done over it in the fill colour; none without a picture.
kit::ImagePtr overImage(const kit::ImagePtr& image, const kit::Color& color,
                        const std::function<void(kit::GraphicsContext&)>& draw) {
  // draw runs before this returns and is not kept, so callers may capture their arguments by
  // reference.
  if (!image) return nullptr;
  kit::Size s = image->size();
  kit::GraphicsContext canvas(s, false, 0);
  canvas.drawImage(*image, kit::Rect{0, 0, s.width, s.height});
  canvas.setFillColor(color);
  draw(canvas);
  return canvas.makeImage();
}
}  // namespace

kit::ImagePtr imageWithLogoText(const kit::ImagePtr& image, const kit::ImagePtr& logo, const std::string& text) {
  if (!logo) return nullptr;
  kit::Size l = logo->size();
  // The image itself is not drawn; only its height is read, to place the text.
  double rh = image ? image->size().height : 0;
  kit::GraphicsContext canvas({200, l.height}, false, 1);
  // Flips the vertical axis, y becoming l.height - y, so that the raw draw comes out upright. save
  // and restore confine the flip to the logo; without them the text would be mirrored too.
  canvas.save();
  canvas.translate(0, l.height);
  canvas.scaleBy(1, -1);
  canvas.drawRawImage(*logo, kit::Rect{0, 0, l.width, l.height});
  canvas.restore();
  canvas.setFillColor(kit::Color::redColor());
  kit::Font font = kit::Font::system(12);
  canvas.drawText(withFont(text, font), kit::Rect{10, rh - 20, 200, 80}, font);
  return canvas.makeImage();
}

kit::ImagePtr imageWithStringWaterMark(const kit::ImagePtr& image, const std::string& text, const kit::Rect& rect,
                                       const kit::Color& color, const kit::Font& font) {
  return overImage(image, color, [&](kit::GraphicsContext& canvas) {
    // overImage has already drawn the picture, so the shadow falls on the text alone.
    canvas.setShadow({20, 20}, 10);
    canvas.drawText(withFont(text, font), rect, font);
  });
}

kit::ImagePtr imageWithStringWaterMark(const kit::ImagePtr& image, const std::string& text, kit::Point point,
                                       const kit::Color& color, const kit::Font& font) {
  return overImage(image, color,
                   [&](kit::GraphicsContext& canvas) { canvas.drawText(withFont(text, font), point, font); });
}

kit::ImagePtr imageWithLogoImage(const kit::Image&, const kit::ImagePtr& image, const kit::ImagePtr& logo) {
  if (!image) return nullptr;
  // Sides are point sizes cut to whole numbers. One below a point becomes 0 and is turned away
  // before a surface is requested.
  int iw = static_cast<int>(image->size().width), ih = static_cast<int>(image->size().height);
  if (iw <= 0 || ih <= 0) return nullptr;
  auto surface = kit::GraphicsContext::bitmap(iw, ih);
  surface->drawRawImage(*image, kit::Rect{0, 0, double(iw), double(ih)});
  if (logo) {
    int lw = static_cast<int>(logo->size().width), lh = static_cast<int>(logo->size().height);
    // The surface's origin is at the bottom left, so y = 0 is the bottom edge. A logo 80 wide on
    // an image 300 wide starts at x = 220; one wider than the image starts below zero and loses
    // its left part.
    surface->drawRawImage(*logo, kit::Rect{double(iw - lw), 0, double(lw), double(lh)});
  }
  return surface->makeImage();
}

kit::ImagePtr imageWithWaterMask(const kit::ImagePtr& image, const kit::ImagePtr& mask, const kit::Rect& rect) {
  if (!image) return nullptr;
  kit::Size s = image->size();
  kit::GraphicsContext canvas(s, false, 0);
  canvas.drawImage(*image, kit::Rect{0, 0, s.width, s.height});
  // The mask is stretched to the rectangle, and parts outside the picture are lost. Without a mask
  // the result is a plain redraw.
  if (mask) canvas.drawImage(*mask, rect);
  return canvas.makeImage();
}

kit::ImagePtr imageWithTransImage(const kit::Image&, const kit::ImagePtr& image,
                                  const kit::ImagePtr& transparentImage) {
  if (!image) return nullptr;
  kit::Size s1 = image->size();
  kit::GraphicsContext canvas(s1, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, s1.width, s1.height});
  if (transparentImage) {
    kit::Size s2 = transparentImage->size();
    // This canvas counts y downwards, so the bottom corner needs the difference of heights: 300
    // and 50 give y = 250. The overlay keeps its own size. Its alpha is the single-precision 0.4,
    // which differs slightly from the double.
    canvas.drawImage(*transparentImage, kit::Rect{0, s1.height - s2.height, s2.width, s2.height},
                     kit::BlendMode::Overlay, static_cast<double>(0.4f));
  }
  return canvas.makeImage();
}
