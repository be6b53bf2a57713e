/*
 * Wraps shared BGRA pixels with a scale and an orientation, which affect only the reported size
 * and never the stored pixels.
 */
#include "kit/Image.h"

#include "kit/Expects.h"
#include "kit/ImageCV.h"

namespace kit {

Image::Image(std::shared_ptr<const Storage> storage, double scale, ImageOrientation orientation)
    : storage_(std::move(storage)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {
  LQ_EXPECTS(storage_ != nullptr);
}

int Image::pixelWidth() const { return storage_->bgra.cols; }
int Image::pixelHeight() const { return storage_->bgra.rows; }

Size Image::size() const {
  // For example, 200 by 100 pixels at scale 2 tagged Right measure 50 by 100 points.
  double w = pixelWidth() / scale_, h = pixelHeight() / scale_;
  switch (orientation_) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
      return {h, w};
    default:
      return {w, h};
  }
}

ImagePtr imageFromMat(const cv::Mat& bgra, double scale, ImageOrientation orientation) {
  LQ_EXPECTS(bgra.empty() || bgra.type() == CV_8UC4);
  auto storage = std::make_shared<Image::Storage>();
  // This copies the matrix header only, so the caller must not write to those pixels afterwards.
  storage->bgra = bgra;
  return std::make_shared<const Image>(std::move(storage), scale, orientation);
}

const cv::Mat& matOf(const Image& image) { return image.storage()->bgra; }

}  // namespace kit
