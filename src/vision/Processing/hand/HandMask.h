#pragma once

#include "vision/Processing/VisionCV.h"

class Hand;

// The hand mask of a BGR detection image: skin pixels, opened, kept as the filled external
// contours of at least 100 points (255 on the hand, 0 elsewhere).
// Automatic variant; the area is not used.
cv::Mat getHandMask(Hand& hand, const cv::Mat& src, int area);
// Touch-colour variant: blobs below the minimum area (or above 1024 × 1024) are dropped first.
cv::Mat getHandMask(Hand& hand, const cv::Mat& src, cv::Vec3b touchedColor, int minimumArea, float threshold);
// Stores the mass centre of the Hand's mask (once a contour was found) and returns it.
cv::Point getMaskCenter(Hand& hand);
