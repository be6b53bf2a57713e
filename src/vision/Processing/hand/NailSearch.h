#pragma once

#include "vision/Processing/VisionCV.h"

class Hand;

// Nail candidates of mode 0: tips on the hand contour, and bottoms on the contour of the
// strongly eroded mask, each where two of three tests agree (sharp turn, distance peak from
// the mass centre, nearness to the hull).
// Method 0 by contour, method 1 by contour clusters; drops points with x or y at most 5.
bool findNailCandidates(Hand& hand, const cv::Mat& image, const cv::Mat& mask, VisionPoints& candidates, int method);
bool findNailsByContour(Hand& hand, VisionPoints& candidates);
bool findNailsByContourClusters(Hand& hand, VisionPoints& candidates);
bool findCurvatureTips(Hand& hand, const VisionPoints& contour, VisionPoints& out, int k);
bool findDistancePeaks(Hand& hand, const VisionPoints& contour, VisionPoints& out, int step);
bool keepPointsBeyond(Hand& hand, const VisionPoints& points, VisionPoints& out, int minimumX, int minimumY);
bool findNailsByErosion(Hand& hand, const cv::Mat& mask, VisionPoints& candidates);
