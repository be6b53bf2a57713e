#include "vision/Processing/DetectionImage.h"

#include <algorithm>
#include <cstring>
#include <opencv2/imgproc.hpp>

cv::Mat detectionImageOf(const cv::Mat& bgra) {
  CV_Assert(bgra.type() == CV_8UC4 && bgra.cols >= 3 && bgra.rows >= 3);
  const int w = bgra.cols / 3, h = bgra.rows / 3;
  cv::Mat bgr;
  if (bgra.cols == 3 * w && bgra.rows == 3 * h) {
    // Reduced by three exactly, each pixel of the reduction lies on the middle pixel of its three
    // by three, with weights 1 and 0: the interpolation is that pixel itself.
    // Each pixel is copied whole, its fourth byte overwritten by the next pixel's first; the last
    // of a row is copied in its three bytes.
    bgr.create(h, w, CV_8UC3);
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = bgra.ptr<uint8_t>(3 * y + 1) + 4;
      uint8_t* out = bgr.ptr<uint8_t>(y);
      for (int x = 0; x + 1 < w; ++x, in += 12, out += 3) std::memcpy(out, in, 4);
      out[0] = in[0], out[1] = in[1], out[2] = in[2];
    }
    return bgr;
  }
  cv::Mat reduced;
  cv::resize(bgra, reduced, cv::Size(w, h), 0, 0, cv::INTER_LINEAR);
  cv::cvtColor(reduced, bgr, cv::COLOR_BGRA2BGR);
  return bgr;
}

cv::Mat detectionImageOf(const cv::Mat& bgra, int longSide) {
  CV_Assert(bgra.type() == CV_8UC4 && bgra.cols >= 3 && bgra.rows >= 3);
  const int longest = std::max(bgra.cols, bgra.rows);
  if (longSide <= 0 || longest / 3 <= longSide) return detectionImageOf(bgra);
  const double k = double(longSide) / longest;
  const cv::Size size(std::max(1, cvRound(bgra.cols * k)), std::max(1, cvRound(bgra.rows * k)));
  cv::Mat reduced, bgr;
  cv::resize(bgra, reduced, size, 0, 0, cv::INTER_LINEAR);
  cv::cvtColor(reduced, bgr, cv::COLOR_BGRA2BGR);
  return bgr;
}
