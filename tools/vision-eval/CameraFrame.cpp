#include "CameraFrame.h"

#include <opencv2/imgproc.hpp>

#include "kit/core/Expects.h"

namespace visioneval {

CameraFrame CameraFrame::fromPicture(const cv::Mat& bgr) {
  LQ_EXPECTS(!bgr.empty() && bgr.type() == CV_8UC3);
  CameraFrame f;
  f.pictureWidth_ = bgr.cols;
  cv::Mat landscape = bgr;
  if (bgr.rows > bgr.cols) {
    cv::rotate(bgr, landscape, cv::ROTATE_90_COUNTERCLOCKWISE);
    f.turned_ = true;
  }
  f.buffer_.create(landscape.rows, landscape.cols + kRowPaddingPixels, CV_8UC4);
  f.buffer_.setTo(cv::Scalar::all(0));
  cv::Mat view = f.buffer_.colRange(0, landscape.cols);
  cv::cvtColor(landscape, view, cv::COLOR_BGR2BGRA);
  LQ_EXPECTS(view.data == f.buffer_.data);
  f.frame_.width = static_cast<uint64_t>(landscape.cols);
  f.frame_.height = static_cast<uint64_t>(landscape.rows);
  f.frame_.stride = f.buffer_.step[0];
  f.frame_.data = f.buffer_.data;
  return f;
}

kit::Point CameraFrame::toPicture(kit::Point p) const {
  return turned_ ? kit::Point{pictureWidth_ - 1 - p.y, p.x} : p;
}

}  // namespace visioneval
