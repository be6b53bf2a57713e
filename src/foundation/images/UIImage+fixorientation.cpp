/*
 * Redraws a picture into a fresh bitmap so that its pixels no longer depend on an orientation tag.
 * One overload draws it as shown, the other draws the stored pixels raw. A null or upright picture
 * comes back as passed in, and a side under one pixel gives null.
 */
#include "foundation/images/UIImage+fixorientation.h"

#include "kit/graphics/GraphicsContext.h"

namespace {
bool isSideways(kit::ImageOrientation o) {
  using O = kit::ImageOrientation;
  return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}
}  // namespace

kit::ImagePtr fixOrientation(const kit::ImagePtr& image) {
  if (!image || image->imageOrientation() == kit::ImageOrientation::Up) return image;
  kit::Size size = image->size();
  int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  if (w <= 0 || h <= 0) return nullptr;
  kit::GraphicsContext canvas({double(w), double(h)}, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, double(w), double(h)});
  return canvas.makeImage();
}

kit::ImagePtr fixOrientation(const kit::Image&, const kit::ImagePtr& image) {
  if (!image || image->imageOrientation() == kit::ImageOrientation::Up) return image;
  kit::Size size = image->size();
  int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  // The size is that of the shown picture, so a quarter turn is undone: shown 30 by 40 is stored
  // 40 by 30.
  if (isSideways(image->imageOrientation())) std::swap(w, h);
  if (w <= 0 || h <= 0) return nullptr;
  auto surface = kit::GraphicsContext::bitmap(w, h);
  surface->drawRawImage(*image, kit::Rect{0, 0, double(w), double(h)});
  return surface->makeImage();
}
