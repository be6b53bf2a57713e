/*
 * Turns a stored bitmap on a surface sized to hold it, and stretches pictures by way of PNG data.
 */
#include "foundation/images/UIImage+Rotate.h"

#include <cmath>

namespace {
constexpr uint64_t kLargestSide = 1 << 15;
}

std::unique_ptr<kit::GraphicsContext> createARGBBitmapContext(uint64_t width, uint64_t height, uint64_t) {
  // Checked while still 64-bit, so the casts to int below cannot overflow.
  if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return nullptr;
  return kit::GraphicsContext::bitmap(static_cast<int>(width), static_cast<int>(height));
}

kit::ImagePtr rotateInRadians(const kit::ImagePtr& image, double radians) {
  if (!image) return nullptr;
  double W = image->pixelWidth(), H = image->pixelHeight();
  // Absolute values make the box formula hold in every quadrant: 200 × 100 turned by a quarter,
  // either way, needs 100 × 200.
  double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  // The rotated box; a hair of slack keeps exact sides from truncating one pixel short.
  double rw = W * c + H * s, rh = W * s + H * c;
  auto surface = createARGBBitmapContext(static_cast<uint64_t>(rw + 1e-9), static_cast<uint64_t>(rh + 1e-9), 0);
  if (!surface) return nullptr;
  surface->setShouldAntialias(true);
  surface->setInterpolationQuality(kit::InterpolationQuality::High);
  // The origin moves to the surface's centre before the turn, and the bitmap is then drawn centred
  // on that origin. Turning first would rotate the shift as well and move the picture off centre.
  surface->translate(rw / 2, rh / 2);
  surface->rotate(radians);
  surface->drawRawImage(*image, kit::Rect{-W / 2, -H / 2, W, H});
  return surface->makeImage();
}

kit::ImagePtr scalarImageToSize(const kit::ImagePtr& image, kit::Size size) {
  if (!image || size.isEmpty()) return nullptr;
  kit::GraphicsContext canvas(size, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, size.width, size.height});
  // The result is decoded from the encoded bytes rather than taken from the canvas; failed
  // encoding returns nothing.
  auto png = kit::pngRepresentation(*canvas.makeImage());
  if (!png) return nullptr;
  return kit::Image::imageWithData(*png);
}
