#pragma once

#include <opencv2/core.hpp>
#include <string>

namespace visioneval {

// A picture read as the try-on takes pictures in (kit/capture/FrameIntake.h), alike in every mode:
// its header's size judged against the picture limit before anything is decoded, its EXIF
// orientation applied, what is transparent seen as black, reduced to the largest frame a camera
// gives. BGR; empty, with the reason, when it cannot be taken.
struct ReadPicture {
  cv::Mat bgr;
  std::string error;
};
ReadPicture readPicture(const std::string& path);

// A nail mask drawn on a picture, at the size `taken` that picture was taken in at
// (nearest pixels, so that it stays a mask); empty when the sizes do not belong together.
cv::Mat maskAtTakenSize(const cv::Mat& mask, cv::Size taken);

}  // namespace visioneval
