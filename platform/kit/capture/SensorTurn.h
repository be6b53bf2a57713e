#pragma once

// How pictures meet the camera sensor, which always sees a landscape scene. Include only where
// pixels are touched (it brings in OpenCV's core).
#include <opencv2/core.hpp>

#include "kit/core/Geometry.h"

namespace kit {

// Whether an upright picture of this size reaches the sensor turned (it is portrait).
inline bool turnsToSensor(int width, int height) {
  return height > width;
}
// Size of the sensor frame for an upright picture of this size.
inline cv::Size sensorSizeOf(cv::Size upright) {
  return turnsToSensor(upright.width, upright.height) ? cv::Size(upright.height, upright.width) : upright;
}
// Writes the upright picture into `dst` as the sensor sees it: a portrait picture is turned a quarter
// turn counter-clockwise (its top becomes the frame's left edge), a landscape one is copied. `dst`
// may be a view into larger, padded rows; it is (re)allocated only when its size or type differ.
// Returns whether the picture was turned.
bool writeAsSensorFrame(const cv::Mat& upright, cv::Mat& dst);
// A point of the sensor frame in the upright picture's pixels (`uprightWidth` wide).
inline Point sensorToUpright(Point p, bool turned, double uprightWidth) {
  return turned ? Point{uprightWidth - 1 - p.y, p.x} : p;
}
// A picture of the sensor frame's size turned back to the upright picture's orientation.
cv::Mat uprightFromSensor(const cv::Mat& sensor, bool turned);

}  // namespace kit
