/*
 * Lays a picture into a padded buffer the way a camera would and maps points found in that frame
 * back through the same turn.
 */
#include "CameraFrame.h"

#include <opencv2/imgproc.hpp>

#include "kit/capture/SensorTurn.h"
#include "kit/core/Expects.h"

namespace visioneval {

CameraFrame CameraFrame::fromPicture(const cv::Mat& bgr) {
  LQ_EXPECTS(!bgr.empty() && bgr.type() == CV_8UC3);
  CameraFrame f;
  f.pictureWidth_ = bgr.cols;
  cv::Mat bgra;
  cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
  const cv::Size landscape = kit::sensorSizeOf(bgra.size());
  f.buffer_.create(landscape.height, landscape.width + kRowPaddingPixels, CV_8UC4);
  f.buffer_.setTo(cv::Scalar::all(0));
  cv::Mat view = f.buffer_.colRange(0, landscape.width);
  f.turned_ = kit::writeAsSensorFrame(bgra, view);
  // The frame points into buffer_, so writeAsSensorFrame must fill the view in place; a
  // reallocated view would leave the buffer zeroed.
  LQ_EXPECTS(view.data == f.buffer_.data);
  f.frame_.width = static_cast<uint64_t>(landscape.width);
  f.frame_.height = static_cast<uint64_t>(landscape.height);
  // In bytes, padding included: a 640-pixel row takes (640 + 16) * 4 = 2624.
  f.frame_.stride = f.buffer_.step[0];
  f.frame_.data = f.buffer_.data;
  return f;
}

kit::Point CameraFrame::toPicture(kit::Point p) const {
  return kit::sensorToUpright(p, turned_, pictureWidth_);
}

}  // namespace visioneval
