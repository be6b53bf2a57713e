/*
 * Crops, stretches and joins pictures. imageFromImage copies pixels straight out of the stored
 * bitmap, while the others draw onto a new canvas and let its edges cut off what falls outside.
 * Their offsets are therefore often negative, which is how a picture is centred.
 */
#include "foundation/images/UIImage+Geometry.h"

#include <algorithm>
#include <cmath>

#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/ImageCV.h"
#include "kit/system/Device.h"

kit::ImagePtr imageFromImage(const kit::ImagePtr& image, const kit::Rect& rect) {
  if (!image || image->isEmpty()) return nullptr;
  // Rounds to whole pixels first and clips second, so that rounding cannot push the region past
  // the bitmap's edge, which OpenCV rejects.
  kit::Rect r =
      rect.integral().intersection(kit::Rect{0, 0, double(image->pixelWidth()), double(image->pixelHeight())});
  if (r.isEmpty()) return nullptr;
  cv::Rect roi(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
  // A cv::Mat region shares the source's pixels; clone() gives the new picture its own.
  return kit::imageFromMat(kit::matOf(*image)(roi).clone(), 1, kit::ImageOrientation::Up);
}

kit::ImagePtr imageWithImage(const kit::ImagePtr& image, kit::Size size) {
  if (!image) return nullptr;
  kit::GraphicsContext canvas(size, false, 1);
  canvas.drawImage(*image, kit::Rect{0, 0, size.width, size.height});
  return canvas.makeImage();
}

kit::ImagePtr resetSize(const kit::ImagePtr& image) {
  if (!image) return nullptr;
  kit::Size s = image->size();
  return imageWithImage(image, {2 * s.width, 2 * s.height});
}

kit::ImagePtr clippingPicture(const kit::ImagePtr& image, kit::Size size) {
  if (!image || size.isEmpty()) return nullptr;
  kit::Size s = image->size();
  double rw = s.width / size.width, rh = s.height / size.height;
  double W, H;
  kit::Point at;
  // The side with the smaller ratio is kept whole and the other is trimmed. For a 300 × 100
  // picture and a size of 100 × 100, rw is 3 and rh is 1, so the canvas is 100 × 100 and the
  // picture starts at x = -100, losing 100 on each side.
  if (rw > rh) {
    W = size.width * rh, H = s.height;
    at = {(W - s.width) / 2, 0};
  } else {
    W = s.width, H = size.height * rw;
    at = {0, (H - s.height) / 2};
  }
  kit::GraphicsContext canvas({W, H}, false, 1);
  canvas.drawImage(*image, at);
  return canvas.makeImage();
}

kit::ImagePtr squareImageFromImage(const kit::ImagePtr& image, double side) {
  if (!image || side <= 0) return nullptr;
  kit::Size s = image->size();
  double factor;
  kit::Point at;
  if (s.width > s.height) {
    factor = side / s.height;
    // The offset is in picture points, because the canvas is scaled before drawing. With 300 × 100
    // and side 50, the factor is 0.5 and x is -100, so the picture spans -50 to 100 on the canvas.
    at = {-(s.width - s.height) / 2, 0};
  } else {
    factor = side / s.width;
    at = {0, -(s.height - s.width) / 2};
  }
  kit::GraphicsContext canvas({side, side}, true, 0);
  canvas.scaleBy(factor, factor);
  canvas.drawImage(*image, at);
  return canvas.makeImage();
}

kit::ImagePtr spliceImage(const kit::ImagePtr& image, const kit::ImagePtr& toImage, const kit::Rect& rect1,
                          const kit::Rect& rect2) {
  // The canvas reaches from the origin to the farthest edges: (0, 0, 100, 50) and (0, 50, 80, 50)
  // give 100 × 100.
  double w = std::max(rect1.x() + rect1.width(), rect2.x() + rect2.width());
  double h = std::max(rect1.y() + rect1.height(), rect2.y() + rect2.height());
  kit::GraphicsContext canvas({w, h}, false, 1);
  if (image) canvas.drawImage(*image, rect1);
  if (toImage) canvas.drawImage(*toImage, rect2);
  return canvas.makeImage();
}
