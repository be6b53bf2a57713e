/*
 * Turns a view into a picture through kit::Renderer.
 */
#include "foundation/UIView+ImageFromView.h"

#include "kit/Renderer.h"

kit::ImagePtr createImageFromView(kit::View& view) {
  return kit::Renderer::render(view, 1);
}
