/*
 * Looks for nail candidates by keeping contour points on which two of three tests agree: sharp
 * turn, distance from the mass centre, and nearness to the hull. findNailCandidates chooses
 * between two contour methods, which densify a copy of the Hand's first contour, call agreedTips
 * and reduce its points in different ways. findNailsByErosion applies the same idea to an eroded
 * mask and is called separately. The Hand's contour and mass centre should be set beforehand.
 */
#include "vision/Processing/hand/NailSearch.h"

#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/outlines/HandContours.h"
#include "vision/Processing/tools/Tools.h"

namespace {

// The points of the contour on which two of the three tests agree: a sharp turn, a peak of
// distance from the mass centre, nearness to the hull.
VisionPoints agreedTips(Hand& hand, const VisionPoints& contour) {
  VisionPoints hull, sharp, peaks, agreed;
  computeHandHull(hand, hull);
  findCurvatureTips(hand, contour, sharp, 30);
  // Without a mass centre this yields no peaks, and only the pairing of sharp turns with the hull
  // can still produce tips.
  findDistancePeaks(hand, contour, peaks, 5);
  VisionGroups groups;
  matchPointsInWindow(sharp, peaks, agreed, groups, 10);
  matchPointsInWindow(sharp, hull, agreed, groups, 10);
  matchPointsInWindow(peaks, hull, agreed, groups, 10);
  return agreed;
}

}  // namespace

bool findNailCandidates(Hand& hand, const cv::Mat& /*image*/, const cv::Mat& /*mask*/, VisionPoints& candidates,
                        int method) {
  bool found = false;
  if (method == 0) {
    found = findNailsByContour(hand, candidates);
  } else if (method == 1) {
    found = findNailsByContourClusters(hand, candidates);
  } else {
    return false;
  }
  // Points within 5 pixels of the left or top edge go: (5, 200) is dropped, (6, 6) stays. The
  // whole list is filtered, including entries the caller had already put in it.
  if (found) std::erase_if(candidates, [](const cv::Point& p) { return p.x <= 5 || p.y <= 5; });
  return found;
}

bool findNailsByContour(Hand& hand, VisionPoints& candidates) {
  if (!hand.contourFound || hand.contours.empty()) return false;
  VisionPoints contour = hand.contours.front();
  densifyContour(contour);
  VisionPoints agreed = agreedTips(hand, contour);
  mergeNeighbourPoints(agreed, 20);
  keepPointsBeyond(hand, agreed, candidates, 0, 0);
  return true;
}

bool findNailsByContourClusters(Hand& hand, VisionPoints& candidates) {
  if (!hand.contourFound || hand.contours.empty()) return false;
  VisionPoints contour = hand.contours.front();
  densifyContour(contour);
  // The densified contour is stored because the tipIndices written below count along it, not along
  // hand.contours.
  hand.outline = contour;
  const VisionPoints agreed = agreedTips(hand, contour);
  VisionIndices indices;
  findPointIndices(contour, agreed, indices);
  VisionClusters clusters;
  clusterRingIndices(indices, clusters, 50, 30);
  VisionPoints centres;
  for (const auto& cluster : clusters) {
    int c = 0;
    getRingCenter(cluster, static_cast<int>(contour.size()), 50, c);
    if (c >= 0 && c < static_cast<int>(contour.size())) centres.push_back(contour[c]);
  }
  keepPointsBeyond(hand, centres, candidates, 0, 0);
  findPointIndices(contour, candidates, hand.tipIndices);
  return true;
}

bool findCurvatureTips(Hand& hand, const VisionPoints& contour, VisionPoints& out, int k) {
  VisionPoints sharp;
  if (!hand.contourTool->getSharpPoints(contour, sharp, k)) return false;
  VisionGroups groups;
  groupPointsInWindow(sharp, groups, 30);
  // Each group of neighbouring sharp points gives at most one tip, so a rounded fingertip is not
  // reported once per point.
  for (const auto& group : groups) {
    cv::Point c;
    if (getCenterPoint(group, c)) out.push_back(c);
  }
  return true;
}

bool findDistancePeaks(Hand& hand, const VisionPoints& contour, VisionPoints& out, int step) {
  if (!hand.contourFound || !hand.massCenterFound) return false;
  VisionPoints samples;
  hand.contourTool->sampleContour(contour, samples, step);
  hand.contourTool->getDistancePeaks(samples, hand.massCenter, out);
  return true;
}

bool keepPointsBeyond(Hand& /*hand*/, const VisionPoints& points, VisionPoints& out, int minimumX, int minimumY) {
  for (const auto& p : points) {
    // One coordinate beyond its minimum is enough. With both minima 0, as in the calls here, (0,
    // 50) stays and (0, 0) goes.
    if (p.x > minimumX || p.y > minimumY) out.push_back(p);
  }
  return true;
}

bool findNailsByErosion(Hand& hand, const cv::Mat& mask, VisionPoints& candidates) {
  if (mask.empty()) return false;
  cv::Mat eroded, outlineImage;
  // A 15 by 15 kernel takes 7 pixels off each side: a strip 20 wide shrinks to 6, and one 14 wide
  // vanishes. The candidates therefore lie inside the hand's original edge.
  const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(15, 15));
  cv::erode(mask, eroded, kernel, cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
  VisionGroups contours;
  if (!hand.contourTool->getContours(eroded, contours, outlineImage)) return false;
  hand.contourTool->filterContoursBySize(contours, 100, 1000);
  if (contours.empty() || contours.front().empty()) return false;
  const VisionPoints& contour = contours.front();
  VisionPoints hull, samples, sharp, peaks, agreed;
  hand.contourTool->getConvexHull(contour, hull);
  if (!hand.contourTool->sampleContour(contour, samples, 2)) return false;
  if (!hand.contourTool->getSharpRingPoints(samples, sharp)) return false;
  hand.contourTool->getDistancePeaks(contour, hand.massCenter, peaks);
  // The sharp points come from every second contour point or so, the peaks from the full contour,
  // so the two are compared with a tolerance of 5 instead of for equality.
  filterPointsNearSet(peaks, sharp, agreed, 5);
  filterPointsNearSet(peaks, hull, agreed, 5);
  filterPointsNearSet(sharp, hull, agreed, 5);
  deleteNeighbourPoints(agreed, 15);
  keepPointsBeyond(hand, agreed, candidates, 0, 0);
  return true;
}
