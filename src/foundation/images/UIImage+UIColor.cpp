/*
 * Fills a one-point canvas at scale 1, giving a single pixel whatever the screen.
 */
#include "foundation/images/UIImage+UIColor.h"

#include "kit/graphics/GraphicsContext.h"

kit::ImagePtr createImageWithColor(const kit::Color& color) {
  kit::GraphicsContext canvas({1, 1}, false, 1);
  canvas.setFillColor(color);
  canvas.fillRect(kit::Rect{0, 0, 1, 1});
  return canvas.makeImage();
}
