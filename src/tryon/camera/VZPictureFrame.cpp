#include "tryon/camera/VZPictureFrame.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "kit/capture/SensorTurn.h"
#include "kit/graphics/ImageCV.h"

std::optional<VZPictureFrame> VZPictureFrame::fromPicture(const kit::Image& picture, int rowPaddingPixels) {
  cv::Mat upright = kit::uprightBGRA(picture);
  if (upright.empty()) return std::nullopt;
  VZPictureFrame f;
  f.pictureSize_ = {double(upright.cols), double(upright.rows)};
  // Rows wider than the picture, as camera buffers are; a portrait picture turned as the sensor sees it.
  const cv::Size sensor = kit::sensorSizeOf(upright.size());
  cv::Mat buffer = kit::reusablePixels(sensor.height, sensor.width + std::max(0, rowPaddingPixels), CV_8UC4);
  buffer.colRange(sensor.width, buffer.cols).setTo(cv::Scalar::all(0));  // the picture fills the rest
  cv::Mat view = buffer.colRange(0, sensor.width);
  f.turned_ = kit::writeAsSensorFrame(upright, view);
  // A photo known opaque (a JPEG's colours) makes an opaque frame, and the painted nails keep it so.
  f.frameImage_ = kit::knownOpaque(picture) ? kit::imageFromOpaqueMat(view) : kit::imageFromMat(view);
  f.frame_.width = static_cast<uint64_t>(view.cols);
  f.frame_.height = static_cast<uint64_t>(view.rows);
  f.frame_.stride = view.step[0];
  f.frame_.data = view.data;
  return f;
}

kit::Point VZPictureFrame::toPicture(kit::Point p) const {
  return kit::sensorToUpright(p, turned_, pictureSize_.width);
}

double VZPictureFrame::toPictureAngle(double a) const {
  // A nail's tip-to-base direction is (sin a, cos a); turning clockwise takes 90 degrees off.
  double b = turned_ ? a - 90 : a;
  b = std::fmod(b, 360.0);
  if (b <= -180) b += 360;
  if (b > 180) b -= 360;
  return b;
}

kit::ImagePtr VZPictureFrame::toPicture(const kit::Image& frameSized) const {
  // Images are immutable: an unturned one shares the pixels.
  const cv::Mat upright = kit::uprightFromSensor(kit::uprightBGRA(frameSized), turned_);
  return kit::knownOpaque(frameSized) ? kit::imageFromOpaqueMat(upright) : kit::imageFromMat(upright);
}
