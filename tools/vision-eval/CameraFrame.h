#pragma once

#include "kit/core/Geometry.h"
#include "kit/graphics/ImageCV.h"
#include "vision/BGRAVideoFrame.h"

namespace visioneval {

// A picture as the camera would deliver it: landscape BGRA rows with a padded stride. A portrait
// picture takes a quarter turn: its top becomes the frame's left edge and its bottom the right
// edge, where the camera's frames have the arm.
class CameraFrame {
 public:
  static constexpr int kRowPaddingPixels = 16;

  // From a BGR picture (8-bit, three channels, not empty).
  static CameraFrame fromPicture(const cv::Mat& bgr);

  const BGRAVideoFrame& frame() const { return frame_; }
  bool turned() const { return turned_; }
  // Back from frame pixels to the picture's own.
  kit::Point toPicture(kit::Point p) const;

 private:
  cv::Mat buffer_;  // owns the rows and their padding
  BGRAVideoFrame frame_;
  bool turned_ = false;
  int pictureWidth_ = 0;
};

}  // namespace visioneval
