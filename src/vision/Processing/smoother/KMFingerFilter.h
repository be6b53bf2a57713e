#pragma once

#include <opencv2/video/tracking.hpp>

// One finger's Kalman filter: constant acceleration in x and y (state x, y, vx, vy, ax, ay),
// x and y measured, one frame per step.
class KMFingerFilter {
 public:
  KMFingerFilter();

  // First call only: starts at the point at rest, with the delay as process noise.
  void init(cv::Point2f point, double delay);
  void setPoint(cv::Point2f point);
  void predict();
  void correct();
  void update();
  cv::Point2f getEstimate() const { return estimate_; }

 private:
  cv::KalmanFilter filter_;
  bool initialised_ = false;
  cv::Point2f measurement_;
  cv::Point2f estimate_;
};
