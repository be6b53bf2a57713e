/*
 * Draws toImage over the full canvas, which takes its size, then image on top.
 */
#include "photo/editing/UIImage+MergeImage.h"

#include "kit/graphics/GraphicsContext.h"

kit::ImagePtr addImage(const kit::ImagePtr& image, const kit::ImagePtr& toImage, const kit::Rect& inRect) {
  if (!toImage || toImage->isEmpty()) return nullptr;
  const kit::Size size = toImage->size();
  kit::GraphicsContext canvas(size, false, 1);
  canvas.drawImage(*toImage, kit::Rect{0, 0, size.width, size.height});
  // Without an overlay the result is simply a redrawn base.
  if (image && !image->isEmpty()) canvas.drawImage(*image, inRect);
  return canvas.makeImage();
}
