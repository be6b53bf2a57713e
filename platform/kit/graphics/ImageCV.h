#pragma once

// The pixels of kit::Image as OpenCV matrices. Include only where pixels are touched.
#include <atomic>
#include <opencv2/core.hpp>

#include "kit/graphics/Image.h"

namespace kit {

struct Image::Storage {
  cv::Mat bgra;  // CV_8UC4, straight alpha, stored (unoriented) pixels
  // Whether every pixel is opaque: 1 or 0, -1 while not known (found out when first needed; a
  // picture made from pixels without alpha is known opaque).
  mutable std::atomic<signed char> opaque{-1};
};

// Whether every pixel of the picture is opaque (counted once per picture).
bool isOpaque(const Image& image);
// Whether the picture is known opaque without reading its pixels: made from pixels without alpha,
// said to be opaque when made, or counted so before.
bool knownOpaque(const Image& image);

// An image over a BGRA matrix (shared, not copied).
ImagePtr imageFromMat(const cv::Mat& bgra, double scale = 1, ImageOrientation orientation = ImageOrientation::Up);
// The same over pixels whose alpha is 255 everywhere by the way they were made (a camera frame
// decoded from colour): taken as opaque without being read.
ImagePtr imageFromOpaqueMat(const cv::Mat& bgra, double scale = 1, ImageOrientation orientation = ImageOrientation::Up);
// An image over a grey (CV_8UC1), BGR (CV_8UC3) or BGRA (CV_8UC4) matrix: a BGRA matrix is shared,
// the others are converted (opaque). nullptr for an empty matrix or another type.
ImagePtr imageFromAnyMat(const cv::Mat& m, double scale = 1, ImageOrientation orientation = ImageOrientation::Up);
// The stored BGRA pixels (shared, not copied); the orientation is not applied.
const cv::Mat& matOf(const Image& image);

// A matrix for pixels about to be written whole: one of this thread's last few large ones of the
// same size and type that nothing holds any more, else a new one. A frame's copies come and go at
// one size, and a fresh buffer of many pages costs more in their first touch than its writing.
cv::Mat reusablePixels(int rows, int cols, int type);

// The stored pixels turned as the orientation shows them.
cv::Mat orientMat(const cv::Mat& stored, ImageOrientation orientation);
// `src` turned a quarter, clockwise (cv::ROTATE_90_CLOCKWISE) or counter-clockwise, into `dst`:
// the same pixels as cv::rotate, four by four for BGRA pixels, in about half its time. `dst` may
// be a view into larger rows; it is (re)allocated only when its size or type differ, or when it
// shares `src`'s pixels.
void turnQuarter(const cv::Mat& src, cv::Mat& dst, bool clockwise);
// The pixels as shown (orientation applied): BGRA, shared with the image when it is upright.
cv::Mat uprightBGRA(const Image& image);
// The pixels as shown, as BGR (alpha dropped) or grey. Always new matrices.
cv::Mat uprightBGR(const Image& image);
cv::Mat uprightGrey(const Image& image);

}  // namespace kit
