/*
 * Tests the contour helpers of the hand detection on small drawn masks and point lists whose
 * results can be worked out by hand. Contours is taken from mask to outline, with a threshold and
 * a size filter, and then works on outlines alone to find corners, distance peaks, samples and
 * extrema. One test runs free functions on a Hand, where a stage depends on the mask and flags
 * already stored there. Results come back through reference parameters, so several tests also
 * check what happens to their old content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/hand/HandMask.h"
#include "vision/Processing/hand/MaskTools.h"
#include "vision/Processing/outlines/Contours.h"
#include "vision/Processing/outlines/HandContours.h"

namespace {

// Point i is (i + 1, 1), so an index can be read off a point's x.
VisionPoints contourOfLength(size_t n) {
  VisionPoints c;
  for (size_t i = 0; i < n; ++i) c.emplace_back(static_cast<int>(i) + 1, 1);
  return c;
}

// A closed ring of points round a circle.
VisionPoints circle(cv::Point centre, double radius, int count) {
  VisionPoints c;
  for (int i = 0; i < count; ++i) {
    // Index 0 is the rightmost point, and since y grows downwards the indices run clockwise on
    // screen. With 120 points, index 60 is the leftmost.
    const double a = 2 * CV_PI * i / count;
    // Rounding keeps the ring on its radius; a plain cast would cut toward zero and pull points
    // inward.
    c.emplace_back(centre.x + static_cast<int>(std::lround(radius * std::cos(a))),
                   centre.y + static_cast<int>(std::lround(radius * std::sin(a))));
  }
  return c;
}

TEST(VisionContours, BinarisesAt120) {
  Contours tool;
  for (int value : {100, 120, 121, 255}) {
    cv::Mat mask(40, 40, CV_8UC1, cv::Scalar(0));
    cv::rectangle(mask, cv::Rect(10, 10, 10, 10), cv::Scalar(value), cv::FILLED);
    // The stale contour shows that the list is replaced, and emptied when nothing is found.
    VisionGroups contours{{{1, 1}}};
    EXPECT_EQ(tool.getBinaryContours(mask, contours), value > 120) << value;
    EXPECT_EQ(contours.size(), value > 120 ? 1u : 0u) << value;
    cv::Mat image;
    EXPECT_EQ(tool.getContours(mask, contours, image), value > 120);
    // The square covers 10 to 19 both ways, so this pixel is inside it. The output holds only the
    // two levels: 121 is raised to 255, and 120 falls to 0.
    EXPECT_EQ(image.at<uchar>(15, 15), value > 120 ? 255 : 0);
  }
}

TEST(VisionContours, FiltersBySizeWithInclusiveBounds) {
  Contours tool;
  VisionGroups contours{contourOfLength(99), contourOfLength(100), contourOfLength(1000), contourOfLength(1001)};
  EXPECT_TRUE(tool.filterContoursBySize(contours, 100, 1000));
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_EQ(contours[0].size(), 100u);
  EXPECT_EQ(contours[1].size(), 1000u);

  VisionGroups small{contourOfLength(5), contourOfLength(99)};
  EXPECT_TRUE(tool.filterContoursBySize(small, 100, 0));
  EXPECT_TRUE(small.empty());
  // False reports that the list was empty on entry; the call before emptied it and still returned
  // true.
  EXPECT_FALSE(tool.filterContoursBySize(small, 100, 0));

  VisionGroups open{contourOfLength(5), contourOfLength(2000)};
  tool.filterContoursBySize(open, 0, 1000);
  EXPECT_EQ(open.size(), 1u);
  // A bound of 0 is switched off. Taken literally, a maximum of 0 would drop both contours.
  VisionGroups all{contourOfLength(5), contourOfLength(2000)};
  tool.filterContoursBySize(all, 0, 0);
  EXPECT_EQ(all.size(), 2u);
}

TEST(VisionContours, CentroidsAndMassCentres) {
  Contours tool;
  cv::Mat mask(5, 5, CV_8UC1, cv::Scalar(0));
  // An empty mask gives (0, 0), which could also be a real centroid; getMassCenter below reports
  // that case by its result instead.
  EXPECT_EQ(tool.getNonZeroCentroid(mask), cv::Point(0, 0));
  mask.at<uchar>(0, 0) = 1;
  mask.at<uchar>(1, 3) = 1;
  // The pixels are (0, 0) and (3, 1) as x, y, and the means 1.5 and 0.5 are cut to 1 and 0.
  EXPECT_EQ(tool.getNonZeroCentroid(mask), cv::Point(1, 0));

  cv::Point centre(-1, -1);
  int32_t count = -1;
  cv::Mat one(6, 6, CV_8UC1, cv::Scalar(0));
  EXPECT_FALSE(MaskTools::getMassCenter(one, centre, count));
  // Without a set pixel the caller's centre keeps its earlier value.
  EXPECT_EQ(centre, cv::Point(-1, -1));
  one.at<uchar>(4, 2) = 255;
  EXPECT_TRUE(MaskTools::getMassCenter(one, centre, count));
  EXPECT_EQ(centre, cv::Point(2, 4));
  EXPECT_EQ(count, 1);
  one.at<uchar>(4, 2) = 0;
  one.at<uchar>(2, 0) = 255;
  one.at<uchar>(2, 3) = 255;
  EXPECT_TRUE(MaskTools::getMassCenter(one, centre, count));
  EXPECT_EQ(centre, cv::Point(1, 2));
  // A sub-matrix is read through its stride.
  cv::Mat big(10, 10, CV_8UC1, cv::Scalar(0));
  big.at<uchar>(7, 7) = 255;
  // The view starts at (5, 5), so the pixel at (7, 7) is (2, 2) in the view's own coordinates,
  // which the result uses.
  EXPECT_TRUE(MaskTools::getMassCenter(big(cv::Rect(5, 5, 5, 5)), centre, count));
  EXPECT_EQ(centre, cv::Point(2, 2));
}

TEST(VisionContours, HandStagesNeedTheirFlags) {
  Hand hand;
  VisionPoints hull{{9, 9}};
  EXPECT_FALSE(computeHandHull(hand, hull));
  // A refused stage leaves the output alone, here the marker point.
  EXPECT_EQ(hull, (VisionPoints{{9, 9}}));
  EXPECT_EQ(getMaskCenter(hand), cv::Point(0, 0));
  EXPECT_FALSE(hand.massCenterFound);
  EXPECT_FALSE(extractStoredContours(hand));

  hand.mask = cv::Mat(40, 40, CV_8UC1, cv::Scalar(0));
  cv::rectangle(hand.mask, cv::Rect(10, 10, 10, 20), cv::Scalar(255), cv::FILLED);
  // The flag tells the stages that a mask is present, so a mask filled in by hand needs it set as
  // well.
  hand.maskFound = true;
  EXPECT_TRUE(extractStoredContours(hand));
  EXPECT_TRUE(computeHandHull(hand, hull));
  EXPECT_EQ(hull.size(), 4u);
  // The rectangle covers x 10 to 19 and y 10 to 29, so the means 14.5 and 19.5 are cut to 14 and
  // 19. Its 10 × 20 pixels give the count below.
  EXPECT_EQ(getMaskCenter(hand), cv::Point(14, 19));
  EXPECT_TRUE(hand.massCenterFound);
  EXPECT_EQ(hand.maskPixelCount, 200);

  VisionPoints out;
  EXPECT_FALSE(densifyHandContour(hand, {}, out));
  EXPECT_TRUE(densifyHandContour(hand, {{0, 0}, {0, 3}}, out));
  // The contour is closed: three steps from (0, 0) to (0, 3) and three back make six points.
  EXPECT_EQ(out.size(), 6u);
}

TEST(VisionContours, SharpPointsNeedTwoStepsAndFindCorners) {
  Contours tool;
  VisionPoints out;
  // A step of 30 needs more than 2 × 30 points, so 60 are refused and 61 accepted.
  EXPECT_FALSE(tool.getSharpPoints(circle({100, 100}, 50, 60), out, 30));
  EXPECT_TRUE(tool.getSharpPoints(circle({100, 100}, 50, 61), out, 30));

  VisionPoints square{{10, 10}, {20, 10}, {20, 20}, {10, 20}};
  VisionPoints corners;
  EXPECT_TRUE(tool.getSharpRingPoints(square, corners));
  EXPECT_EQ(corners, square);
  // Inner points of straight runs never enter; a corner with a zero coordinate is not emitted.
  VisionPoints edge{{0, 40}, {10, 40}, {20, 40}, {20, 50}, {0, 50}};
  VisionPoints found;
  tool.getSharpRingPoints(edge, found);
  EXPECT_EQ(found, (VisionPoints{{20, 40}, {20, 50}}));
  // On a ring of two points both neighbours of a point are the same one, so there is no corner to
  // measure.
  EXPECT_FALSE(tool.getSharpRingPoints({{1, 1}, {2, 2}}, found));
}

TEST(VisionContours, DistancePeaksAlongTheList) {
  Contours tool;
  // Points on the centre's row, d to its right.
  const auto peaksOf = [&](std::initializer_list<int> ds) {
    VisionPoints points;
    for (int d : ds) points.emplace_back(100 + d, 50);
    VisionPoints out;
    tool.getDistancePeaks(points, {100, 50}, out);
    VisionIndices distances;
    // All points share the centre's row, so the x offset is the distance again.
    for (const auto& p : out) distances.push_back(p.x - 100);
    return distances;
  };
  EXPECT_EQ(peaksOf({1, 3, 2, 4, 1}), (VisionIndices{3, 4}));
  // A peak must be strictly greater than both neighbours, so neither point of a plateau counts.
  EXPECT_EQ(peaksOf({1, 2, 2, 1}), (VisionIndices{}));
  EXPECT_EQ(peaksOf({1, 2, 3}), (VisionIndices{}));  // the last point is never a peak
  // With all eight slots taken a new peak replaces the smallest only by its own distance.
  EXPECT_EQ(peaksOf({5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, 11, 1, 12, 1, 20, 2}),  // the peak's own distance counts
            (VisionIndices{20, 6, 7, 8, 9, 10, 11, 12}));
  // In the row above, 20 takes over the slot of 5, so the output is in slot order and not in list
  // order. Here the ninth peak, 4, is below all eight kept and is dropped. The 5 also shows that
  // the first point can be a peak.
  EXPECT_EQ(peaksOf({5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, 11, 1, 12, 1, 4, 1}),
            (VisionIndices{5, 6, 7, 8, 9, 10, 11, 12}));

  VisionPoints samples;
  EXPECT_FALSE(tool.sampleContour(contourOfLength(4), samples, 5));
  EXPECT_TRUE(tool.sampleContour(contourOfLength(11), samples, 5));
  // Indices 0, 5 and 10 of the eleven points.
  EXPECT_EQ(samples, (VisionPoints{{1, 1}, {6, 1}, {11, 1}}));
}

TEST(VisionContours, SharpestPointsAndDistanceExtremaNeed61Points) {
  Contours tool;
  VisionPoints points, vp, pp;
  VisionIndices indices, pi, vi;
  EXPECT_FALSE(tool.getSharpestPoints(circle({100, 100}, 40, 60), points, indices, 30));
  EXPECT_TRUE(points.empty());
  tool.getDistanceExtrema(circle({100, 100}, 40, 60), {90, 100}, pp, pi, vp, vi);
  EXPECT_TRUE(pi.empty() && vi.empty());

  // A circle seen from a point left of its centre: the far side peaks, the near side dips.
  const VisionPoints ring = circle({100, 100}, 40, 120);
  EXPECT_TRUE(tool.getSharpestPoints(ring, points, indices, 30));
  // Seen from (90, 100), the ring's distance runs from 30 at (60, 100) to 50 at (140, 100).
  tool.getDistanceExtrema(ring, {90, 100}, pp, pi, vp, vi);
  ASSERT_FALSE(pi.empty());
  ASSERT_FALSE(vi.empty());
  // Points and indices are filled in step: entry i of one belongs to entry i of the other.
  for (size_t i = 0; i < pi.size(); ++i) EXPECT_EQ(pp[i], ring[pi[i]]);
  EXPECT_NE(std::find(pi.begin(), pi.end(), 0), pi.end());   // (140, 100), the farthest point
  EXPECT_NE(std::find(vi.begin(), vi.end(), 60), vi.end());  // (60, 100), the nearest
}

}  // namespace
