#pragma once

#include "vision/Processing/VisionCV.h"

class Hand;

// The contour stages of a Hand: the hand contours, their hull and the 8-connected outline.
bool extractHandContours(Hand& hand, const cv::Mat& mask, VisionGroups& contours);
bool extractStoredContours(Hand& hand);
bool computeHandHull(Hand& hand, VisionPoints& hull);
bool densifyHandContour(Hand& hand, const VisionPoints& contour, VisionPoints& out);
