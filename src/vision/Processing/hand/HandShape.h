#pragma once

#include <utility>

#include "vision/Processing/VisionCV.h"

class Hand;

// Palm centre (mean position of the pixels farthest from the hand's edge) and that distance.
std::pair<cv::Point, double> getPalmCenter(Hand& hand, const cv::Mat& mask);
// Orientation code from the border strips the hand's box touches; stores handBox. −1 without
// a contour.
int computeHandOrientation(Hand& hand, const cv::Mat& mask, const VisionGroups& contours);
// Condition code from the orientation and the shape of the mask beyond the palm centre.
int computeHandCondition(Hand& hand, const cv::Mat& mask, cv::Point palmCenter, int orientation);
