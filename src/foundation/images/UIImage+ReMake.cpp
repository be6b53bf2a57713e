/*
 * Centres a zoomed picture on a canvas of a given size, for any picture or for the placeholder
 * resource.
 */
#include "foundation/images/UIImage+ReMake.h"

#include "kit/graphics/GraphicsContext.h"

kit::ImagePtr remakeImageWithFullSize(const kit::ImagePtr& image, kit::Size fullSize, double zoom) {
  if (!image) return nullptr;
  kit::Size s = image->size();
  double dw = s.width * zoom, dh = s.height * zoom;
  kit::GraphicsContext canvas(fullSize, false, 0);
  // A 40-point side at zoom 0.5 on 100 points is 20 long and starts at 40; an oversized one starts
  // below zero and is trimmed evenly.
  canvas.drawImage(*image, kit::Rect{(fullSize.width - dw) / 2, (fullSize.height - dh) / 2, dw, dh});
  return canvas.makeImage();
}

kit::ImagePtr phImageWithSize(kit::Size fullSize, double zoom) {
  auto placeholder = kit::Image::imageNamed("empty_picture");
  if (!placeholder) return nullptr;
  return remakeImageWithFullSize(placeholder, fullSize, zoom);
}
