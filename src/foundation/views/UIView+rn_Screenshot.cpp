/*
 * Each stage can fail: a render or a JPEG encoding that yields nothing ends the work with null, so
 * callers must check.
 */
#include "foundation/views/UIView+rn_Screenshot.h"

#include "kit/graphics/Renderer.h"

kit::ImagePtr jpegScreenshot(kit::View& view) {
  auto picture = kit::Renderer::render(view, 1);
  if (!picture) return nullptr;
  auto jpeg = kit::jpegRepresentation(*picture, 0.75);
  if (!jpeg) return nullptr;
  return kit::Image::imageWithData(*jpeg);
}

kit::ImagePtr rn_screenshot(kit::View& view) {
  return jpegScreenshot(view);
}
