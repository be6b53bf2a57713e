/*
 * Smooths one moving point with a Kalman filter. The constructor fixes the motion model and init
 * seeds state and noise once; after that a step is setPoint followed by update, and getEstimate
 * returns the last corrected position.
 */
#include "vision/Processing/smoother/KMFingerFilter.h"

KMFingerFilter::KMFingerFilter() : filter_(6, 2, 0, CV_32F) {
  // Position gains velocity plus half the acceleration: x 10, vx 2, ax 4 become x 14, vx 6.
  filter_.transitionMatrix = (cv::Mat_<float>(6, 6) << 1, 0, 1, 0, 0.5f, 0,  //
                              0, 1, 0, 1, 0, 0.5f,                           //
                              0, 0, 1, 0, 1, 0,                              //
                              0, 0, 0, 1, 0, 1,                              //
                              0, 0, 0, 0, 1, 0,                              //
                              0, 0, 0, 0, 0, 1);
}

void KMFingerFilter::init(cv::Point2f point, double delay) {
  if (initialised_) return;
  filter_.statePost = (cv::Mat_<float>(6, 1) << point.x, point.y, 0, 0, 0, 0);
  filter_.measurementMatrix = cv::Mat::zeros(2, 6, CV_32F);
  filter_.measurementMatrix.at<float>(0, 0) = 1;
  filter_.measurementMatrix.at<float>(1, 1) = 1;
  // A larger delay means more process noise, so the estimate follows the measurements more
  // closely.
  filter_.processNoiseCov = cv::Mat::eye(6, 6, CV_32F) * static_cast<float>(delay);
  filter_.measurementNoiseCov = cv::Mat::eye(2, 2, CV_32F) * 0.1f;
  filter_.errorCovPost = cv::Mat::eye(6, 6, CV_32F) * 0.1f;
  initialised_ = true;
}

void KMFingerFilter::setPoint(cv::Point2f point) {
  measurement_ = point;
}

void KMFingerFilter::predict() {
  filter_.predict();
}

void KMFingerFilter::correct() {
  const cv::Mat measured = (cv::Mat_<float>(2, 1) << measurement_.x, measurement_.y);
  const cv::Mat& state = filter_.correct(measured);
  estimate_ = {state.at<float>(0), state.at<float>(1)};
}

void KMFingerFilter::update() {
  // The order matters: correct works from the predicted state and covariance that predict
  // computes.
  predict();
  correct();
}
