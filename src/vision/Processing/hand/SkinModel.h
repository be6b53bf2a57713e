#pragma once

#include <array>

#include "vision/Processing/VisionCV.h"

// The skin colour model: means and variances of Y, Cr and Cb. Fixed at construction.
class SkinModel {
 public:
  using Ranges = std::array<double, 6>;  // meanY, meanCr, meanCb, varY, varCr, varCb

  double meanY = 109.2;
  double meanCr = 150.0;
  double meanCb = 110.0;
  double varY = 262.9;
  double varCr = 25.0;
  double varCb = 25.0;

  Ranges ranges() const { return {meanY, meanCr, meanCb, varY, varCr, varCb}; }
};

// Automatic classifier: 255 where Cr and Cb both lie within k standard deviations of their
// means (bounds inclusive), 0 elsewhere. Source BGR (or YCrCb when sourceIsYCrCb).
bool segmentSkinYCrCb(const cv::Mat& src, cv::Mat& dst, const SkinModel::Ranges& ranges, int kCr, int kCb,
                      bool sourceIsYCrCb);
// Touch-colour classifier: 1 where a pixel's brightness-normalised colour lies within the
// threshold's distance of the touched colour's, 0 elsewhere. The touched colour is B, G, R.
bool segmentByTouchColor(const cv::Mat& src, cv::Mat& dst, cv::Vec3b touchedColor, float threshold);
// The effective distance bound for a raw threshold (a pan length in points).
float touchColorBound(float threshold);
cv::Vec3f normalizedChroma(cv::Vec3b color);
float colorDistance(const cv::Vec3f& a, const cv::Vec3f& b);
uchar isSimilarColor(cv::Vec3b pixel, cv::Vec3b touchedColor, float t);
