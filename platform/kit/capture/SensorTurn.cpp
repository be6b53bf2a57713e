#include "kit/capture/SensorTurn.h"

#include <opencv2/imgproc.hpp>

namespace kit {

bool writeAsSensorFrame(const cv::Mat& upright, cv::Mat& dst) {
  const bool turned = turnsToSensor(upright.cols, upright.rows);
  const cv::Size size = sensorSizeOf(upright.size());
  if (dst.size() != size || dst.type() != upright.type()) dst.create(size, upright.type());
  if (turned) {
    cv::rotate(upright, dst, cv::ROTATE_90_COUNTERCLOCKWISE);
  } else {
    upright.copyTo(dst);
  }
  return turned;
}

cv::Mat uprightFromSensor(const cv::Mat& sensor, bool turned) {
  if (!turned) return sensor;
  cv::Mat back;
  cv::rotate(sensor, back, cv::ROTATE_90_CLOCKWISE);
  return back;
}

}  // namespace kit
