#pragma once

#include "vision/Processing/VisionCV.h"

// The detection image of a BGRA frame: the frame without its alpha channel, reduced to a
// third in each direction (each side truncated) with bilinear interpolation. The reduction
// runs first and the channel drop second, which gives the same bytes as the other order (the
// interpolation treats every channel alike) at half the cost.
cv::Mat detectionImageOf(const cv::Mat& bgra);
// The same at most `longSide` pixels long (a third of the frame where that is shorter): the frame
// reduced straight to that size, each side rounded, with bilinear interpolation.
cv::Mat detectionImageOf(const cv::Mat& bgra, int longSide);
