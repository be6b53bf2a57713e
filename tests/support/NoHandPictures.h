#pragma once

#include <string>
#include <vector>

#include "kit/graphics/ImageCV.h"

namespace lqtest {

// Pictures without a hand whose skin-coloured parts have a hand's kind of outline in places: an
// animal whose fur is skin-coloured, sitting or standing (its ears, legs and tail stick out like
// fingers), fruit, a face, wood, sand and a skin-coloured wall with a door and windows. Each is
// drawn from a fixed random stream (the sitting animal in two), landscape BGRA as the camera
// delivers frames, and then saved as a JPEG and read back, as a photograph is. Their skin-coloured
// parts lie inside the automatic skin band (Cr 135..165, Cb 95..125), the rest outside it.
struct NoHandPicture {
  std::string name;
  cv::Mat frame;  // CV_8UC4
};
std::vector<NoHandPicture> noHandPictures();

}  // namespace lqtest
