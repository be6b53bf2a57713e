#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "vision/Processing/hand/Hand.h"
#include "vision/Processing/tools/Tools.h"

namespace {

// The densified outer contour of a mask.
VisionPoints outlineOf(const cv::Mat& mask) {
  VisionGroups contours;
  cv::findContours(mask.clone(), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  VisionPoints outline = contours.at(0);
  densifyContour(outline);
  return outline;
}

int indexNearest(const VisionPoints& outline, cv::Point p) {
  int best = 0;
  double bestD = 1e9;
  for (size_t i = 0; i < outline.size(); ++i) {
    const double d = cv::norm(outline[i] - p);
    if (d < bestD) bestD = d, best = static_cast<int>(i);
  }
  return best;
}

TEST(VisionFingers, MergesKeepConfirmedCandidatesInListOrder) {
  Hand hand;
  VisionIndices out{99};
  hand.mergeTipCandidates({10, 100, 300}, {114, 500, 280}, {286, 40}, out);
  // 10: nothing within 14; 100: 114 (14) confirms; 300: 286 (hull) confirms; then 280 by 286.
  EXPECT_EQ(out, (VisionIndices{99, 100, 300, 280}));
  VisionIndices none;
  hand.mergeTipCandidates({10}, {25}, {}, none);  // a difference of 15 does not confirm
  EXPECT_TRUE(none.empty());
  VisionIndices valleys;
  hand.mergeValleyCandidates({3, 50}, {197, 59}, {}, valleys);  // no wrap: 3 and 197 of 200
  EXPECT_EQ(valleys, (VisionIndices{50}));
}

TEST(VisionFingers, BorderFilterAndRingThinning) {
  Hand hand;
  const cv::Mat mask(100, 200, CV_8UC1, cv::Scalar(0));
  VisionPoints outline(400, cv::Point(50, 50));
  outline[10] = {4, 50};
  outline[40] = {190, 50};  // cols − 10 stays
  outline[60] = {191, 50};  // cols − 9 goes
  outline[80] = {50, 90};   // rows − 10 stays
  outline[100] = {50, 91};  // goes
  outline[120] = {50, 0};   // the top row stays
  VisionIndices tips{10, 40, 60, 80, 100, 120, 139, 160, 180, 399};
  EXPECT_TRUE(hand.filterBorderTips(mask, outline, tips));
  // 139 is 19 after 120: erased; 180 is 20 after 160: kept; 399 is 11 before 10 round the ring.
  EXPECT_EQ(tips, (VisionIndices{40, 80, 120, 160, 180}));
  VisionIndices empty;
  EXPECT_FALSE(hand.filterBorderTips(mask, outline, empty));
}

TEST(VisionFingers, PairsTipsWithTheNearestValleyRoundTheRing) {
  Hand hand;
  const int n = 200;
  VisionIndices out;
  EXPECT_TRUE(hand.pairTipsWithValleys({1}, {6, n - 3}, n, out));
  EXPECT_EQ(out, (VisionIndices{n - 3}));
  out.clear();
  hand.pairTipsWithValleys({50, 100}, {45, 55, 101}, n, out);
  EXPECT_EQ(out, (VisionIndices{45, 101}));  // equal distances: the earlier valley
  EXPECT_FALSE(hand.pairTipsWithValleys({}, {1}, n, out));
  EXPECT_FALSE(hand.pairTipsWithValleys({1}, {}, n, out));
}

TEST(VisionFingers, FlagResolutionByAgreementWithTheOthers) {
  Hand hand;
  const VisionPoints up{{0, 0}, {0, 10}}, side{{0, 0}, {10, 0}}, same{{3, 3}, {3, 3}};
  struct Row {
    VisionGroups pairs;
    std::vector<int32_t> flags, resolved;
  } rows[] = {
      {{up}, {0}, {1}},
      {{up, up, up, up, side}, {1, 1, 1, 0, 0}, {1, 1, 1, 1, -1}},
      {{up, up, up, side, side}, {1, 1, 1, 0, -1}, {1, 1, 1, -1, -1}},  // two of five disagree
      {{up, up, up, side}, {0, 1, 1, 1}, {1, 1, 1, 1}},                 // one of four
      {{same, up}, {0, 1}, {1, 1}},                                     // no direction: never counts
  };
  for (auto& r : rows) {
    EXPECT_TRUE(hand.resolveFingerFlags(r.pairs, r.flags));
    EXPECT_EQ(r.flags, r.resolved);
  }
}

TEST(VisionFingers, FingersThatPointAgainstMostOfTheOthersAreNoHands) {
  // Pairs are tip, bottom. A thumb at a right angle to the fingers, or against half of them, is a
  // hand's; a tail against an animal's leg or its head is none.
  Hand hand;
  const VisionPoints up{{0, 0}, {0, 15}}, down{{0, 15}, {0, 0}}, thumb{{0, 0}, {15, 0}};
  struct Row {
    const char* name;
    VisionGroups pairs;
    std::vector<int32_t> flags, tested;
  } rows[] = {
      {"a hand and its thumb", {up, up, up, up, thumb}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
      {"against half of the others, as a spread thumb", {up, up, down, down, thumb}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
      {"one against four", {up, up, up, up, down}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, -1}},
      {"two against each other", {up, down}, {1, 1}, {-1, -1}},
      {"a lone finger", {down}, {1}, {1}},
      {"refused ones do not count", {up, down, down, up}, {1, -1, -1, 1}, {1, -1, -1, 1}},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    hand.refuseWhatNoHandHas(r.pairs, r.flags);
    EXPECT_EQ(r.flags, r.tested);
  }
}

TEST(VisionFingers, FingersLongAgainstTheirPalmAreNoHandsWhereAHandsWouldBeShort) {
  // A palm of radius 10 round the origin; pairs are tip, bottom. A lone finger crossways to the line
  // out of the palm through its bottom is a thumb while it is short, a tail once it is long; long
  // fingers alike in length are legs, a hand's long fingers step down in length.
  Hand hand;
  hand.palmRadius = 10;
  hand.palmCenter = {0, 0};
  const auto finger = [](cv::Point bottom, cv::Point along) { return VisionPoints{bottom + along, bottom}; };
  struct Row {
    const char* name;
    VisionGroups pairs;
    std::vector<int32_t> tested;
  } rows[] = {
      {"a lone long finger outwards", {finger({0, -10}, {0, -30})}, {1}},
      {"a lone short finger crossways, as a thumb", {finger({10, 0}, {0, -15})}, {1}},
      {"a lone long finger crossways, as a tail", {finger({10, 0}, {5, -25})}, {-1}},
      {"three long legs alike",
       {finger({-10, 8}, {0, 25}), finger({0, 10}, {0, 26}), finger({10, 8}, {0, 25})},
       {-1, -1, -1}},
      {"three long fingers stepping down",
       {finger({-10, -8}, {0, -22}), finger({0, -10}, {0, -26}), finger({10, -8}, {0, -21})},
       {1, 1, 1}},
      {"three short fingers alike",
       {finger({-10, -8}, {0, -15}), finger({0, -10}, {0, -15}), finger({10, -8}, {0, -15})},
       {1, 1, 1}},
      {"two long fingers alike", {finger({-5, -9}, {0, -25}), finger({5, -9}, {0, -25})}, {1, 1}},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<int32_t> flags(r.pairs.size(), 1);
    hand.refuseWhatNoHandHas(r.pairs, flags);
    EXPECT_EQ(flags, r.tested);
  }
}

// A palm with one finger pointing up, as a mask; the finger's width and the side angle are
// parameters.
struct FingerScene {
  cv::Mat mask;
  VisionPoints outline;
  int tip = 0, valley = 0;
};

FingerScene fingerScene(int width, int height) {
  FingerScene s;
  s.mask = cv::Mat(300, 400, CV_8UC1, cv::Scalar(0));
  cv::rectangle(s.mask, cv::Rect(50, 150, 300, 120), cv::Scalar(255), cv::FILLED);
  cv::rectangle(s.mask, cv::Rect(200 - width / 2, 150 - height, width, height + 1), cv::Scalar(255), cv::FILLED);
  cv::ellipse(s.mask, cv::Point(200, 150 - height), cv::Size(width / 2, width / 2), 0, 180, 360, cv::Scalar(255),
              cv::FILLED);
  s.outline = outlineOf(s.mask);
  s.tip = indexNearest(s.outline, {200, 150 - height - width / 2});
  s.valley = indexNearest(s.outline, {200 - width / 2, 150});
  return s;
}

TEST(VisionFingers, BuildsFingersFromTheSidesOfTheOutline) {
  struct Row {
    int width, height;
    double palmRadius;
    int flag;
  } rows[] = {
      {20, 100, 60, 1},  // parallel sides, narrow
      {20, 100, 30, 0},  // parallel sides, 2 · W above the palm radius
  };
  for (const auto& r : rows) {
    const FingerScene s = fingerScene(r.width, r.height);
    Hand hand;
    hand.palmRadius = r.palmRadius;
    VisionGroups pairs;
    std::vector<int32_t> flags;
    EXPECT_TRUE(hand.buildFingers(s.outline, {s.tip}, {s.valley}, pairs, flags));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(flags, (std::vector<int32_t>{r.flag})) << r.width << " " << r.palmRadius;
    EXPECT_EQ(pairs[0][0], s.outline[s.tip]);
    EXPECT_NEAR(pairs[0][1].x, 200, 2);
    EXPECT_NEAR(pairs[0][1].y, 150, 6);  // the bottom lies between the side points at the valley depth
  }
  // A broad bump whose sides open wide.
  cv::Mat mask(300, 400, CV_8UC1, cv::Scalar(0));
  cv::rectangle(mask, cv::Rect(50, 150, 300, 120), cv::Scalar(255), cv::FILLED);
  cv::fillConvexPoly(mask, VisionPoints{{110, 151}, {200, 90}, {290, 151}}, cv::Scalar(255));
  VisionPoints outline = outlineOf(mask);
  std::rotate(outline.begin(), outline.begin() + 50, outline.end());  // the apex away from index 0
  Hand hand;
  hand.palmRadius = 60;
  VisionGroups pairs;
  std::vector<int32_t> flags;
  hand.buildFingers(outline, {indexNearest(outline, {200, 90})}, {indexNearest(outline, {110, 150})}, pairs, flags);
  EXPECT_EQ(flags, (std::vector<int32_t>{-1}));
}

TEST(VisionFingers, TipAtIndexZeroIsBuiltAndAValleyOffTheOutlineSkipped) {
  const FingerScene s = fingerScene(20, 100);
  Hand hand;
  hand.palmRadius = 60;
  VisionGroups pairs;
  std::vector<int32_t> flags;
  const int n = static_cast<int>(s.outline.size());
  hand.buildFingers(s.outline, {0, s.tip, n - 1}, {s.valley, n, s.valley}, pairs, flags);
  ASSERT_EQ(pairs.size(), 2u);  // the outline's first point is a tip like any other; n is off it
  EXPECT_EQ(flags.size(), 2u);
  EXPECT_EQ(pairs[0][0], s.outline[0]);
  EXPECT_EQ(pairs[1][0], s.outline[n - 1]);
  // A tip near the end whose walks pass the ring's end stays on the outline.
  VisionPoints rotated(s.outline.begin() + s.tip + 3, s.outline.end());
  rotated.insert(rotated.end(), s.outline.begin(), s.outline.begin() + s.tip + 3);
  pairs.clear(), flags.clear();
  hand.buildFingers(rotated, {n - 3, n - 2, n - 1}, {}, pairs, flags);
  EXPECT_EQ(pairs.size(), 3u);
  for (const auto& p : pairs) EXPECT_TRUE(p[1].inside(cv::Rect(0, 0, 400, 300))) << p[1];
}

TEST(VisionFingers, ValleysAreTheDeepestPointsOfTheConcavities) {
  Hand hand;
  VisionPoints valleys;
  EXPECT_TRUE(hand.findFingerValleys({{{10, 10}, {100, 10}, {100, 100}, {10, 100}}}, valleys));
  EXPECT_TRUE(valleys.empty());
  // Five spikes on an arch: four gaps between them.
  cv::Mat mask(200, 300, CV_8UC1, cv::Scalar(0));
  cv::rectangle(mask, cv::Rect(20, 100, 260, 80), cv::Scalar(255), cv::FILLED);
  for (int i = 0; i < 5; ++i) {
    const int apex = 20 + (i - 2) * (i - 2) * 8;
    cv::fillConvexPoly(mask, VisionPoints{{20 + 56 * i, 101}, {55 + 56 * i, 101}, {38 + 56 * i, apex}},
                       cv::Scalar(255));
  }
  VisionGroups contours;
  cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
  EXPECT_TRUE(hand.findFingerValleys(contours, valleys));
  // Every defect counts, however shallow (the jagged spike sides add some); one per gap floor.
  int floors = 0;
  for (const auto& v : valleys) {
    floors += v.y == 100;
    EXPECT_NE(std::find(contours[0].begin(), contours[0].end(), v), contours[0].end());
  }
  EXPECT_EQ(floors, 4);
  // Too short, and a self-touching outline: an empty list and the run goes on.
  VisionPoints none;
  EXPECT_TRUE(hand.findFingerValleys({{{1, 1}, {5, 1}, {5, 5}}}, none));
  EXPECT_TRUE(hand.findFingerValleys({{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, 20}, {20, 5}, {0, 0}, {3, 7}}}, none));
  EXPECT_TRUE(hand.findFingerValleys({}, none));
}

TEST(VisionFingers, TipPassesNeed61OutlinePoints) {
  Hand hand;
  hand.mask = cv::Mat(300, 300, CV_8UC1, cv::Scalar(255));
  hand.contourFound = hand.palmFound = true;
  for (int n : {60, 61}) {
    VisionPoints ring;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * CV_PI * i / n;
      ring.emplace_back(150 + static_cast<int>(std::lround(100 * std::cos(a))),
                        150 + static_cast<int>(std::lround(60 * std::sin(a))));
    }
    VisionPoints tp, vp;
    VisionIndices ti, vi;
    EXPECT_EQ(hand.findTipsByCurvature(ring, tp, ti, vp, vi, 30), n == 61);
    EXPECT_TRUE(hand.findTipsByDistance(ring, {150, 150}, tp, ti, vp, vi));
    if (n == 60) {
      EXPECT_TRUE(tp.empty() && ti.empty() && vp.empty() && vi.empty());
    }
  }
  EXPECT_EQ(hand.tipIndices.size() + hand.rejectedTipIndices.size() > 0, true);
  Hand noPalm;
  noPalm.contourFound = true;
  VisionPoints tp, vp;
  VisionIndices ti, vi;
  EXPECT_FALSE(noPalm.findTipsByDistance(VisionPoints(100, {5, 5}), {0, 0}, tp, ti, vp, vi));
}

TEST(VisionFingers, FindFingersNeedsAContour) {
  Hand hand;
  const cv::Mat mask(10, 10, CV_8UC1, cv::Scalar(0));
  VisionGroups pairs;
  std::vector<int32_t> flags;
  EXPECT_FALSE(hand.findFingers(mask, {}, {0, 0}, pairs, flags));
  EXPECT_FALSE(hand.findFingers(mask, {{}}, {0, 0}, pairs, flags));
  EXPECT_TRUE(pairs.empty() && flags.empty());
}

}  // namespace
