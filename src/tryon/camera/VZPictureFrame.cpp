#include "tryon/camera/VZPictureFrame.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "kit/capture/FrameIntake.h"
#include "kit/capture/SensorTurn.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/View.h"

std::optional<VZPictureFrame> VZPictureFrame::fromPicture(const kit::Image& picture, int rowPaddingPixels) {
  const cv::Mat upright = kit::uprightBGRA(picture);
  if (upright.empty()) return std::nullopt;
  // The picture as the camera sees it, as every path takes its pictures in: no larger than the
  // camera's largest frame, what is transparent black.
  const cv::Mat seen = kit::asCameraSees(upright, kit::knownOpaque(picture));
  if (seen.empty()) return std::nullopt;
  VZPictureFrame f;
  f.pictureSize_ = {double(upright.cols), double(upright.rows)};
  // Rows wider than the picture, as camera buffers are; a portrait picture turned as the sensor sees it.
  const cv::Size sensor = kit::sensorSizeOf(seen.size());
  cv::Mat buffer = kit::reusablePixels(sensor.height, sensor.width + std::max(0, rowPaddingPixels), CV_8UC4);
  buffer.colRange(sensor.width, buffer.cols).setTo(cv::Scalar::all(0));  // the picture fills the rest
  cv::Mat view = buffer.colRange(0, sensor.width);
  f.turned_ = kit::writeAsSensorFrame(seen, view);
  // Every pixel the camera sees is opaque, and the painted nails keep it so.
  f.frameImage_ = kit::imageFromOpaqueMat(view);
  f.frame_.width = static_cast<uint64_t>(view.cols);
  f.frame_.height = static_cast<uint64_t>(view.rows);
  f.frame_.stride = view.step[0];
  f.frame_.data = view.data;
  f.fit_ = kit::FrameFit::of({double(view.cols), double(view.rows)},
                             {0, 0, f.pictureSize_.width, f.pictureSize_.height}, kit::ContentMode::ScaleToFill,
                             f.turned_ ? kit::ImageOrientation::Right : kit::ImageOrientation::Up);
  return f;
}

kit::Point VZPictureFrame::toPicture(kit::Point p) const {
  return fit_.pixelToShown(p);
}

double VZPictureFrame::toPictureAngle(double a) const {
  return fit_.toShownAngle(a);
}

double VZPictureFrame::toPictureLength(double length) const {
  const double frameLong = std::max(fit_.frame().width, fit_.frame().height);
  return frameLong > 0 ? length * std::max(pictureSize_.width, pictureSize_.height) / frameLong : length;
}

kit::ImagePtr VZPictureFrame::toPicture(const kit::Image& frameSized) const {
  // Images are immutable: an unturned one shares the pixels.
  const cv::Mat upright = kit::uprightFromSensor(kit::uprightBGRA(frameSized), turned_);
  return kit::knownOpaque(frameSized) ? kit::imageFromOpaqueMat(upright) : kit::imageFromMat(upright);
}
