/*
 * Pins down the exact results of the vision helper functions on small inputs worked out by hand.
 * Point helpers compare coordinates within a square window, while index helpers treat positions as
 * a ring, so that 99 and 0 are neighbours on a ring of 100. Results come back through reference
 * arguments, and several lists are changed in place. Rounding, order and the outcome for empty
 * input are checked as closely as the main result, since callers build on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>

#include "kit/stores/Sandbox.h"
#include "vision/Processing/tools/Tools.h"

namespace {

using P = cv::Point;

TEST(VisionTools, WindowsAreStrictSquares) {
  // Both coordinate differences must be below the window. (9, 9) is near at window 10 although its
  // distance is about 12.7, while (10, 0) is not.
  struct Row {
    P a, b;
    int window;
    bool near;
  } rows[] = {
      {{0, 0}, {9, 9}, 10, true},   {{0, 0}, {10, 0}, 10, false}, {{0, 0}, {0, -10}, 10, false},
      {{5, 5}, {-4, 14}, 10, true}, {{0, 0}, {3, 40}, 10, false},
  };
  for (const auto& r : rows) {
    VisionPoints out;
    filterPointsNearSet({r.a}, {r.b}, out, r.window);
    EXPECT_EQ(out.size(), r.near ? 1u : 0u) << r.a << " " << r.b;
  }
}

TEST(VisionTools, MatchAndFilterKeepTheFirstListsOrderAndAppend) {
  // out starts with a point of its own to show that matches are added behind what is there.
  VisionPoints out{{1, 1}};
  VisionGroups groups;
  // (50, 50) has no partner within 10 and is dropped without leaving an empty group, so group i
  // belongs to the i-th matched point.
  EXPECT_TRUE(matchPointsInWindow({{0, 0}, {50, 50}, {20, 0}}, {{25, 5}, {3, 3}, {22, 1}}, out, groups, 10));
  EXPECT_EQ(out, (VisionPoints{{1, 1}, {0, 0}, {20, 0}}));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0], (VisionPoints{{3, 3}}));
  EXPECT_EQ(groups[1], (VisionPoints{{25, 5}, {22, 1}}));
  EXPECT_FALSE(matchPointsInWindow({}, {{0, 0}}, out, groups, 10));
  EXPECT_FALSE(filterPointsNearSet({{0, 0}}, {}, out, 10));
  EXPECT_EQ(out.size(), 3u);
}

TEST(VisionTools, MergesDeletesAndGroupsNearPoints) {
  // 0 and 4 merge into their midpoint 2. The next point is compared with that midpoint: 7 - 2 = 5
  // is not below 5, so it stays.
  VisionPoints merged{{0, 0}, {4, 0}, {7, 0}};
  EXPECT_TRUE(mergeNeighbourPoints(merged, 5));
  EXPECT_EQ(merged, (VisionPoints{{2, 0}, {7, 0}}));
  VisionPoints negative{{-3, 0}, {0, 0}};
  mergeNeighbourPoints(negative, 5);
  EXPECT_EQ(negative, (VisionPoints{{-1, 0}}));  // halves truncate toward zero

  // Here 7 survives because it is compared with the kept point 0, not with the deleted 4, which
  // lies just 3 away.
  VisionPoints deleted{{0, 0}, {4, 0}, {7, 0}, {40, 40}};
  EXPECT_TRUE(deleteNeighbourPoints(deleted, 5));
  EXPECT_EQ(deleted, (VisionPoints{{0, 0}, {7, 0}, {40, 40}}));

  VisionPoints seeds{{0, 0}, {20, 0}, {40, 0}, {100, 0}};
  VisionGroups groups;
  EXPECT_TRUE(groupPointsInWindow(seeds, groups, 30));
  EXPECT_EQ(seeds, (VisionPoints{{0, 0}, {40, 0}, {100, 0}}));  // compared with the seed only
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0], (VisionPoints{{0, 0}, {20, 0}}));
  EXPECT_EQ(groups[2], (VisionPoints{{100, 0}}));

  VisionPoints empty;
  EXPECT_FALSE(mergeNeighbourPoints(empty, 5));
  EXPECT_FALSE(deleteNeighbourPoints(empty, 5));
  EXPECT_FALSE(groupPointsInWindow(empty, groups, 5));
}

TEST(VisionTools, PairsEachPointWithTheFirstNearest) {
  VisionGroups pairs;
  // Both candidates are 5 away, and the earlier one in the list wins the tie.
  EXPECT_TRUE(pairNearestPoints({{0, 0}}, {{3, 4}, {0, 5}}, pairs, 50));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0], (VisionPoints{{0, 0}, {3, 4}}));
  pairs.clear();
  pairNearestPoints({{0, 0}, {100, 0}}, {{0, 60}}, pairs, 50);  // 60 is not below the bound
  EXPECT_TRUE(pairs.empty());
  pairNearestPoints({{0, 0}}, {{0, 1000}}, pairs, 5000);  // nothing nearer than 1000 pairs
  EXPECT_TRUE(pairs.empty());
}

TEST(VisionTools, RingMiddleAndCentre) {
  // A run is listed in walking order, so it may pass from 99 to low numbers. The middle need not
  // be a member: {97, 98, 99, 1, 2} gives 0.
  struct Row {
    VisionIndices run;
    int middle;
  } middles[] = {{{10, 11, 12, 13}, 11}, {{97, 98, 99, 1, 2}, 0}, {{98, 99, 0}, 98}, {{5}, 5}};
  for (const auto& r : middles) {
    int m = -1;
    EXPECT_TRUE(getRingMiddle(r.run, 100, m));
    EXPECT_EQ(m, r.middle) << ::testing::PrintToString(r.run);
  }
  // For {10, 12, 20} the centre is halfway between the ends, (10 + 20) / 2 = 15, not the mean of
  // 14. Lists with a gap above 50, such as 3 to 97, are taken across the ring's end: the halfway
  // point of {40, 97, 99} would be 69, but the result is 98.
  struct Centre {
    VisionIndices list;
    int centre;
  } centres[] = {{{10, 12, 20}, 15}, {{2, 3, 97, 98, 99}, 1}, {{60, 70, 95, 99}, 79}, {{40, 97, 99}, 98}};
  for (const auto& r : centres) {
    int c = -1;
    EXPECT_TRUE(getRingCenter(r.list, 100, 50, c));
    EXPECT_EQ(c, r.centre) << ::testing::PrintToString(r.list);
  }
  int untouched = 7;
  // Empty input returns false and leaves the output as it was, so a caller may keep an earlier
  // value in it.
  EXPECT_FALSE(getRingMiddle({}, 100, untouched));
  EXPECT_FALSE(getRingCenter({}, 100, 50, untouched));
  EXPECT_EQ(untouched, 7);
}

TEST(VisionTools, ClustersRunsAcrossTheRingsEnd) {
  // Input may be unsorted. A run over the end starts at its high part: 99 to 3 is a step of 4, so
  // {97, 99, 3, 5} is one cluster. Indices without a neighbour, like 70, are dropped, and {40}
  // gives no cluster although the call returns true.
  struct Row {
    VisionIndices input;
    VisionClusters clusters;
  } rows[] = {
      {{50, 3, 5, 52, 97, 99, 70}, {{50, 52}, {97, 99, 3, 5}}},
      {{0, 30, 98, 99}, {{98, 99, 0}}},
      {{2, 40, 99}, {{99, 2}}},
      {{10, 20, 31}, {{10, 20}}},  // a gap of 10 links, 11 does not
      {{40}, {}},
  };
  for (auto& r : rows) {
    VisionClusters clusters;
    EXPECT_TRUE(clusterIndices(r.input, clusters, 100, 10));
    EXPECT_EQ(clusters, r.clusters) << ::testing::PrintToString(r.input);
  }
  VisionIndices sorted{50, 3, 5, 52, 97, 99, 70};
  VisionClusters clusters;
  clusterIndices(sorted, clusters, 100, 99);
  // The input list itself is left sorted, so a caller loses its original order.
  EXPECT_EQ(sorted, (VisionIndices{3, 5, 50, 52, 70, 97, 99}));

  VisionIndices seeds{1, 98, 50, 52};
  VisionClusters ring;
  // Members are collected around a seed: 98 is 3 away from 1 across the end and follows it in the
  // group. The input shrinks to the seeds 1 and 50.
  EXPECT_TRUE(clusterRingIndices(seeds, ring, 100, 5));
  EXPECT_EQ(ring, (VisionClusters{{1, 98}, {50, 52}}));
  EXPECT_EQ(seeds, (VisionIndices{1, 50}));
}

TEST(VisionTools, DeletesNeighbourIndicesWithAndWithoutTheRing) {
  VisionIndices ring{1, 3, 50, 98};
  // 98 goes because it is 3 away from 1 round the ring. The plain variant below does not wrap:
  // there 3 removes 5 and 1, and 98 stays.
  EXPECT_TRUE(delneighbour(ring, 100, 5));
  EXPECT_EQ(ring, (VisionIndices{1, 50}));
  VisionIndices plain{3, 5, 98, 1};
  EXPECT_TRUE(deleteNeighbourIndices(plain, 5));
  EXPECT_EQ(plain, (VisionIndices{3, 98}));
  VisionIndices empty;
  EXPECT_FALSE(delneighbour(empty, 100, 5));
  EXPECT_FALSE(deleteNeighbourIndices(empty, 5));
}

TEST(VisionTools, SortsAndFindsExtremes) {
  VisionIndices list{5, -2, 9, 5, 0, 100, 3};
  // Both bounds are inclusive, hence size - 1.
  quickSort(list, 0, static_cast<int>(list.size()) - 1);
  EXPECT_EQ(list, (VisionIndices{-2, 0, 3, 5, 5, 9, 100}));
  VisionIndices part{9, 8, 7, 6};
  quickSort(part, 1, 2);
  EXPECT_EQ(part, (VisionIndices{9, 7, 8, 6}));

  int max = -1, min = -1;
  // The search starts from 0 for the maximum and 1048576 for the minimum. Those values come back
  // for an empty list, and a list of negative numbers keeps the maximum 0.
  getMinMax({}, max, min);
  EXPECT_EQ(max, 0);
  EXPECT_EQ(min, 1048576);
  getMinMax({-5, -3}, max, min);
  EXPECT_EQ(max, 0);
  EXPECT_EQ(min, -5);
}

// Padding is halved with truncation. For 101 rows and 60 columns, (202 - 60) / 2 = 71 and (202 -
// 101) / 2 = 50 are added on each side, giving 202 x 201 and moving (0, 0) to (71, 50).
TEST(VisionTools, RotatePadsToTwiceTheLargerSideAndMovesTheCentre) {
  struct Row {
    int rows, cols;
    cv::Size out;
    cv::Point2f centreIn, centreOut;
  } table[] = {
      {100, 60, {200, 200}, {30, 50}, {100, 100}},
      {101, 60, {202, 201}, {0, 0}, {71, 50}},
      {10, 10, {20, 20}, {5, 5}, {10, 10}},
  };
  for (const auto& r : table) {
    cv::Mat src(r.rows, r.cols, CV_8UC4, cv::Scalar(1, 2, 3, 255)), dst;
    cv::Point2f centre = r.centreIn;
    rotate(src, dst, centre, 0);
    EXPECT_EQ(dst.size(), r.out) << r.rows << "x" << r.cols;
    EXPECT_EQ(centre, r.centreOut);
  }
  // A quarter turn (counter-clockwise) about the centre of a 10 × 20 picture.
  cv::Mat src(10, 20, CV_8UC1, cv::Scalar(0)), dst;
  // The canvas is 40 x 40, so this pixel moves to x 29, y 20, nine to the right of the centre. A
  // quarter turn puts it nine above, at row 11, column 20.
  src.at<uchar>(5, 19) = 255;  // right end
  cv::Point2f centre(10, 5);
  rotate(src, dst, centre, 90);
  EXPECT_EQ(centre, cv::Point2f(20, 20));
  EXPECT_GT(dst.at<uchar>(11, 20), 0);  // now above the centre
  cv::Mat empty;
  EXPECT_THROW(rotate(empty, dst, centre, 0), cv::Exception);
}

TEST(VisionTools, MaskPointsAndIndices) {
  // Values above 250 count as mask, so 250 fails and 251 passes. Points are (x, y): with 5 columns
  // and 4 rows, (5, 0) and (0, 4) are just outside.
  cv::Mat mask(4, 5, CV_8UC1, cv::Scalar(255));
  mask.at<uchar>(1, 1) = 250;
  mask.at<uchar>(2, 2) = 251;
  EXPECT_TRUE(isMaskPoint(mask, {0, 0}));
  EXPECT_FALSE(isMaskPoint(mask, {1, 1}));
  EXPECT_TRUE(isMaskPoint(mask, {2, 2}));
  EXPECT_FALSE(isMaskPoint(mask, {5, 0}));
  EXPECT_FALSE(isMaskPoint(mask, {0, 4}));
  EXPECT_FALSE(isMaskPoint(mask, {-1, 0}));
  EXPECT_FALSE(isMaskPoint(cv::Mat(), {0, 0}));

  VisionIndices indices{7};
  // Each point of the first list yields its position in the second, repeats included, added behind
  // the 7 already there.
  EXPECT_TRUE(findPointIndices({{1, 1}, {2, 2}, {1, 1}}, {{1, 1}, {2, 2}, {9, 9}}, indices));
  EXPECT_EQ(indices, (VisionIndices{7, 0, 1, 0}));
}

TEST(VisionTools, DensifyFillsGapsStepByStep) {
  // The contour is closed, so the way from the last point back to the first is filled as well: (0,
  // 3) returns through (0, 2) and (0, 1).
  struct Row {
    VisionPoints in, out;
  } rows[] = {
      {{{0, 0}, {0, 3}}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 2}, {0, 1}}},
      {{{0, 0}, {1, 5}}, {{0, 0}, {1, 5}}},
      {{{0, 0}, {3, 2}}, {{0, 0}, {1, 1}, {3, 2}, {2, 1}}},  // a gap of ±1 in one direction stays open
      {{{4, 4}}, {{4, 4}}},
      {{}, {}},
  };
  for (auto& r : rows) {
    VisionPoints c = r.in;
    EXPECT_TRUE(densifyContour(c));
    EXPECT_EQ(c, r.out) << ::testing::PrintToString(r.in);
  }
}

TEST(VisionTools, CentrePointTruncates) {
  // The starting value (9, 9) must be overwritten and not enter the average.
  cv::Point c(9, 9);
  EXPECT_TRUE(getCenterPoint({{0, 0}, {3, 1}}, c));
  EXPECT_EQ(c, cv::Point(1, 0));
  EXPECT_TRUE(getCenterPoint({{-3, 0}, {0, 0}}, c));
  EXPECT_EQ(c, cv::Point(-1, 0));
  EXPECT_FALSE(getCenterPoint({}, c));
}

TEST(VisionLog, AppendsLinesToTodaysFileInTheLibrary) {
  writeLog("first");
  writeLog("second");
  const std::string path = kit::Sandbox::library() + "/LOG/" + getDateString() + ".txt";
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  // The whole file is compared, so nothing else may have logged to today's file in this sandbox
  // before.
  EXPECT_EQ(text.str(), "first\nsecond\n");
  EXPECT_EQ(getDateString().size(), 10u);
  EXPECT_EQ(getDateString()[4], '-');
}

}  // namespace
