// The finger stage of modes 1 and 2: fingertip and valley candidates on the hand outline from
// four sources, kept where a second source confirms them, paired and built into fingers.
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/outlines/HandContours.h"
#include "vision/Processing/tools/Tools.h"

namespace {

// Entries of a that b or c confirms, then entries of b that c confirms (plain index difference).
void mergeConfirmed(const VisionIndices& a, const VisionIndices& b, const VisionIndices& c, int gap,
                    VisionIndices& out) {
  // Two indices agree when they differ by less than the gap: with gap 15, 100 and 114 agree, 100
  // and 115 do not. The seam of the outline is not bridged, so of 400 points 2 and 398 count as
  // 396 apart.
  const auto confirmed = [gap](int x, const VisionIndices& by) {
    for (int y : by) {
      if (std::abs(x - y) < gap) return true;
    }
    return false;
  };
  for (int x : a) {
    if (confirmed(x, b) || confirmed(x, c)) out.push_back(x);
  }
  // Entries of c only confirm and never enter the result themselves. One feature can enter twice:
  // a = 100, b = 105 and c = 103 with gap 15 yield both 100 and 105, so findFingers thins the
  // merged lists afterwards.
  for (int x : b) {
    if (confirmed(x, c)) out.push_back(x);
  }
}

}  // namespace

// Returns false, with pairs and flags untouched, when there is no contour, the outline cannot be
// built, or no tip or no valley is left to pair. After true the flags still have to be read,
// because refused fingers stay in pairs with flag -1.
bool Hand::findFingers(const cv::Mat& handMask, VisionGroups contourList, cv::Point palm, VisionGroups& pairs,
                       std::vector<int32_t>& flags) {
  if (contourList.empty()) return false;
  VisionPoints outlinePoints;
  if (!densifyHandContour(*this, contourList.front(), outlinePoints)) return false;
  const int n = static_cast<int>(outlinePoints.size());

  VisionPoints hullPoints, valleyPoints;
  VisionIndices hullIdx, defectIdx;
  // Hull and defect valleys come as points and are looked up as indices of the densified outline,
  // the one numbering in which the four sources can be compared.
  computeHandHull(*this, hullPoints);
  findPointIndices(outlinePoints, hullPoints, hullIdx);
  findFingerValleys(contourList, valleyPoints);
  findPointIndices(outlinePoints, valleyPoints, defectIdx);

  VisionPoints p1TipPts, p1ValPts, p2TipPts, p2ValPts;
  VisionIndices p1Tips, p1Valleys, p2Tips, p2Valleys;
  findTipsByCurvature(outlinePoints, p1TipPts, p1Tips, p1ValPts, p1Valleys, 30);
  // A failure here does not end the stage: without a palm centre the two distance lists stay
  // empty, and the other sources can still confirm each other.
  findTipsByDistance(outlinePoints, palm, p2TipPts, p2Tips, p2ValPts, p2Valleys);

  VisionIndices tips, valleys, paired;
  mergeTipCandidates(p1Tips, p2Tips, hullIdx, tips);
  filterBorderTips(handMask, outlinePoints, tips);
  // The merge appends the second source's entries after the first's, so the list is out of order;
  // the check keeps an end index of -1 from quickSort.
  if (!tips.empty()) quickSort(tips, 0, static_cast<int>(tips.size()) - 1);
  mergeValleyCandidates(p1Valleys, defectIdx, p2Valleys, valleys);
  deleteNeighbourIndices(valleys, 10);
  if (!pairTipsWithValleys(tips, valleys, n, paired)) return false;
  buildFingers(outlinePoints, tips, paired, pairs, flags);
  // The order matters: buildFingers leaves undecided fingers at 0, this call turns them into 1 or
  // -1, and the last test looks only at fingers with flag 1.
  resolveFingerFlags(pairs, flags);
  refuseWhatNoHandHas(pairs, flags);
  return true;
}

bool Hand::findFingerValleys(const VisionGroups& contourList, VisionPoints& valleys) {
  if (contourList.empty()) return true;
  const VisionPoints& contour = contourList.front();
  if (contour.size() <= 3) return true;
  try {
    std::vector<int> hullIndices;
    cv::convexHull(contour, hullIndices, false, false);
    if (hullIndices.size() < 3) return true;
    std::vector<cv::Vec4i> defects;
    cv::convexityDefects(contour, hullIndices, defects);
    // Element 2 is the index of the defect's point farthest from the hull. Depth is not tested, so
    // shallow dents come too and are left to the merge to drop.
    for (const auto& d : defects) valleys.push_back(contour[d[2]]);
  } catch (const cv::Exception&) {
    // A self-touching outline has no usable defects; the other valley sources remain.
  }
  return true;
}

bool Hand::isChordMidpointInMask(const VisionPoints& outlinePoints, int i, int k) const {
  const int n = static_cast<int>(outlinePoints.size());
  // Both ends wrap round the ring: with 400 points, k = 30 and i = 10 they are points 380 and 40.
  // k must not exceed the outline's size, or the index can fall out of range.
  const cv::Point& p0 = outlinePoints[i >= k ? i - k : n - k + i];
  const cv::Point& p1 = outlinePoints[i < n - k ? i + k : i + k - n];
  const float mx = static_cast<float>(p0.x + p1.x) / 2.0f;
  const float my = static_cast<float>(p0.y + p1.y) / 2.0f;
  return isMaskPoint(mask, cv::Point(cvRound(mx), cvRound(my)));
}

bool Hand::findTipsByCurvature(const VisionPoints& outlinePoints, VisionPoints& tipPoints, VisionIndices& tipIdx,
                               VisionPoints& valleyPoints, VisionIndices& valleyIdx, int k) {
  VisionPoints sharp;
  VisionIndices sharpIdx;
  if (!contourTool->getSharpestPoints(outlinePoints, sharp, sharpIdx, k)) return false;
  const int n = static_cast<int>(outlinePoints.size());
  VisionClusters runs;
  clusterIndices(sharpIdx, runs, n, 10);
  for (const auto& run : runs) {
    int m = 0;
    getRingMiddle(run, n, m);
    // At a tip the chord between the points k steps to either side runs through the finger; at a
    // valley it spans the gap, and its midpoint lies off the mask.
    if (isChordMidpointInMask(outlinePoints, m, k)) {
      tipPoints.push_back(outlinePoints[m]);
      tipIndices.push_back(m);
      tipIdx.push_back(m);
    } else {
      valleyPoints.push_back(outlinePoints[m]);
      valleyIdx.push_back(m);
      rejectedTipPoints.push_back(outlinePoints[m]);
      rejectedTipIndices.push_back(m);
    }
  }
  return true;
}

bool Hand::findTipsByDistance(const VisionPoints& outlinePoints, cv::Point center, VisionPoints& tipPoints,
                              VisionIndices& tipIdx, VisionPoints& valleyPoints, VisionIndices& valleyIdx) {
  if (!contourFound || !palmFound) return false;
  VisionPoints peakPts, valleyPts;
  VisionIndices peaks, valleysFound;
  contourTool->getDistanceExtrema(outlinePoints, center, peakPts, peaks, valleyPts, valleysFound);
  const int n = static_cast<int>(outlinePoints.size());
  const auto middles = [&](VisionIndices& found, VisionPoints& points, VisionIndices& indices) {
    VisionClusters runs;
    clusterIndices(found, runs, n, 10);
    for (const auto& run : runs) {
      int m = 0;
      getRingMiddle(run, n, m);
      indices.push_back(m);
      points.push_back(outlinePoints[m]);
    }
  };
  middles(peaks, tipPoints, tipIdx);
  middles(valleysFound, valleyPoints, valleyIdx);
  return true;
}

bool Hand::mergeTipCandidates(const VisionIndices& a, const VisionIndices& b, const VisionIndices& c,
                              VisionIndices& out) {
  mergeConfirmed(a, b, c, 15, out);
  return true;
}

bool Hand::mergeValleyCandidates(const VisionIndices& a, const VisionIndices& b, const VisionIndices& c,
                                 VisionIndices& out) {
  mergeConfirmed(a, b, c, 10, out);
  return true;
}

bool Hand::filterBorderTips(const cv::Mat& handMask, const VisionPoints& outlinePoints, VisionIndices& tips) {
  if (tips.empty()) return false;
  delneighbour(tips, static_cast<int>(outlinePoints.size()), 20);
  std::erase_if(tips, [&](int t) {
    const cv::Point& p = outlinePoints[t];
    return p.x < 5 || p.y > handMask.rows - 10 || p.x > handMask.cols - 10;
  });
  return true;
}

bool Hand::pairTipsWithValleys(const VisionIndices& tips, const VisionIndices& valleys, int ringSize,
                               VisionIndices& out) {
  if (tips.empty() || valleys.empty()) return false;
  for (int t : tips) {
    // Distance counts the shorter way round, so a valley near the outline's end can serve a tip
    // near its start. On a tie the earlier valley wins, and several tips may share one. The result
    // holds one valley per tip in the order of tips, which buildFingers needs because it reads
    // both lists with the same index.
    int best = valleys.front();
    int bestDistance = 0;
    bool first = true;
    for (int v : valleys) {
      const int plain = std::abs(t - v);
      const int d = std::min(plain, (ringSize - 1) - plain);
      if (first || d < bestDistance) best = v, bestDistance = d, first = false;
    }
    out.push_back(best);
  }
  return true;
}
