#pragma once

#include <array>
#include <cstdint>

#include "vision/Processing/VisionCV.h"

// One finger of a detection run: its nail tip (points[0]) and bottom (points[8]) and the nail
// angle. Can paint a nail texture onto a four-channel photo at the nail.
class Finger {
 public:
  Finger();

  // Zeroes the id, the parameters, the points, the flags, the values and the angle.
  void reset();

  // Direction of tip → bottom in degrees, from the image's downward axis towards its rightward
  // axis, in (-180, 180]; stored in angle.
  float computeAngle(cv::Point2f tip, cv::Point2f bottom);
  // Anchor mode 1 centres the texture on the tip, 0 on the bottom; other modes paint nothing.
  bool applyNailTexture(cv::Mat& photo, const cv::Mat& texture, int anchorMode);
  bool resizeTexture(const cv::Mat& texture, cv::Mat& out, int width);
  bool rotateTexture(const cv::Mat& texture, cv::Mat& out, cv::Point2f& center);
  bool blendTexture(cv::Mat& photo, const cv::Mat& texture, cv::Point2f anchor, cv::Point2f center);

  uint32_t id = 0;
  cv::Rect box;
  std::array<int32_t, 4> params{};
  std::array<cv::Point, 9> points{};
  std::array<bool, 10> flags{};
  cv::Mat nailTexture;
  std::array<float, 4> values{};
  float angle = 0;
  VisionPoints pointList;
  VisionGroups contourList;
};
