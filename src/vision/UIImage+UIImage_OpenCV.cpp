/*
 * Converts both ways between platform images, whose stored pixels are handled as BGRA, and RGBA
 * matrices for OpenCV work. CVMat turns, scales and reorders the pixels, and
 * imageBlackToTransparent builds on its result. Bad input yields an empty matrix or a null image,
 * so callers must check for both.
 */
#include "vision/UIImage+UIImage_OpenCV.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

// The stored pixels turned and mirrored as the orientation tag says.
cv::Mat oriented(const cv::Mat& stored, kit::ImageOrientation orientation) {
  cv::Mat out;
  switch (orientation) {
    case kit::ImageOrientation::Up:
      // Returns a header that shares the stored pixels instead of copying them; callers must not
      // write into the result.
      return stored;
    case kit::ImageOrientation::Down:
      cv::rotate(stored, out, cv::ROTATE_180);
      return out;
    case kit::ImageOrientation::Left:
      cv::rotate(stored, out, cv::ROTATE_90_COUNTERCLOCKWISE);
      return out;
    case kit::ImageOrientation::Right:
      cv::rotate(stored, out, cv::ROTATE_90_CLOCKWISE);
      return out;
    case kit::ImageOrientation::UpMirrored:
      cv::flip(stored, out, 1);
      return out;
    case kit::ImageOrientation::DownMirrored:
      cv::flip(stored, out, 0);
      return out;
    case kit::ImageOrientation::LeftMirrored:
      // The quarter turn comes first and the flip about the horizontal axis second; swapping them
      // would give the other mirrored orientation.
      cv::rotate(stored, out, cv::ROTATE_90_COUNTERCLOCKWISE);
      cv::flip(out, out, 0);
      return out;
    case kit::ImageOrientation::RightMirrored:
      cv::rotate(stored, out, cv::ROTATE_90_CLOCKWISE);
      cv::flip(out, out, 0);
      return out;
  }
  return stored;
}

}  // namespace

cv::Mat CVMat(const kit::ImagePtr& image) {
  if (!image || image->isEmpty()) return {};
  const kit::Size size = image->size();
  const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
  if (width <= 0 || height <= 0) return {};
  cv::Mat shown = oriented(kit::matOf(*image), image->imageOrientation());
  // Compared after turning, because a quarter turn swaps columns and rows. A 200x100 pixel picture
  // with a size of 100x50 is averaged down to 100x50.
  if (shown.cols != width || shown.rows != height) {
    cv::Mat scaled;
    cv::resize(shown, scaled, cv::Size(width, height), 0, 0, cv::INTER_AREA);
    shown = scaled;
  }
  cv::Mat rgba;
  cv::cvtColor(shown, rgba, cv::COLOR_BGRA2RGBA);
  return rgba;
}

kit::ImagePtr UIImageFromCVMat(const cv::Mat& mat) {
  if (mat.empty() || mat.depth() != CV_8U) return nullptr;
  cv::Mat bgra;
  switch (mat.channels()) {
    case 1:
      cv::cvtColor(mat, bgra, cv::COLOR_GRAY2BGRA);
      break;
    case 3:
      cv::cvtColor(mat, bgra, cv::COLOR_RGB2BGRA);
      break;
    case 4: {
      // The conversion carries the fourth byte over as alpha, so it is overwritten with 255 below.
      cv::cvtColor(mat, bgra, cv::COLOR_RGBA2BGRA);
      // The fourth byte is skipped: the picture is opaque.
      std::vector<cv::Mat> planes;
      cv::split(bgra, planes);
      planes[3].setTo(255);
      cv::merge(planes, bgra);
      break;
    }
    default:
      return nullptr;
  }
  return kit::imageFromMat(bgra);
}

kit::ImagePtr imageBlackToTransparent(const kit::ImagePtr& image) {
  cv::Mat rgba = CVMat(image);
  if (rgba.empty()) return nullptr;
  cv::Mat bgra(rgba.size(), CV_8UC4);
  for (int y = 0; y < rgba.rows; ++y) {
    const auto* in = rgba.ptr<cv::Vec4b>(y);
    auto* out = bgra.ptr<cv::Vec4b>(y);
    for (int x = 0; x < rgba.cols; ++x) {
      const cv::Vec4b& p = in[x];
      // Only exact zeros count as black: (0,0,0) gets alpha 0, while (1,0,0) gets 120. The source
      // alpha plays no part.
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      // Reads red, green, blue and writes blue, green, red, the order that imageFromMat receives
      // in UIImageFromCVMat too.
      out[x] = cv::Vec4b(p[2], p[1], p[0], black ? 0 : 120);
    }
  }
  return kit::imageFromMat(bgra);
}
