#pragma once

#include <cstdint>

#include "vision/Processing/VisionCV.h"

// Mask helpers: a blob filter by area and the mass centre of the set pixels.
class MaskTools {
 public:
  // Redraws the mask with the blobs whose area lies within the bounds (0: open side), filled
  // with 255. False for an empty mask or one without blobs (then left as it was).
  static bool filterBlobsByArea(cv::Mat& mask, double minimum, double maximum);
  // The integer mean of the set pixels and their count; false (centre untouched) for none.
  static bool getMassCenter(const cv::Mat& mask, cv::Point& center, int32_t& count);
};
