#include "vision/Processing/DetectionImage.h"

#include <opencv2/imgproc.hpp>

cv::Mat detectionImageOf(const cv::Mat& bgra) {
  CV_Assert(bgra.type() == CV_8UC4 && bgra.cols >= 3 && bgra.rows >= 3);
  cv::Mat reduced, bgr;
  cv::resize(bgra, reduced, cv::Size(bgra.cols / 3, bgra.rows / 3), 0, 0, cv::INTER_LINEAR);
  cv::cvtColor(reduced, bgr, cv::COLOR_BGRA2BGR);
  return bgr;
}
