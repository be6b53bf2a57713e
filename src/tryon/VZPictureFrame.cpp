#include "tryon/VZPictureFrame.h"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "kit/graphics/ImageCV.h"

std::optional<VZPictureFrame> VZPictureFrame::fromPicture(const kit::Image& picture, int rowPaddingPixels) {
  cv::Mat upright = kit::uprightBGRA(picture);
  if (upright.empty()) return std::nullopt;
  VZPictureFrame f;
  f.pictureSize_ = {double(upright.cols), double(upright.rows)};
  cv::Mat landscape = upright;
  if (upright.rows > upright.cols) {
    cv::rotate(upright, landscape, cv::ROTATE_90_COUNTERCLOCKWISE);
    f.turned_ = true;
  }
  // Rows wider than the picture, as camera buffers are.
  cv::Mat buffer(landscape.rows, landscape.cols + std::max(0, rowPaddingPixels), CV_8UC4, cv::Scalar::all(0));
  cv::Mat view = buffer.colRange(0, landscape.cols);
  landscape.copyTo(view);
  f.frameImage_ = kit::imageFromMat(view);
  f.frame_.width = static_cast<uint64_t>(view.cols);
  f.frame_.height = static_cast<uint64_t>(view.rows);
  f.frame_.stride = view.step[0];
  f.frame_.data = view.data;
  return f;
}

kit::Point VZPictureFrame::toPicture(kit::Point p) const {
  // The frame is the picture turned counter-clockwise: frame pixel (x, y) is picture pixel (W - 1 - y, x).
  return turned_ ? kit::Point{pictureSize_.width - 1 - p.y, p.x} : p;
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
  cv::Mat m = kit::uprightBGRA(frameSized);
  if (!turned_) return kit::imageFromMat(m);  // images are immutable: share the pixels
  cv::Mat back;
  cv::rotate(m, back, cv::ROTATE_90_CLOCKWISE);
  return kit::imageFromMat(back);
}
