#pragma once

// The shared tools of the hand stages: point-list grouping, pairing, merging and thinning, ring
// index runs on a closed contour, sorting, rotation about a point, the mask test, contour gap
// filling and the daily diagnostic log. No state; tools append to their outputs.
//
// Square window w: two points are near when |dx| < w and |dy| < w (both strict).
#include <string>

#include "vision/Processing/VisionCV.h"

// The local date as "%Y-%m-%d".
std::string getDateString();
// Appends the text and a line end to today's file in the log folder (Library/LOG/).
void writeLog(const char* text);
// The folder of the daily log, with its trailing slash.
std::string logFolder();

// Sorts positions low..high ascending in place; a range of fewer than two positions is left.
void quickSort(VisionIndices& list, int low, int high);
// The maximum (at least 0) and the minimum (at most 1048576) of the list.
void getMinMax(const VisionIndices& list, int& max, int& min);
// Pads the source with zeros to (about) a square of twice its larger side, moves the centre
// into the padded frame and turns the padded picture by angle degrees about it.
void rotate(const cv::Mat& src, cv::Mat& dst, cv::Point2f& center, float angle);

bool getCenterPoint(const VisionPoints& points, cv::Point& center);
bool getRingMiddle(const VisionIndices& run, int ringSize, int& middle);
bool getRingCenter(const VisionIndices& list, int ringSize, int spread, int& center);
bool matchPointsInWindow(const VisionPoints& a, const VisionPoints& b, VisionPoints& out, VisionGroups& groups,
                         int window);
bool filterPointsNearSet(const VisionPoints& a, const VisionPoints& b, VisionPoints& out, int window);
bool pairNearestPoints(const VisionPoints& a, const VisionPoints& b, VisionGroups& out, int bound);
bool mergeNeighbourPoints(VisionPoints& points, int window);
bool deleteNeighbourPoints(VisionPoints& points, int window);
bool deleteNeighbourIndices(VisionIndices& list, int distance);
bool delneighbour(VisionIndices& list, int ringSize, int distance);
bool groupPointsInWindow(VisionPoints& points, VisionGroups& groups, int window);
// Runs of indices at most 10 apart along the ring; the gap value is not read.
bool clusterIndices(VisionIndices& list, VisionClusters& clusters, int ringSize, int gapValue);
bool clusterRingIndices(VisionIndices& list, VisionClusters& clusters, int ringSize, int distance);
// True when the point lies inside the mask and its pixel is above 250.
bool isMaskPoint(const cv::Mat& mask, cv::Point point);
// The position of each point in the contour (its first exact match), 0 when absent.
bool findPointIndices(const VisionPoints& contour, const VisionPoints& points, VisionIndices& out);
// Fills the gaps between neighbouring points (last to first included) step by step.
bool densifyContour(VisionPoints& contour);
