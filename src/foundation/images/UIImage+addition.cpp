/*
 * Redraws pictures upright within a size limit, lays one picture over another, renders views and
 * reports the result of an album save. Both scaling functions work out their bounds from the
 * stored pixel sides and leave orientation to drawUpright, which exchanges the sides if needed.
 * The bounds passed to it must therefore be those before the exchange.
 */
#include "foundation/images/UIImage+addition.h"

#include "kit/controls/AlertView.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/stores/Bundle.h"

namespace {

using O = kit::ImageOrientation;

// These four orientations show the bitmap a quarter turn round, so its stored width is seen as
// height.
bool isSideways(O o) {
  return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

// Draws the stored bitmap as shown for the orientation into bounds (bw, bh) (before exchanging).
kit::ImagePtr drawUpright(const kit::Image& image, O orientation, double bw, double bh) {
  // Only the tag changes here; drawing the retagged picture is what turns the pixels. Stored
  // bounds of 400 × 300 tagged Right give a canvas of 300 × 400.
  auto oriented = kit::Image::imageWithImage(image, 1, orientation);
  if (isSideways(orientation)) std::swap(bw, bh);
  kit::GraphicsContext canvas({bw, bh}, false, 1);
  canvas.drawImage(*oriented, kit::Rect{0, 0, bw, bh});
  return canvas.makeImage();
}

O orientationFor(const kit::Image& image, int64_t tag) {
  // A negative tag means the picture's own orientation.
  if (tag < 0) return image.imageOrientation();
  if (tag > 7) return O::Up;  // an unknown tag is shown as stored
  return static_cast<O>(tag);
}

}  // namespace

kit::ImagePtr scaleAndRotateImage(const kit::ImagePtr& image, int64_t resolution, int64_t orientation) {
  if (!image || image->isEmpty()) return nullptr;
  double W = image->pixelWidth(), H = image->pixelHeight();
  double L = static_cast<double>(static_cast<int32_t>(resolution));
  double bw = W, bh = H;
  // Limits the longer side and keeps the proportions; smaller pictures are not enlarged. With a
  // limit of 1000, 4000 × 3000 has a ratio of 4/3 and becomes 1000 × 750, while 3000 × 4000
  // becomes 750 × 1000.
  if (W > L || H > L) {
    double ratio = W / H;
    if (ratio > 1) {
      bw = L;
      bh = L / ratio;
    } else {
      bh = L;
      bw = L * ratio;
    }
  }
  return drawUpright(*image, orientationFor(*image, orientation), bw, bh);
}

kit::ImagePtr scaleImageWith(const kit::ImagePtr& image, int64_t width) {
  if (!image || image->isEmpty()) return nullptr;
  double W = image->pixelWidth(), H = image->pixelHeight();
  double L = static_cast<double>(static_cast<int32_t>(width));
  double bw = W, bh = H;
  // The limit applies to the stored width: 4000 × 3000 tagged Right with width 1000 gives bounds
  // of 1000 × 750, and a picture shown as 750 × 1000.
  if (W > L) {
    bw = L;
    bh = L / (W / H);
  }
  return drawUpright(*image, image->imageOrientation(), bw, bh);
}

double ImageHeightwithWidth(const kit::Image& image, int64_t width) {
  kit::Size s = image.size();
  // Guards the division; an empty picture takes no height.
  if (s.width == 0 || s.height == 0) return 0;
  // The height is worked out in single precision: 200 × 100 at width 50 gives 25.
  float ratio = static_cast<float>(s.height / s.width);
  return static_cast<double>(ratio * static_cast<float>(width));
}

kit::ImagePtr addImage(const kit::ImagePtr& image, const kit::ImagePtr& toImage) {
  if (!image) return nullptr;
  kit::Size s1 = image->size();
  kit::GraphicsContext canvas(s1, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, s1.width, s1.height});
  if (toImage) {
    kit::Size s2 = toImage->size();
    // Bottom-left corner at the added picture's own size; if it is taller than the base, y is
    // negative and its top is cut off.
    canvas.drawImage(*toImage, kit::Rect{0, s1.height - s2.height, s2.width, s2.height});
  }
  return canvas.makeImage();
}

kit::ImagePtr screenShotsImage(kit::View& view) {
  // Scale 1 gives one pixel per point, where cutFromView follows the screen's scale.
  return kit::Renderer::render(view, 1);
}

// Only the error matters here: its presence picks the failure alert, which shows the error's own
// description as the message.
void imageSavedToPhotosAlbum(const kit::ImagePtr&, const std::optional<kit::Error>& error, void*) {
  auto& bundle = kit::Bundle::main();
  auto alert = kit::make<kit::AlertView>();
  if (error) {
    alert->initWithTitle(bundle.localizedString("SaveFailedTitle"), error->localizedDescription, {},
                         bundle.localizedString("ButtonOK"), {});
  } else {
    alert->initWithTitle(bundle.localizedString("SaveSuccessTitle"), bundle.localizedString("SaveSuccessMessage"), {},
                         bundle.localizedString("ButtonOK"), {});
  }
  alert->show();
}
