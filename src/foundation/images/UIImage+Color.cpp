/*
 * Builds pictures by filling a canvas with a colour and, for tints, compositing a source picture
 * onto that fill. The short overloads only choose a size or a blend mode; the longest one of each
 * name does the drawing.
 */
#include "foundation/images/UIImage+Color.h"

#include "kit/graphics/GraphicsContext.h"

kit::ImagePtr imageFromContextWithColor(const kit::Color& color, kit::Size size) {
  kit::GraphicsContext canvas(size, false, 0);
  canvas.setFillColor(color);
  canvas.fillRect(kit::Rect{0, 0, size.width, size.height});
  return canvas.makeImage();
}

kit::ImagePtr imageFromContextWithColor(const kit::Color& color) {
  return imageFromContextWithColor(color, {1, 1});
}

kit::ImagePtr imageWithTintColor(const kit::ImagePtr& image, const kit::Color& color) {
  return imageWithTintColor(image, color, static_cast<int32_t>(kit::BlendMode::DestinationIn));
}

kit::ImagePtr imageWithGradientTintColor(const kit::ImagePtr& image, const kit::Color& color) {
  return imageWithTintColor(image, color, static_cast<int32_t>(kit::BlendMode::Overlay));
}

kit::ImagePtr imageWithTintColor(const kit::ImagePtr& image, const kit::Color& color, int32_t blendMode) {
  if (!image) return nullptr;
  // A number outside the enum's range becomes 0 before the cast, so the canvas gets a mode it
  // knows.
  if (blendMode < 0 || blendMode > static_cast<int32_t>(kit::BlendMode::PlusLighter)) blendMode = 0;
  auto mode = static_cast<kit::BlendMode>(blendMode);
  kit::Size s = image->size();
  kit::Rect all{0, 0, s.width, s.height};
  kit::GraphicsContext canvas(s, false, 0);
  canvas.setFillColor(color);
  canvas.fillRect(all);
  canvas.drawImage(*image, all, mode, 1);
  // The fill covers the whole rectangle, so other modes can leave colour where the picture is
  // transparent; destination-in multiplies what is there by the picture's alpha. When that was
  // already the mode, a second pass would apply alpha twice, turning 0.5 into 0.25.
  if (mode != kit::BlendMode::DestinationIn) canvas.drawImage(*image, all, kit::BlendMode::DestinationIn, 1);
  return canvas.makeImage();
}
