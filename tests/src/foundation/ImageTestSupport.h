#pragma once

#include <opencv2/core.hpp>

#include "kit/graphics/ImageCV.h"

namespace imagetest {

// BGRA colours.
inline const cv::Vec4b kRed{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlue{255, 0, 0, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0};

// A picture whose four quadrants are red (top left), green (top right), blue (bottom left) and
// white (bottom right).
inline kit::ImagePtr quadrants(int w, int h, double scale = 1, kit::ImageOrientation o = kit::ImageOrientation::Up) {
  cv::Mat m(h, w, CV_8UC4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool right = x >= w / 2, bottom = y >= h / 2;
      m.at<cv::Vec4b>(y, x) = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    }
  }
  return kit::imageFromMat(m, scale, o);
}

inline kit::ImagePtr solid(int w, int h, cv::Vec4b c, double scale = 1) {
  return kit::imageFromMat(cv::Mat(h, w, CV_8UC4, cv::Scalar(c[0], c[1], c[2], c[3])), scale);
}

inline cv::Vec4b pixel(const kit::Image& image, int x, int y) {
  return kit::matOf(image).at<cv::Vec4b>(y, x);
}

// The colours at the four corners (inset by two pixels): TL, TR, BL, BR.
struct Corners {
  cv::Vec4b tl, tr, bl, br;
  bool operator==(const Corners&) const = default;
};
inline Corners corners(const kit::Image& image) {
  int w = image.pixelWidth(), h = image.pixelHeight();
  return {pixel(image, 2, 2), pixel(image, w - 3, 2), pixel(image, 2, h - 3), pixel(image, w - 3, h - 3)};
}

}  // namespace imagetest
