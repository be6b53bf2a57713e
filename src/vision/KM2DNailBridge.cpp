/*
 * Passes five points through a KM2DNail object, converting between kit points and OpenCV points.
 * The same object serves successive calls until init or reset replaces it; the other methods
 * create it when it is missing.
 */
#include "vision/KM2DNailBridge.h"

#include "kit/core/Expects.h"
#include "vision/Processing/smoother/KM2DNail.h"

KM2DNailBridge::KM2DNailBridge() = default;
KM2DNailBridge::~KM2DNailBridge() = default;

void KM2DNailBridge::init() {
  myKM2DNail_ = std::make_shared<KM2DNail>();
}

void KM2DNailBridge::reset() {
  // Puts a new object in place of the old one, dropping its state for all fingers, while
  // restartFinger keeps the object and passes on one index.
  myKM2DNail_ = std::make_shared<KM2DNail>();
}

void KM2DNailBridge::restartFinger(size_t k) {
  if (!myKM2DNail_) init();
  myKM2DNail_->restart(k);
}

std::vector<kit::Point> KM2DNailBridge::setAndGetNailWithCoord(const std::vector<kit::Point>& coord, double delay) {
  LQ_EXPECTS(coord.size() >= 5);
  if (!myKM2DNail_) init();
  std::vector<cv::Point2f> input;
  // Points after the fifth are ignored, and coordinates are narrowed from double to float because
  // cv::Point2f stores floats.
  for (size_t k = 0; k < 5; ++k) input.emplace_back(static_cast<float>(coord[k].x), static_cast<float>(coord[k].y));
  std::vector<cv::Point2f> output;
  myKM2DNail_->setAndGetNail(input, output, delay);
  std::vector<kit::Point> result;
  for (const auto& p : output) result.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  return result;
}
