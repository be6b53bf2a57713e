#include "kit/graphics/Image.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "kit/core/Expects.h"
#include "kit/graphics/ImageCV.h"

namespace kit {

Image::Image(std::shared_ptr<const Storage> storage, double scale, ImageOrientation orientation)
    : storage_(std::move(storage)), scale_(scale > 0 ? scale : 1), orientation_(orientation) {
  LQ_EXPECTS(storage_ != nullptr);
  LQ_EXPECTS(static_cast<int>(orientation) >= 0 && static_cast<int>(orientation) <= 7);
}

int Image::pixelWidth() const {
  return storage_->bgra.cols;
}
int Image::pixelHeight() const {
  return storage_->bgra.rows;
}

Size Image::size() const {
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

ImagePtr Image::imageWithImage(const Image& image, double scale, ImageOrientation orientation) {
  auto copy = std::make_shared<Image>(image);
  copy->scale_ = scale > 0 ? scale : 1;
  copy->orientation_ = orientation;
  return copy;
}

ImagePtr Image::animatedImageWithImages(std::vector<ImagePtr> images, double duration) {
  std::erase(images, nullptr);
  if (images.empty()) return nullptr;
  auto first = std::make_shared<Image>(*images.front());
  first->frames_ = std::move(images);
  first->duration_ = duration > 0 ? duration : first->frames_.size() / 30.0;
  return first;
}

ImagePtr Image::resizableImageWithCapInsets(const EdgeInsets& insets, ImageResizingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  Size s = size();
  // Caps that do not fit are cut so that left + right and top + bottom stay within the picture.
  auto fit = [](double a, double b, double whole, double& outA, double& outB) {
    a = std::max(0.0, a), b = std::max(0.0, b);
    if (a + b > whole && a + b > 0) {
      double k = whole / (a + b);
      a *= k, b *= k;
    }
    outA = a, outB = b;
  };
  fit(insets.left, insets.right, s.width, copy->capInsets_.left, copy->capInsets_.right);
  fit(insets.top, insets.bottom, s.height, copy->capInsets_.top, copy->capInsets_.bottom);
  copy->resizingMode_ = mode;
  copy->resizable_ = true;
  return copy;
}

ImagePtr Image::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const {
  Size s = size();
  EdgeInsets insets;
  if (leftCapWidth > 0) insets.left = leftCapWidth, insets.right = std::max(0.0, s.width - leftCapWidth - 1);
  if (topCapHeight > 0) insets.top = topCapHeight, insets.bottom = std::max(0.0, s.height - topCapHeight - 1);
  auto copy = std::const_pointer_cast<Image>(resizableImageWithCapInsets(insets, ImageResizingMode::Stretch));
  copy->leftCap_ = std::max(0, leftCapWidth);
  copy->topCap_ = std::max(0, topCapHeight);
  return copy;
}

namespace {
ImagePtr imageOver(const cv::Mat& bgra, double scale, ImageOrientation orientation, signed char opaque) {
  auto storage = std::make_shared<Image::Storage>();
  storage->bgra = bgra;
  storage->opaque = opaque;
  return std::make_shared<const Image>(std::move(storage), scale, orientation);
}
}  // namespace

ImagePtr imageFromMat(const cv::Mat& bgra, double scale, ImageOrientation orientation) {
  LQ_EXPECTS(bgra.empty() || bgra.type() == CV_8UC4);
  return imageOver(bgra, scale, orientation, -1);
}

ImagePtr imageFromAnyMat(const cv::Mat& m, double scale, ImageOrientation orientation) {
  if (m.empty()) return nullptr;
  cv::Mat bgra;
  switch (m.type()) {
    case CV_8UC4:
      return imageFromMat(m, scale, orientation);
    case CV_8UC3:
      cv::cvtColor(m, bgra, cv::COLOR_BGR2BGRA);
      break;
    case CV_8UC1:
      cv::cvtColor(m, bgra, cv::COLOR_GRAY2BGRA);
      break;
    default:
      return nullptr;
  }
  return imageOver(bgra, scale, orientation, 1);
}

bool isOpaque(const Image& image) {
  const Image::Storage& stored = *image.storage();
  signed char known = stored.opaque.load(std::memory_order_relaxed);
  if (known < 0) {
    known = 1;
    for (int y = 0; y < stored.bgra.rows && known; ++y) {
      const auto* row = stored.bgra.ptr<uint32_t>(y);
      uint32_t all = 0xFFFFFFFFu;
      for (int x = 0; x < stored.bgra.cols; ++x) all &= row[x];
      known = (all >> 24) == 0xFF;
    }
    stored.opaque.store(known, std::memory_order_relaxed);
  }
  return known == 1;
}

const cv::Mat& matOf(const Image& image) {
  return image.storage()->bgra;
}

cv::Mat orientMat(const cv::Mat& stored, ImageOrientation orientation) {
  cv::Mat out;
  switch (orientation) {
    case ImageOrientation::Up:
      return stored;
    case ImageOrientation::Down:
      cv::rotate(stored, out, cv::ROTATE_180);
      break;
    case ImageOrientation::Left:
      cv::rotate(stored, out, cv::ROTATE_90_COUNTERCLOCKWISE);
      break;
    case ImageOrientation::Right:
      cv::rotate(stored, out, cv::ROTATE_90_CLOCKWISE);
      break;
    case ImageOrientation::UpMirrored:
      cv::flip(stored, out, 1);
      break;
    case ImageOrientation::DownMirrored:
      cv::flip(stored, out, 0);
      break;
    case ImageOrientation::LeftMirrored:
      cv::transpose(stored, out);
      break;
    case ImageOrientation::RightMirrored: {
      cv::Mat t;
      cv::transpose(stored, t);
      cv::rotate(t, out, cv::ROTATE_180);
      break;
    }
  }
  return out;
}

cv::Mat uprightBGRA(const Image& image) {
  return orientMat(matOf(image), image.imageOrientation());
}

cv::Mat uprightBGR(const Image& image) {
  cv::Mat out;
  if (!image.isEmpty()) cv::cvtColor(uprightBGRA(image), out, cv::COLOR_BGRA2BGR);
  return out;
}

cv::Mat uprightGrey(const Image& image) {
  cv::Mat out;
  if (!image.isEmpty()) cv::cvtColor(uprightBGRA(image), out, cv::COLOR_BGRA2GRAY);
  return out;
}

}  // namespace kit
