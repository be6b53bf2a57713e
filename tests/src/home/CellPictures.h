#pragma once

#include <opencv2/core.hpp>
#include <string>

#include "kit/graphics/ImageCV.h"
#include "lq/images/WebImageManager.h"
#include "support/TestEnvironment.h"

namespace homecells {

// A PNG of one colour, as the loopback service serves pictures.
inline std::string solidPng(int width, int height, cv::Scalar bgra) {
  return *kit::pngRepresentation(*kit::imageFromMat(cv::Mat(height, width, CV_8UC4, bgra)));
}

// Waits until every picture load has ended.
inline bool picturesLoaded() {
  return lqtest::runUntil([] { return !lq::WebImageManager::sharedManager()->isRunning(); }, 10);
}

}  // namespace homecells
