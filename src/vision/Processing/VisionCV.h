#pragma once

// The OpenCV types of the vision core's processing stages. Only the vision core's own sources
// and its tests include this header (and through it OpenCV's core).
#include <opencv2/core.hpp>
#include <vector>

using VisionPoints = std::vector<cv::Point>;        // a point list or contour
using VisionGroups = std::vector<VisionPoints>;     // a list of point lists
using VisionIndices = std::vector<int>;             // outline (ring) indices
using VisionClusters = std::vector<VisionIndices>;  // a list of index lists
