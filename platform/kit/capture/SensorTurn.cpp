/*
 * Turns upright pictures into landscape sensor frames and back; the flag writeAsSensorFrame
 * returns is what uprightFromSensor needs to undo the turn.
 */
#include "kit/capture/SensorTurn.h"

#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"

namespace kit {

bool writeAsSensorFrame(const cv::Mat& upright, cv::Mat& dst) {
  const bool turned = turnsToSensor(upright.cols, upright.rows);
  const cv::Size size = sensorSizeOf(upright.size());
  // A matching dst is kept, so a view into a larger buffer is written in place.
  if (dst.size() != size || dst.type() != upright.type()) dst.create(size, upright.type());
  if (turned) {
    turnQuarter(upright, dst, false);
  } else {
    upright.copyTo(dst);
  }
  return turned;
}

cv::Mat uprightFromSensor(const cv::Mat& sensor, bool turned) {
  // An unturned result shares the sensor picture's pixels.
  if (!turned) return sensor;
  cv::Mat back;
  turnQuarter(sensor, back, true);
  return back;
}

}  // namespace kit
