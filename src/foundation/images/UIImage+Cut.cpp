/*
 * Cuts pictures to a rectangle or a circle and renders views into pictures. The rectangle cut is
 * imageFromImage under another name, and the screen picture is cutFromView applied to the key
 * window.
 */
#include "foundation/images/UIImage+Cut.h"

#include <algorithm>

#include "foundation/images/UIImage+Geometry.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/Renderer.h"
#include "kit/views/Window.h"

kit::ImagePtr cutWithFrame(const kit::ImagePtr& image, const kit::Rect& rect) {
  return imageFromImage(image, rect);
}

kit::Size sizeFromImage(const kit::Image&, const kit::Image& image) {
  kit::Size s = image.size();
  double m = std::min(s.width, s.height);
  return {m, m};
}

kit::ImagePtr roundImage(const kit::ImagePtr& image) {
  if (!image) return nullptr;
  kit::Size square = sizeFromImage(*image, *image);
  kit::Rect all{0, 0, square.width, square.height};
  kit::GraphicsContext canvas(square, false, 0);
  // The clip affects only later drawing, so it has to come before drawImage.
  canvas.clipToPath(kit::Path::ellipse(all));
  // Squeezes rather than crops: a 200 × 100 picture lands in 100 × 100 with its width halved.
  canvas.drawImage(*image, all);
  return canvas.makeImage();
}

kit::ImagePtr cutFromView(kit::View& view) {
  return kit::Renderer::render(view, 0);
}

kit::ImagePtr cutScreen() {
  auto key = kit::Window::keyWindow();
  return key ? cutFromView(*key) : nullptr;
}
