#pragma once

// The pixels of kit::Image as OpenCV matrices. Include only where pixels are touched.
#include <opencv2/core.hpp>

#include "kit/Image.h"

namespace kit {

struct Image::Storage {
  cv::Mat bgra;  // CV_8UC4, straight alpha, stored (unoriented) pixels
};

// An image over a BGRA matrix (shared, not copied).
ImagePtr imageFromMat(const cv::Mat& bgra, double scale = 1, ImageOrientation orientation = ImageOrientation::Up);
// The stored BGRA pixels (shared, not copied); the orientation is not applied.
const cv::Mat& matOf(const Image& image);

}  // namespace kit
