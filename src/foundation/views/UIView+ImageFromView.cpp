/*
 * Draws a view at one pixel per point.
 */
#include "foundation/views/UIView+ImageFromView.h"

#include "kit/graphics/Renderer.h"

kit::ImagePtr createImageFromView(kit::View& view) {
  return kit::Renderer::render(view, 1);
}
